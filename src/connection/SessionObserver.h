#pragma once

#include "sidechannel/SidePanels.h"

#include <filesystem>
#include <optional>
#include <string_view>

struct ScreenRecord;

// What the session tells whoever watches it (the headless runner, benchmarks). All have
// empty defaults so that a watcher implements only what it needs.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // Every completed screen line, as the command triggers get it.
    virtual void OnLineCompleted(const ScreenRecord& /*record*/) {}
    // Every write to the game connection (one call per SendBytes).
    virtual void OnBytesSent(std::string_view /*bytes*/) {}
    // An address to show in the built-in web window.
    virtual void NavigateWebView(std::string_view /*address*/) {}
    // A line a trigger routed to route window 1 to 4, with its colour codes.
    virtual void OnRouteLine(int /*window*/, std::string_view /*line*/) {}
    // A part of the side channel's panel state changed (the game panels redraw it).
    virtual void OnSidePanelChanged(SidePanel /*panel*/) {}
    // The save-file dialog for a file the client server offers; nullopt: Cancel.
    virtual std::optional<std::filesystem::path> AskSavePath(std::string_view /*name*/,
                                                             std::string_view /*extension*/) {
        return std::nullopt;
    }
};
