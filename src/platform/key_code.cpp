// Keyboard keys by the engine's numbering (letters are their lowercase ASCII codes).
#include "platform/key_code.h"

#include <array>

namespace Brisvale::Platform {

namespace {
// Translates between key codes and their names. Irregular keys are listed pair by pair in a table,
// while letters, digits and function keys are runs of names whose position gives the distance from
// the run's first code. Both directions search the table first and then the runs.
struct Named {
    std::string_view name;
    KeyCode key;
};

constexpr std::array<Named, 11> namedKeys{{
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
}};

// The order must follow the enumerators, whose codes are consecutive: "C" at index 2 gives 97 + 2
// = 99. The same holds for the two runs below.
constexpr std::string_view letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                       "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
constexpr std::string_view functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                             "F7", "F8", "F9", "F10", "F11", "F12"};

template <size_t N>
std::optional<KeyCode> FindInRun(std::string_view name, const std::string_view (&run)[N], KeyCode first) {
    for (size_t i = 0; i < N; ++i)
        if (run[i] == name) return KeyCode(int(first) + int(i));
    return std::nullopt;
}

template <size_t N>
std::string_view NameInRun(KeyCode key, const std::string_view (&run)[N], KeyCode first) {
    // A key outside the run gives an empty name, which tells the caller to try the next run.
    // UpArrow, 273, lies 176 past A and so is no letter.
    int offset = int(key) - int(first);
    return offset >= 0 && offset < int(N) ? run[offset] : std::string_view();
}
}  // namespace

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // The match is exact, including case. "None" parses too, so a result is not necessarily a key
    // that InputState accepts.
    for (const auto& named : namedKeys)
        if (named.name == name) return named.key;
    if (auto key = FindInRun(name, letters, KeyCode::A)) return key;
    if (auto key = FindInRun(name, digits, KeyCode::Alpha0)) return key;
    return FindInRun(name, functionKeys, KeyCode::F1);
}

std::string_view KeyCodeName(KeyCode key) {
    for (const auto& named : namedKeys)
        if (named.key == key) return named.name;
    for (std::string_view name :
         {NameInRun(key, letters, KeyCode::A), NameInRun(key, digits, KeyCode::Alpha0),
          NameInRun(key, functionKeys, KeyCode::F1)})
        if (!name.empty()) return name;
    // This text is not a key name, so ParseKeyCode does not turn it back into a key.
    return "Unknown";
}

}  // namespace Brisvale::Platform
