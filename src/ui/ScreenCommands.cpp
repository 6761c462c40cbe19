/*
 * A fixed table of the nine commands shared by the screen's popup menu and the main window's Edit
 * menu, listed in menu order. Each entry has its text for each menu, an id for each menu and a
 * function that runs it on a CMudScreenWidget. ScreenCommands gives read-only access to the table.
 */
#include "ui/ScreenCommands.h"

#include "ui/MudScreenWidget.h"

#include <array>

namespace {

// Only the Clear entry has different popup and main texts. The "w/nl" variants pass true, and the
// others pass false. The lambdas capture nothing, so they convert to the plain function pointer in
// CScreenCommand.
const std::array<CScreenCommand, 9> COMMANDS{{
    {"&Copy (MudScreen)\tAlt+C", "&Copy (MudScreen)\tAlt+C", 32875, 57634,
     [](CMudScreenWidget& s) { s.CopySelection(); }},
    {"Select &All (MudScreen)\tAlt+A", "Select &All (MudScreen)\tAlt+A", 32876, 32777,
     [](CMudScreenWidget& s) { s.SelectAll(); }},
    {"&Paste to MUD\tShift+Ins", "&Paste to MUD\tShift+Ins", 32882, 57637,
     [](CMudScreenWidget& s) { s.PasteToMud(false); }},
    {"Paste to MUD w/nl\tCtrl+Ins", "Paste to MUD w/nl\tCtrl+Ins", 32883, 32778,
     [](CMudScreenWidget& s) { s.PasteToMud(true); }},
    {"Selected to MUD", "Selected to MUD", 32884, 32779,
     [](CMudScreenWidget& s) { s.SelectedToMud(false); }},
    {"Selected to MUD w/nl", "Selected to MUD w/nl", 32885, 32780,
     [](CMudScreenWidget& s) { s.SelectedToMud(true); }},
    {"Save selected as...", "Save selected as...", 32886, 32781,
     [](CMudScreenWidget& s) { s.SaveSelection(); }},
    {"Cl&ear MudScreen\tAlt+Z", "Cl&ear Screen\tAlt+Z", 32887, 57632,
     [](CMudScreenWidget& s) { s.ClearScreen(); }},
    {"&Refresh Screen\tAlt+R", "&Refresh Screen\tAlt+R", 32888, 32819,
     [](CMudScreenWidget& s) { s.RefreshScreen(); }},
}};

} // namespace

// The span refers to static storage, so it stays valid for the whole run.
std::span<const CScreenCommand> ScreenCommands() {
    return COMMANDS;
}
