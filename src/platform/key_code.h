// Keyboard keys by the engine's numbering (letters are their lowercase ASCII codes).
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Platform {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    // Also the device back key.
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// Codes above this are not keys.
inline constexpr int MaxKeyCode = 511;

// "A", "Escape", "Alpha1", "F5", "UpArrow" (as the enumerators are named); nullopt for anything else.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

}  // namespace Brisvale::Platform
