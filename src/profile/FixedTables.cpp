#include "profile/ZezConfig.h"

#include <string>

NumPadTable DefaultNumPadKeys() {
    return {"look", "sw", "south", "se", "west", "exits",
            "east", "nw", "north", "ne", "up",   "down"};
}

CustButTable DefaultCustomButtons() {
    CustButTable buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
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

int CZezConfig::IsGroupDisabled(std::string_view name) const {
    for (const TriggerGroupRec& group : triggerGroups) {
        if (group.name == name) {
            return group.disabled;
        }
    }
    return 0;
}

void CZezConfig::ClearFile(ProfileFile file) {
    switch (file) {
    case ProfileFile::Aliases:
        aliases.clear();
        break;
    case ProfileFile::Triggers:
        triggers.clear();
        break;
    case ProfileFile::TriggerGroups:
        triggerGroups.clear();
        break;
    case ProfileFile::Events:
        events.clear();
        break;
    case ProfileFile::Gags:
        gags.clear();
        break;
    case ProfileFile::Hilites:
        hilites.clear();
        break;
    case ProfileFile::Nicks:
        nicks.clear();
        break;
    case ProfileFile::Vars:
        vars.clear();
        break;
    case ProfileFile::Statlets:
        statlets.clear();
        break;
    case ProfileFile::FKeys:
        ClearFKeys();
        break;
    case ProfileFile::NumPadKeys:
        ResetNumPadKeys();
        break;
    case ProfileFile::CustomButtons:
        ResetCustomButtons();
        break;
    case ProfileFile::Afk:
        // The AFK text has no reset: a missing file keeps the current text.
        break;
    case ProfileFile::Colors:
        ResetColors();
        break;
    case ProfileFile::Fonts:
        ResetFonts();
        break;
    }
}
