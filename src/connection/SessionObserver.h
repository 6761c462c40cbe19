#pragma once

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
};
