/*
 * Checks which font face a text gets, from its letters and from the language setting. A Hangul or
 * other East Asian letter is enough to select the Korean face, while malformed UTF-8 and an empty
 * text stay with the plain one. The language is set on the class, so it changes labels that
 * already exist.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

namespace {

TEST(Text, KoreanFaceForHangulAndOtherEastAsianLetters) {
    struct Case {
        const char* text;
        FontFace face;
    } cases[] = {
        {"Level 12", FontFace::Sans},
        {"Caf\xC3\xA9 \xE2\x82\xAC 5", FontFace::Sans},     // Latin-1 and the euro sign
        {"\xEB\xA0\x88\xEB\xB2\xA8 12", FontFace::Korean},  // "레벨 12"
        {"Score: \xE3\x85\x8E", FontFace::Korean},          // a Hangul compatibility jamo
        {"\xE6\x97\xA5\xE6\x9C\xAC", FontFace::Korean},     // CJK ideographs
        {"broken \xEB\xA0", FontFace::Sans},                // a cut-off sequence is not Hangul
        {"", FontFace::Sans},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::FaceFor(c.text), c.face) << c.text;
}

TEST(Text, KoreanLanguageUsesTheKoreanFaceEverywhere) {
    Text label;
    label.text = "12 / 30";
    EXPECT_EQ(label.face(), FontFace::Sans);
    Text::SetLanguage("Korean");
    EXPECT_EQ(label.face(), FontFace::Korean);
    Text::SetLanguage("English");
    EXPECT_EQ(label.face(), FontFace::Sans);
    EXPECT_FALSE(label.raycastTarget);
}

}  // namespace
