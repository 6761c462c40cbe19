// Dispatch from a profile file to its reader and writer, with the load messages.
#include "profile/ListFileFormat.h"
#include "profile/ListFiles.h"
#include "profile/ProfileText.h"

namespace {

// The load message of a list, or nullptr for files that report nothing.
const char* LoadMessage(ProfileFile file) {
    switch (file) {
    case ProfileFile::Aliases:
        return " aliases loaded...";
    case ProfileFile::Triggers:
        return " triggers loaded...";
    case ProfileFile::TriggerGroups:
        return " trigger groups loaded...";
    case ProfileFile::Events:
        return " events loaded...";
    case ProfileFile::Gags:
        return " gags loaded...";
    case ProfileFile::Hilites:
        return " hilites loaded...";
    case ProfileFile::Vars:
        return " user vars loaded...";
    case ProfileFile::Statlets:
        return " statlets loaded...";
    default:
        return nullptr;
    }
}

} // namespace

int CZezConfig::ParseFile(ProfileFile file, std::string_view bytes) {
    if (file == ProfileFile::Colors) {
        ReadColors(*this, bytes);
        return 1;
    }
    if (file == ProfileFile::Fonts) {
        ReadFonts(*this, bytes);
        return 1;
    }
    const std::string text = FromDiskText(bytes);
    CTextReader in(text);
    int count = 0;
    switch (file) {
    case ProfileFile::Aliases:
        count = ReadAliases(*this, in);
        break;
    case ProfileFile::Triggers:
        count = ReadTriggers(*this, in);
        break;
    case ProfileFile::TriggerGroups:
        count = ReadTriggerGroups(*this, in);
        break;
    case ProfileFile::Events:
        count = ReadEvents(*this, in, text.empty());
        break;
    case ProfileFile::Gags:
        count = ReadGags(*this, in);
        break;
    case ProfileFile::Hilites:
        count = ReadHilites(*this, in);
        break;
    case ProfileFile::Nicks:
        count = ReadNicks(*this, in);
        break;
    case ProfileFile::Vars:
        count = ReadVars(*this, in);
        break;
    case ProfileFile::Statlets:
        count = ReadStatlets(*this, in);
        break;
    case ProfileFile::FKeys:
        count = ReadFKeys(*this, in);
        break;
    case ProfileFile::NumPadKeys:
        count = ReadNumPadKeys(*this, in);
        break;
    case ProfileFile::CustomButtons:
        count = ReadCustomButtons(*this, in);
        break;
    case ProfileFile::Afk:
        count = ReadAfk(*this, in);
        break;
    case ProfileFile::Colors:
    case ProfileFile::Fonts:
        break;
    }
    if (count > 0) {
        if (const char* message = LoadMessage(file)) {
            Status(std::to_string(count) + message);
        }
    }
    return count;
}

std::optional<std::string> CZezConfig::FileBytes(ProfileFile file, bool* shortened) const {
    CListWriter out;
    switch (file) {
    case ProfileFile::Aliases:
        if (aliases.empty()) {
            return std::nullopt;
        }
        WriteAliases(*this, out);
        break;
    case ProfileFile::Triggers:
        if (triggers.empty()) {
            return std::nullopt;
        }
        WriteTriggers(*this, out);
        break;
    case ProfileFile::TriggerGroups:
        if (triggerGroups.empty()) {
            return std::nullopt;
        }
        WriteTriggerGroups(*this, out);
        break;
    case ProfileFile::Events:
        if (events.empty()) {
            return std::nullopt;
        }
        WriteEvents(*this, out);
        break;
    case ProfileFile::Gags:
        if (gags.empty()) {
            return std::nullopt;
        }
        WriteGags(*this, out);
        break;
    case ProfileFile::Hilites:
        if (hilites.empty()) {
            return std::nullopt;
        }
        WriteHilites(*this, out);
        break;
    case ProfileFile::Nicks:
        if (nicks.empty()) {
            return std::nullopt;
        }
        WriteNicks(*this, out);
        break;
    case ProfileFile::Vars:
        if (vars.empty()) {
            return std::nullopt;
        }
        WriteVars(*this, out);
        break;
    case ProfileFile::Statlets:
        if (statlets.empty()) {
            return std::nullopt;
        }
        WriteStatlets(*this, out);
        break;
    case ProfileFile::FKeys:
        WriteFKeys(*this, out);
        break;
    case ProfileFile::NumPadKeys:
        WriteNumPadKeys(*this, out);
        break;
    case ProfileFile::CustomButtons:
        WriteCustomButtons(*this, out);
        break;
    case ProfileFile::Afk:
        WriteAfk(*this, out);
        break;
    case ProfileFile::Colors:
        return ColorsBytes(*this);
    case ProfileFile::Fonts:
        return FontsBytes(*this);
    }
    if (shortened != nullptr) {
        *shortened = out.shortened;
    }
    return ToDiskText(out.text);
}
