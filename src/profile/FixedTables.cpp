/*
 * Builds the default keypad and custom-button tables, resets the function keys, colours and fonts
 * of CZezConfig, and looks up trigger groups by exact, case-sensitive name.
 */
#include "profile/ZezConfig.h"

#include <string>

// Twelve keypad commands, in the order of npkeys' slots.
NumPadTable DefaultNumPadKeys() {
    return {"look", "sw", "south", "se", "west", "exits",
            "east", "nw", "north", "ne", "up",   "down"};
}

CustButTable DefaultCustomButtons() {
    CustButTable buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Numbering starts at 0: button 0 gets "CustBut0" with the action "Action0\n".
        buttons[i].label = "CustBut" + std::to_string(i);
        buttons[i].action = "Action" + std::to_string(i) + "\n";
    }
    return buttons;
}

void CZezConfig::ClearFKeys() {
    for (auto& key : fkeys) {
        key.fill(std::string());
    }
}

void CZezConfig::ResetNumPadKeys() {
    npkeys = DefaultNumPadKeys();
}

void CZezConfig::ResetCustomButtons() {
    cbuts = DefaultCustomButtons();
}

void CZezConfig::ResetColors() {
    // The custom colour slots are cleared to Rgb{} before ResetToDefaults runs.
    colors.custom.fill(Rgb{});
    colors.ResetToDefaults();
}

void CZezConfig::ResetFonts() {
    fonts.fill(FontSpec::SystemFixed());
}

TriggerGroupRec* CZezConfig::FindTriggerGroup(std::string_view name) {
    for (TriggerGroupRec& group : triggerGroups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

// Returns the first group with that name; an unknown name reads as 0.
int CZezConfig::IsGroupDisabled(std::string_view name) const {
    for (const TriggerGroupRec& group : triggerGroups) {
        if (group.name == name) {
            return group.disabled;
        }
    }
    return 0;
}
