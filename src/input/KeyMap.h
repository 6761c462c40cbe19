#pragma once

#include "profile/Records.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The keys the input line treats specially; everything else is InputKey::Other. The
// window maps its own key codes to these.
enum class InputKey {
    Other,
    F1,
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
    Tab,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Delete,
    ScrollLock,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadMinus,
    KeypadPlus,
    KeypadMultiply,
    KeypadDivide,
    KeypadDecimal,
    KeypadSeparator,
};

// The modifiers held when the key went down.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool leftAlt = false;
};

// F1..F12 as 0..11; nullopt for other keys.
std::optional<std::size_t> FunctionKeyIndex(InputKey key);
// The text a function key sends with these modifiers: Shift before Ctrl before left Alt
// before none. An empty text means nothing is sent (there is no fallback). Texts longer
// than a key slot are cut to it.
std::string_view FunctionKeyText(const FKeyTable& table, std::size_t index, KeyModifiers mods);

// The keypad table slot of a navigation key: digits 0..9, then minus and plus; nullopt
// for every other key (keypad *, /, . and the separator included).
std::optional<std::size_t> NumPadSlot(InputKey key);
// The slot's text, cut to a key slot.
std::string_view NumPadText(const NumPadTable& table, std::size_t slot);
