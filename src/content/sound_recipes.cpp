// The game's sound catalogue: the recipe of every clip it plays (blips, sweeps, noise bursts, music).
#include "content/sound_recipes.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/sound_synth.h"

namespace Brisvale::Content {

namespace {

using Platform::AudioClip;
using Platform::SoundSynth;
using Tone = SoundSynth::Tone;
using Recipe = std::vector<Tone>;
using enum SoundSynth::Wave;

// Turns named recipes, each a list of tones, into finished clips. One table holds the single clips
// and another the lists of variants. The helpers above the tables turn note numbers into tones
// while a table is being built, which happens on its first use. A lookup then walks its table,
// compares names and passes the matching tones to SoundSynth::Mix. Nothing here keeps a mixed
// clip, so each request for a known name mixes it again.
struct NamedRecipe {
    std::string_view name;
    Recipe tones;
};

// The position in `variants` matters: SynthesizeList numbers the clips by it, so a variant
// inserted at the front renames all that follow.
struct NamedList {
    std::string_view name;
    std::vector<Recipe> variants;
};

// Equal temperament from MIDI note numbers (69 = A4 = 440 Hz).
float Hz(int midiNote) {
    // Twelve notes double the frequency: note 81 gives 440 x 2^(12/12) = 880 Hz, note 57 gives 220
    // Hz. The cast keeps the division in floats; in whole numbers note 70 would come out as 440 Hz
    // too.
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

// Puts the tones of all parts into one recipe. Start times are copied as they stand, not shifted,
// so a part meant to follow another must carry its own start, as the second tone of "cash" does
// with 0.07 s.
Recipe Join(std::initializer_list<Recipe> parts) {
    Recipe joined;
    for (const Recipe& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// One steady note per entry, `step` seconds apart, each `length` long.
Recipe Melody(SoundSynth::Wave wave, float step, float length, std::initializer_list<int> midiNotes,
              float volume, float decay, float start = 0.0f) {
    Recipe tones;
    for (const int note : midiNotes) {
        // The same frequency at both ends keeps the pitch steady. A `length` above `step` lets
        // notes overlap: "ingredient" uses 0.1 s notes every 0.07 s.
        tones.push_back({wave, start, length, Hz(note), Hz(note), volume, 0.005f, decay});
        // A step of 0 makes all notes start together as a chord. The second "complete" variant
        // uses this: four notes 0.12 s apart, then a chord starting at 4 x 0.12 = 0.48 s.
        start += step;
    }
    return tones;
}

// A note with a quieter one an octave (12 notes) above it, at a third of its volume and with a
// higher decay.
Recipe Chime(int midiNote) {
    return {{Triangle, 0.0f, 0.6f, Hz(midiNote), Hz(midiNote), 0.45f, 0.005f, 5.0f},
            {Sine, 0.0f, 0.6f, Hz(midiNote + 12), Hz(midiNote + 12), 0.15f, 0.005f, 7.0f}};
}

// A loop of eight arpeggio steps per chord (root, third, fifth, octave and back), with the root an
// octave below held as the bass; it lasts exactly chords x 8 x step seconds, so it loops on the beat.
Recipe Arpeggio(std::initializer_list<std::array<int, 3>> chords, float step, int leadOctave,
                SoundSynth::Wave lead, float leadVolume, SoundSynth::Wave bass, float bassVolume) {
    // Indexes into `notes` below, so each entry must stay within 0 to 3. The bass length follows
    // this array's size, so a longer pattern still fills its chord.
    constexpr std::array<int, 8> Pattern{0, 1, 2, 3, 2, 1, 0, 1};
    Recipe tones;
    float at = 0.0f;
    for (const auto& chord : chords) {
        // Chord {60, 64, 67} becomes 60, 64, 67, 72 and is played as 60 64 67 72 67 64 60 64.
        const std::array<int, 4> notes{chord[0], chord[1], chord[2], chord[0] + 12};
        const float bassHz = Hz(chord[0] - 12);
        // Added before the inner loop moves `at`, so the bass starts with the chord's first step.
        // With a step of 0.25 s it lasts 8 x 0.25 = 2 s.
        tones.push_back({bass, at, step * Pattern.size(), bassHz, bassHz, bassVolume, 0.01f, 0.6f});
        for (const int index : Pattern) {
            // An octave is 12 notes: with `leadOctave` 1, note 57 is played as 69, which is 440
            // Hz.
            const float leadHz = Hz(notes[index] + 12 * leadOctave);
            tones.push_back({lead, at, step, leadHz, leadHz, leadVolume, 0.005f, 4.0f});
            // Never reset between chords, so the next chord begins where this one ends. Four
            // chords at 0.15 s per step take 4 x 8 x 0.15 = 4.8 s.
            at += step;
        }
    }
    return tones;
}

const std::vector<NamedRecipe>& ClipRecipes() {
    // A local static is built on the first call, so the table is ready even for a caller that runs
    // during static initialisation. It lives until the program ends, which makes the returned
    // reference and the name views good to keep.
    static const std::vector<NamedRecipe> recipes = {
        {"click", {{Sine, 0.0f, 0.05f, 1400.0f, 900.0f, 0.5f, 0.005f, 30.0f}}},
        {"alert", Melody(Sine, 0.13f, 0.12f, {81, 86}, 0.45f, 6.0f)},
        {"timeOut", Melody(Square, 0.15f, 0.09f, {76, 76, 76}, 0.22f, 10.0f)},
        {"cash", Join({Melody(Square, 0.07f, 0.07f, {83}, 0.2f, 0.0f),
                       {{Square, 0.07f, 0.4f, Hz(88), Hz(88), 0.2f, 0.005f, 7.0f}}})},
        {"boostBomb",
         {{Noise, 0.0f, 0.7f, 3000.0f, 150.0f, 0.9f, 0.005f, 4.0f},
          {Sine, 0.0f, 0.6f, 120.0f, 40.0f, 0.7f, 0.005f, 5.0f}}},
        {"boostColorReplace",
         {{Sine, 0.0f, 0.4f, 400.0f, 1600.0f, 0.4f, 0.02f, 2.0f},
          {Triangle, 0.15f, 0.3f, 1800.0f, 2600.0f, 0.2f, 0.01f, 8.0f}}},
        {"wrongMatch",
         {{Square, 0.0f, 0.12f, 233.0f, 196.0f, 0.2f, 0.005f, 4.0f},
          {Square, 0.13f, 0.18f, 196.0f, 165.0f, 0.2f, 0.005f, 4.0f}}},
        {"noMatch", Melody(Triangle, 0.18f, 0.2f, {79, 76, 72}, 0.45f, 3.0f)},
        {"ingredient", Melody(Triangle, 0.07f, 0.1f, {72, 76, 79, 84}, 0.4f, 6.0f)},
        {"spiral",
         {{Sine, 0.0f, 0.45f, 300.0f, 1200.0f, 0.4f, 0.02f, 2.0f},
          {Triangle, 0.0f, 0.45f, 600.0f, 2400.0f, 0.15f, 0.02f, 2.0f}}},
        {"explosion",
         {{Noise, 0.0f, 0.5f, 5000.0f, 300.0f, 0.9f, 0.005f, 6.0f},
          {Sine, 0.0f, 0.4f, 100.0f, 45.0f, 0.6f, 0.005f, 6.0f}}},
        {"explosion2",
         {{Noise, 0.0f, 0.8f, 7000.0f, 200.0f, 1.0f, 0.005f, 4.0f},
          {Sine, 0.0f, 0.7f, 80.0f, 35.0f, 0.7f, 0.005f, 4.0f}}},
        {"strippedExplosion",
         {{Noise, 0.0f, 0.3f, 9000.0f, 1500.0f, 0.7f, 0.005f, 9.0f},
          {Square, 0.0f, 0.25f, 880.0f, 220.0f, 0.12f, 0.005f, 8.0f}}},
        {"colorBombExpl",
         {{Sine, 0.0f, 0.6f, 1600.0f, 200.0f, 0.4f, 0.005f, 3.0f},
          {Noise, 0.05f, 0.5f, 5000.0f, 600.0f, 0.5f, 0.01f, 6.0f}}},
        {"catFoot",
         {{Triangle, 0.0f, 0.05f, 700.0f, 500.0f, 0.5f, 0.005f, 30.0f},
          {Triangle, 0.09f, 0.05f, 650.0f, 450.0f, 0.45f, 0.005f, 30.0f}}},
        {"block_destroy",
         {{Noise, 0.0f, 0.15f, 2500.0f, 700.0f, 0.7f, 0.005f, 18.0f},
          {Triangle, 0.0f, 0.1f, 300.0f, 180.0f, 0.35f, 0.005f, 20.0f}}},
        {"appearStipedColorBomb",
         {{Triangle, 0.0f, 0.25f, 784.0f, 1568.0f, 0.35f, 0.01f, 4.0f},
          {Sine, 0.1f, 0.25f, 1568.0f, 1568.0f, 0.2f, 0.01f, 8.0f}}},
    };
    return recipes;
}

const std::vector<NamedList>& ListRecipes() {
    // The braces nest as list, variant, tone, so a variant of a single tone still needs its own
    // pair: "swish" has three variants of one tone, "destroy" three of two.
    static const std::vector<NamedList> lists = {
        {"swish",
         {{{Noise, 0.0f, 0.25f, 800.0f, 4000.0f, 0.8f, 0.08f, 6.0f}},
          {{Noise, 0.0f, 0.2f, 1200.0f, 6000.0f, 0.8f, 0.06f, 8.0f}},
          {{Noise, 0.0f, 0.3f, 600.0f, 3000.0f, 0.8f, 0.1f, 5.0f}}}},
        {"drop",
         {{{Sine, 0.0f, 0.1f, 220.0f, 140.0f, 0.55f, 0.005f, 25.0f}},
          {{Sine, 0.0f, 0.1f, 247.0f, 156.0f, 0.55f, 0.005f, 25.0f}},
          {{Sine, 0.0f, 0.1f, 196.0f, 124.0f, 0.55f, 0.005f, 25.0f}}}},
        {"destroy",
         {{{Sine, 0.0f, 0.08f, 660.0f, 990.0f, 0.45f, 0.005f, 30.0f},
           {Noise, 0.0f, 0.05f, 4000.0f, 2000.0f, 0.2f, 0.005f, 40.0f}},
          {{Sine, 0.0f, 0.08f, 740.0f, 1110.0f, 0.45f, 0.005f, 30.0f},
           {Noise, 0.0f, 0.05f, 4000.0f, 2000.0f, 0.2f, 0.005f, 40.0f}},
          {{Sine, 0.0f, 0.08f, 587.0f, 880.0f, 0.45f, 0.005f, 30.0f},
           {Noise, 0.0f, 0.05f, 4000.0f, 2000.0f, 0.2f, 0.005f, 40.0f}}}},
        // In the order the stars of a won level appear.
        {"star", {Chime(84), Chime(88), Chime(91)}},
        // The warning before the lost window, then the lost window itself.
        {"gameOver",
         {Melody(Square, 0.2f, 0.18f, {67, 66, 65, 64}, 0.18f, 3.0f),
          Join({Melody(Triangle, 0.25f, 0.25f, {72, 70, 67}, 0.45f, 2.0f),
                Melody(Triangle, 0.0f, 0.7f, {60}, 0.45f, 2.0f, 0.75f)})}},
        {"complete",
         {Join({Melody(Triangle, 0.1f, 0.12f, {72, 76, 79}, 0.4f, 5.0f),
                Melody(Triangle, 0.0f, 0.35f, {84}, 0.4f, 4.0f, 0.3f)}),
          Join({Melody(Square, 0.12f, 0.12f, {72, 76, 79, 84}, 0.15f, 4.0f),
                Melody(Triangle, 0.0f, 0.7f, {84, 88, 91}, 0.25f, 2.0f, 0.48f)})}},
        // One per combo word, longer as the combo grows.
        {"combo",
         {Melody(Triangle, 0.07f, 0.1f, {72, 76, 79}, 0.4f, 5.0f),
          Melody(Triangle, 0.07f, 0.1f, {72, 76, 79, 84}, 0.4f, 5.0f),
          Melody(Triangle, 0.07f, 0.1f, {72, 76, 79, 84, 88}, 0.4f, 5.0f),
          Melody(Triangle, 0.07f, 0.1f, {72, 76, 79, 84, 88, 91}, 0.4f, 5.0f)}},
        // Track 1 plays on the map (C Am F G, calm), track 2 in a level (Am F C G, quicker).
        {"music",
         {Arpeggio({{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 0.25f, 0, Triangle, 0.2f, Sine,
                   0.2f),
          Arpeggio({{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}, 0.15f, 1, Square, 0.07f,
                   Triangle, 0.22f)}},
    };
    return lists;
}

}  // namespace

// The views point at string literals in the table, so they outlive the returned vector. The order
// is that of the table.
std::vector<std::string_view> SoundRecipes::ClipNames() {
    std::vector<std::string_view> names;
    for (const NamedRecipe& recipe : ClipRecipes()) names.push_back(recipe.name);
    return names;
}

// These names work only with SynthesizeList. Synthesize searches the other table and returns
// nullopt for "swish".
std::vector<std::string_view> SoundRecipes::ListNames() {
    std::vector<std::string_view> names;
    for (const NamedList& list : ListRecipes()) names.push_back(list.name);
    return names;
}

std::optional<AudioClip> SoundRecipes::Synthesize(std::string_view clipName) {
    // Names must match exactly, including case. The first match ends the search, so a second
    // recipe under the same name would never be played.
    for (const NamedRecipe& recipe : ClipRecipes())
        if (recipe.name == clipName) return SoundSynth::Mix(clipName, recipe.tones);
    return std::nullopt;
}

std::vector<AudioClip> SoundRecipes::SynthesizeList(std::string_view listName) {
    std::vector<AudioClip> clips;
    // The search goes on after a match, so list names must stay unique: a second entry with the
    // same name would add its clips to the same result, numbered from 1 again.
    for (const NamedList& list : ListRecipes()) {
        if (list.name != listName) continue;
        // The index starts at 0 and the clip number at 1, so the third variant of "drop" becomes
        // "drop3".
        for (std::size_t i = 0; i < list.variants.size(); ++i)
            clips.push_back(SoundSynth::Mix(std::string(listName) + std::to_string(i + 1), list.variants[i]));
    }
    return clips;
}

}  // namespace Brisvale::Content
