/*
 * Turns special keys into indexes of the profile's key tables and reads the text stored there.
 * FunctionKeyIndex and NumPadSlot find a key in a fixed table by a linear scan. The index they
 * return is then passed, with the table, to FunctionKeyText or NumPadText. Those check the index
 * against the table size and return a view into the stored text, cut to one slot's width.
 */
#include "input/KeyMap.h"

#include <array>
#include <utility>

namespace {

// Columns of the function key table.
constexpr std::size_t FKEY_PLAIN = 0;
constexpr std::size_t FKEY_SHIFT = 1;
constexpr std::size_t FKEY_CTRL = 2;
constexpr std::size_t FKEY_ALT = 3;

constexpr std::array<std::pair<InputKey, std::size_t>, FKEY_COUNT> FUNCTION_KEYS = {{
    {InputKey::F1, 0},
    {InputKey::F2, 1},
    {InputKey::F3, 2},
    {InputKey::F4, 3},
    {InputKey::F5, 4},
    {InputKey::F6, 5},
    {InputKey::F7, 6},
    {InputKey::F8, 7},
    {InputKey::F9, 8},
    {InputKey::F10, 9},
    {InputKey::F11, 10},
    {InputKey::F12, 11},
}};

constexpr std::array<std::pair<InputKey, std::size_t>, NUMPAD_KEY_COUNT> NUMPAD_KEYS = {{
    {InputKey::Keypad0, 0},
    {InputKey::Keypad1, 1},
    {InputKey::Keypad2, 2},
    {InputKey::Keypad3, 3},
    {InputKey::Keypad4, 4},
    {InputKey::Keypad5, 5},
    {InputKey::Keypad6, 6},
    {InputKey::Keypad7, 7},
    {InputKey::Keypad8, 8},
    {InputKey::Keypad9, 9},
    {InputKey::KeypadMinus, 10},
    {InputKey::KeypadPlus, 11},
}};

// Returns the slot of the first entry equal to key; each table holds every key once, so entry
// order does not change the result.
template <std::size_t N>
std::optional<std::size_t> Lookup(const std::array<std::pair<InputKey, std::size_t>, N>& table,
                                  InputKey key) {
    for (const auto& [entry, slot] : table) {
        if (entry == key) {
            return slot;
        }
    }
    return std::nullopt;
}

// Keeps at most slotSize - 1 characters; the view points into text, so it is valid only as long as
// that table entry is.
std::string_view CutToSlot(const std::string& text, std::size_t slotSize) {
    return std::string_view(text).substr(0, slotSize - 1);
}

} // namespace

std::optional<std::size_t> FunctionKeyIndex(InputKey key) {
    return Lookup(FUNCTION_KEYS, key);
}

std::string_view FunctionKeyText(const FKeyTable& table, std::size_t index, KeyModifiers mods) {
    if (index >= table.size()) {
        return {};
    }
    // Only one column is chosen: with Shift and Ctrl both held, the Shift text is the one sent.
    std::size_t column = FKEY_PLAIN;
    if (mods.shift) {
        column = FKEY_SHIFT;
    } else if (mods.ctrl) {
        column = FKEY_CTRL;
    } else if (mods.leftAlt) {
        column = FKEY_ALT;
    }
    return CutToSlot(table[index][column], FKEY_SLOT_SIZE);
}

std::optional<std::size_t> NumPadSlot(InputKey key) {
    return Lookup(NUMPAD_KEYS, key);
}

std::string_view NumPadText(const NumPadTable& table, std::size_t slot) {
    if (slot >= table.size()) {
        return {};
    }
    return CutToSlot(table[slot], NUMPAD_SLOT_SIZE);
}
