#pragma once

#include "profile/Records.h"
#include "profile/ZezConfig.h"

#include <span>
#include <string>
#include <string_view>

class UiHost;

// How a setting is edited on the configuration sheet.
enum class SheetControl {
    Check,    // yes/no: an integer key tested for non-zero
    Radio,    // one of the group's keys is 1, the others 0
    Text,     // free text
    Number,   // a decimal text (ports, sizes, intervals)
    Password, // free text, not shown
    File,     // a file name, with a chooser
};

// One setting on a page of the sheet.
struct SheetField {
    const char* key;     // the zez.cfg key, or the name of a modern setting
    const char* caption; // nullptr: the field continues the row of joins
    SheetControl control;
    const char* group = nullptr;       // fields next to each other with one group share a box
    const char* unit = nullptr;        // shown after the field ("ms", "seconds")
    const char* joins = nullptr;       // the key whose row this field continues
    const char* shownBefore = nullptr; // the key whose row this field's row goes above
};

// One tab of the sheet, its fields in the order of the settings file.
struct SheetPage {
    const char* title;
    std::span<const SheetField> fields;
    // The NumPad page also carries the keypad's keys.
    bool keypad = false;
};

// The tabs of the "DezUzivoz Configuration" sheet, in order.
std::span<const SheetPage> ConfigSheetPages();
const SheetField* FindSheetField(std::string_view key);

// What the sheet edits: the values of the settings its pages show and the keypad's keys,
// taken from the settings when it opens and stored back only by an OK that passes.
class CConfigSheetModel {
public:
    static constexpr const char* CAPTION = "DezUzivoz Configuration";
    static constexpr const char* SMILEYS_MESSAGE = "Smileys enabled! - forcing Text Explicit mode.";

    explicit CConfigSheetModel(const CZezConfig& config);

    // Keys not in the settings table read as empty or unchecked and are not stored.
    std::string Value(std::string_view key) const;
    void SetValue(std::string_view key, std::string_view value);
    bool Checked(std::string_view key) const;
    // A radio key turned on turns the other keys of its group off. A check box that stays on
    // keeps its value, whatever non-zero number it was.
    void SetChecked(std::string_view key, bool on);

    NumPadTable& NumPadKeys() { return m_edited.npkeys; }

    // OK: the checks of ValidateConfig on the edited values (false, with its message shown,
    // when one fails: the sheet stays open); then Smileys forces Text Explicit mode, the
    // values go into the settings and SaveConfig writes them.
    bool Accept(CZezConfig& config, UiHost& ui);

private:
    // Holds the edited values under their keys' own fields.
    CZezConfig m_edited;
};
