/*
 * Provides a recording host for side-channel tests, built on its own temporary install folder, a
 * hand-set clock and a poll event loop. Each host callback appends to a vector or counter, so
 * tests can inspect what was shown, boxed, played, asked for or changed. Every block the side
 * channel queues is copied into sent through the send observer. Tests advance the loop only
 * through RunUntil, and move time only by setting nowMs.
 */
#pragma once

#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"
#include "sidechannel/SideChannel.h"
#include "sidechannel/SideChannelHost.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A side channel with a recording host, an install folder of its own under /tmp and
// every dblock it queues kept for inspection.
class SideFixture : public SideChannelHost {
public:
    // The default RunUntil limit: 5000 ms.
    static constexpr int WAIT_MS = 5000;

    SideFixture() {
        static int counter = 0;
        // The process id plus a counter give each fixture its own folder. Successive tests and
        // test processes running side by side therefore never share one, and any leftover folder
        // of the same name is removed first.
        install = std::filesystem::temp_directory_path() /
                  ("dez-side-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(install);
        std::filesystem::create_directories(install / "profiles" / "hero");
        config.SetProfile(install, "hero");
        config.Username = "hero";
        config.Password = "secret";
        config.IpAddress = "127.0.0.1";
        config.IpPort = "4000";
        // Keeps a copy of each block the side channel queues, so tests can check them without a
        // socket.
        side.SetSendObserver([this](const CClientDBlock& block) { sent.push_back(block); });
        // The side channel reads time from nowMs, so a test sets the time by hand, as the ping
        // test does for the round trip.
        side.SetClock([this] { return nowMs; });
    }
    ~SideFixture() override { std::filesystem::remove_all(install); }

    // Screen messages go to screenLines, and all others to status.
    void ShowMessage(std::string_view text, bool screen) override {
        (screen ? screenLines : status).emplace_back(text);
    }
    void MessageBox(std::string_view text, std::string_view) override { boxes.emplace_back(text); }
    void PlaySound(const std::filesystem::path& file) override { played.push_back(file); }
    void StopSounds() override { ++stops; }
    void PanelChanged(SidePanel panel) override { ++changed[panel]; }
    std::optional<std::filesystem::path> AskSavePath(std::string_view name,
                                                     std::string_view extension) override {
        // Records the request as "name|extension". The reply is whatever savePath holds, and an
        // empty savePath means no path was chosen.
        askedSave.emplace_back(std::string(name) + "|" + std::string(extension));
        return savePath;
    }

    // A dblock as the server sends it.
    static CClientDBlock Block(std::uint32_t type, std::string_view text1 = {},
                               std::string_view payload = {}, std::string_view text2 = {}) {
        // Text1 and text2 pass through Make, so overly long texts are cut as Make does. The
        // payload is copied byte for byte, zeros included.
        CClientDBlock block = CClientDBlock::Make(type, text1, text2);
        block.payload.assign(payload.begin(), payload.end());
        return block;
    }
    // Hands the block straight to the side channel, without any socket or framing.
    void Receive(const CClientDBlock& block) { side.OnClientDBlock(block); }

    std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Checks done before each step and runs the loop for up to 10 ms between checks. It returns
    // true at once if done already holds, and false once the limit passes.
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

    std::filesystem::path install;
    CZezConfig config;
    CPollEventLoop loop{false};
    std::vector<std::string> status;
    std::vector<std::string> screenLines;
    std::vector<std::string> boxes;
    std::vector<std::filesystem::path> played;
    std::vector<std::string> askedSave;
    std::optional<std::filesystem::path> savePath;
    std::map<SidePanel, int> changed;
    int stops = 0;
    std::int64_t nowMs = 0;
    std::vector<CClientDBlock> sent;
    // Declared after config, loop and the recording fields it works with, so all of them are built
    // before it is.
    CSideChannel side{config, *this, loop};
};
