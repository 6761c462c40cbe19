/*
 * Builds a CMudScreen over its own config and stands in for the screen's reply sink, UI host and
 * sound player, so every reply, sound and record ends up in a vector the tests can compare. Feed
 * passes text to AddText, then Drain pops the screen's records, putting SR_SEND records into
 * queued and every other record into lines. Replies the screen sends through SendLine go to
 * immediate instead, which is how tests tell queued replies from ones sent at once. The bell clock
 * reads the now field, so a test moves time by assigning it.
 */
#pragma once

#include "common/RecordingUiHost.h"
#include "platform/ReplySink.h"
#include "platform/SoundPlayer.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// A Main-MudScreen-like screen with every collaborator recorded.
class ScreenHarness : public ReplySink, public CRecordingUiHost, public SoundPlayer {
public:
    // ScrollLines is set before the screen is made, and ApplyScrollLines runs after the
    // collaborators are wired, so the row count given here (200 by default, 20 in the scrollback
    // tests) is the one applied.
    explicit ScreenHarness(int rows = 200) {
        config.ScrollLines = std::to_string(rows);
        screen = std::make_unique<CMudScreen>(config);
        // Both flags are cleared so that replies are produced and records are kept for Drain to
        // collect.
        screen->m_noReplies = false;
        screen->m_discardRecords = false;
        screen->SetReplySink(this);
        screen->SetUiHost(this);
        screen->SetSoundPlayer(this);
        screen->ApplyScrollLines();
        // The lambda captures this and reads now on every call, so a later change to now is what
        // the screen sees.
        screen->SetBellClock([this] { return now; });
    }

    // Feeds text as one chunk, or one byte at a time; collects the records.
    unsigned Feed(const std::string& text, bool byteByByte = false) {
        // In byte mode the result is the last echo value other than ECHO_NO_CHANGE, so a change
        // reported by an early byte is not hidden by later bytes that report none.
        unsigned echo = ECHO_NO_CHANGE;
        if (byteByByte) {
            for (char c : text) {
                const unsigned e = screen->AddText(std::string_view(&c, 1));
                if (e != ECHO_NO_CHANGE) {
                    echo = e;
                }
                // Draining after every byte collects each byte's records before the next byte is
                // fed.
                Drain();
            }
        } else {
            echo = screen->AddText(text);
            Drain();
        }
        return echo;
    }

    void Drain() {
        // Records are popped until PopRecord gives an empty result; a repeated record gets "
        // (repeated)" appended so a test can tell a row given again from a new one.
        while (auto record = screen->PopRecord()) {
            if (record->kind == SR_SEND) {
                queued.push_back(record->text);
            } else {
                lines.push_back(record->text + (record->repeated() ? " (repeated)" : ""));
            }
        }
    }

    std::string Row(int row) const { return std::string(screen->RowString(row)); }
    std::uint32_t Attr(int row, int col) const { return screen->RowAttr(row)[col]; }

    // Both flags are ignored, and the whole length is reported as sent.
    int SendLine(std::string_view text, bool, bool) override {
        immediate.emplace_back(text);
        return static_cast<int>(text.size());
    }
    void PlayFile(std::string_view path) override {
        sounds.push_back("sound " + std::string(path));
    }
    void Beep(int hz, int ms) override {
        sounds.push_back("beep " + std::to_string(hz) + " " + std::to_string(ms));
    }
    void StopAll() override { sounds.emplace_back("stop"); }

    CZezConfig config;
    std::chrono::steady_clock::time_point now;
    std::unique_ptr<CMudScreen> screen;
    std::vector<std::string> immediate;
    std::vector<std::string> queued;
    std::vector<std::string> lines;
    std::vector<std::string> sounds;
};

// Each int becomes one char, so values above 127, such as IAC, go in as raw bytes.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}
