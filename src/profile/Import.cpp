/*
 * Holds the Import menu's command table and runs one chosen command against the current settings.
 * ImportCommands hands out the fixed table as a span in table order. A caller takes an entry's
 * file name, filter and optional question to ask the user, then passes the entry, the chosen path
 * and the answer to RunImport. The entry without a ProfileFile resets all settings before reading.
 * Every other entry may clear its one list first and then loads the file into it.
 */
#include "profile/Import.h"

#include <array>

namespace {

// Entries with a nullptr question have no clearing question. The last field is true for the
// general settings, hilites, fonts, colors and custom buttons, so only these ask for the window to
// be reapplied after import.
constexpr std::array IMPORT_COMMANDS = {
    ImportCommand{"General cfg...", std::nullopt, "zez.cfg", "Config files (.cfg)|*.cfg||",
                  "Disconnect before import?", true},
    ImportCommand{"Trigger grps...", ProfileFile::TriggerGroups, "triggrps.ndx",
                  "Trig group files (.ndx)|*.ndx||", "Clear current trig groups?", false},
    ImportCommand{"Triggers...", ProfileFile::Triggers, "trigs.ndx", "Trigger files (.ndx)|*.ndx||",
                  "Clear current triggers?", false},
    ImportCommand{"User Vars...", ProfileFile::Vars, "vars.ndx", "Var files (.ndx)|*.ndx||",
                  "Clear current vars?", false},
    ImportCommand{"Aliases...", ProfileFile::Aliases, "alias.ndx", "Alias files (.ndx)|*.ndx||",
                  "Clear current aliases?", false},
    ImportCommand{"Events...", ProfileFile::Events, "events.ndx", "Event files (.ndx)|*.ndx||",
                  "Clear current events?", false},
    ImportCommand{"HiLites...", ProfileFile::Hilites, "hilites.ndx", "HiLite files (.ndx)|*.ndx||",
                  "Clear current hilites?", true},
    ImportCommand{"Nicks...", ProfileFile::Nicks, "nicks.ndx", "Nick files (.ndx)|*.ndx||",
                  "Clear current nicks?", false},
    ImportCommand{"Gags...", ProfileFile::Gags, "gags.ndx", "Gag files (.ndx)|*.ndx||",
                  "Clear current gags?", false},
    ImportCommand{"Fonts...", ProfileFile::Fonts, "fonts.dat", "Font files (.dat)|*.dat||", nullptr,
                  true},
    ImportCommand{"Colors...", ProfileFile::Colors, "colors.dat", "Color files (.dat)|*.dat||",
                  nullptr, true},
    ImportCommand{"Numpad cfg...", ProfileFile::NumPadKeys, "npkeys.ndx",
                  "NumPad files (.ndx)|*.ndx||", nullptr, false},
    ImportCommand{"FKeys...", ProfileFile::FKeys, "fkeys.ndx", "FKey files (.ndx)|*.ndx||", nullptr,
                  false},
    ImportCommand{"CustBut cfg...", ProfileFile::CustomButtons, "cbuts.ndx",
                  "CustBut files (.ndx)|*.ndx||", nullptr, true},
    ImportCommand{"Statlets...", ProfileFile::Statlets, "statlets.ndx",
                  "Statlet files (.ndx)|*.ndx||", "Clear current statlets?", false},
};

} // namespace

// The span views a namespace-scope constant, so it stays valid for the whole run and never
// changes.
std::span<const ImportCommand> ImportCommands() {
    return IMPORT_COMMANDS;
}

void RunImport(CZezConfig& config, const ImportCommand& command, const std::filesystem::path& path,
               bool clear) {
    // The general settings have no ProfileFile, and clear is not consulted on this path. Resetting
    // first means keys missing from the chosen file end up at their defaults, not at their old
    // values.
    if (!command.file) {
        config.ResetToDefaults();
        config.LoadConfig(path, false);
        return;
    }
    // Clearing happens before loading, so with clear set the file's records replace the list
    // instead of joining it.
    if (clear) {
        config.ClearFile(*command.file);
    }
    config.LoadFile(*command.file, path);
}
