#pragma once

// What the receive-path benchmarks put around a session: a window and a connection that
// take everything silently, and an observer that counts completed lines.

#include "connection/SessionObserver.h"
#include "platform/ByteSink.h"
#include "platform/UiHost.h"

#include <cstddef>
#include <cstdint>

class CQuietHost : public UiHost, public ByteSink {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view, std::string_view) override {}
    long Send(const std::uint8_t*, std::size_t length) override {
        return static_cast<long>(length);
    }
};

class CLineCounter : public SessionObserver {
public:
    void OnLineCompleted(const ScreenRecord&) override { ++lines; }
    std::size_t lines = 0;
};
