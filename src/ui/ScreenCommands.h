#pragma once

#include <span>

class CMudScreenWidget;

// A command of the screen's popup menu and of the main window's Edit menu.
struct CScreenCommand {
    const char* popupText;
    const char* mainText;
    int popupId;
    int mainId;
    void (*run)(CMudScreenWidget& screen);
};

// In menu order.
std::span<const CScreenCommand> ScreenCommands();
