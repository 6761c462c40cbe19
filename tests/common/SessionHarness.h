#pragma once

#include "common/RecordingUiHost.h"
#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A session on a real-time poll loop with every message to the user recorded, for tests
// that talk to real sockets. Every wait is bounded.
class SessionHarness : public CRecordingUiHost {
public:
    static constexpr int WAIT_MS = 5000;

    SessionHarness() : view(config, *this, loop) {}

    bool RunUntil(const std::function<bool()>& done, int ms = WAIT_MS) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            loop.RunOnce(10);
        }
        return true;
    }

    // The screen's rows up to the cursor row, without the empty rows at the end.
    std::vector<std::string> Screen() const {
        std::vector<std::string> rows;
        for (int row = 0; row <= view.Screen().m_bufRow; ++row) {
            rows.emplace_back(view.Screen().RowString(row));
        }
        while (!rows.empty() && rows.back().empty()) {
            rows.pop_back();
        }
        return rows;
    }

    // Waits until a row after the ones already seen contains the text.
    bool AwaitText(const std::string& text) {
        return RunUntil([&] {
            for (int row = m_seen; row <= view.Screen().m_bufRow; ++row) {
                if (view.Screen().RowString(row).find(text) != std::string_view::npos) {
                    m_seen = row + 1;
                    return true;
                }
            }
            return false;
        });
    }

    CZezConfig config;
    CPollEventLoop loop{false};
    CChildView view;

private:
    int m_seen = 0;
};
