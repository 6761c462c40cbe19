// A client killed while it saves leaves every profile file whole: each holds the save
// before or the save being made, and the next start reads them all.
#include "LargeProfile.h"
#include "common/RecordingUiHost.h"
#include "profile/ProfileText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 30;

using Files = std::map<std::string, std::string>;

// The profile's files by name; temporary files (hidden) apart.
Files ReadProfile(const fs::path& folder, int* hidden = nullptr) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') {
            if (hidden != nullptr) {
                ++*hidden;
            }
            continue;
        }
        files[name] = ReadFileBytes(entry.path()).value_or("<unreadable>");
    }
    return files;
}

// Starts the save loop on the profile and returns once its first save has begun.
pid_t StartSaveLoop(const fs::path& installDir, const char* profile) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::execl(SAVE_LOOP_PATH, SAVE_LOOP_PATH, installDir.c_str(), profile, nullptr);
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return started ? pid : -1;
}

class KillDuringSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dez-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_installDir = pattern;
    }
    void TearDown() override { fs::remove_all(m_installDir); }

    // Saves a variant as a profile of its own; returns its files.
    Files SaveVariant(int variant, const std::string& profile) {
        fs::create_directories(m_installDir / "profiles" / profile);
        CZezConfig config;
        FillLargeProfile(config, variant);
        config.SetProfile(m_installDir, profile);
        EXPECT_TRUE(config.SaveConfig());
        return ReadProfile(m_installDir / "profiles" / profile);
    }

    fs::path m_installDir;
};

} // namespace

TEST_F(KillDuringSave, EveryFileIsTheOldOrTheNewSaveAndLoads) {
    const Files first = SaveVariant(1, "first");
    const auto saveStart = std::chrono::steady_clock::now();
    const Files second = SaveVariant(2, "second");
    // Kill moments spread over about two whole saves of the loop.
    const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - saveStart)
                            .count();
    ASSERT_EQ(first.size(), second.size());
    const fs::path victim = m_installDir / "profiles" / "victim";
    fs::copy(m_installDir / "profiles" / "first", victim);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> waitUs(0, 2 * saveUs);
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t pid = StartSaveLoop(m_installDir, "victim");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself";

        const Files files = ReadProfile(victim);
        ASSERT_EQ(files.size(), first.size()) << "kill " << kill;
        for (const auto& [name, bytes] : files) {
            ASSERT_TRUE(bytes == first.at(name) || bytes == second.at(name))
                << name << " damaged by kill " << kill;
        }
        CRecordingUiHost ui;
        CZezConfig loaded;
        loaded.SetProfile(m_installDir, "victim");
        loaded.SetUiHost(&ui);
        ASSERT_TRUE(loaded.LoadConfig(std::nullopt, true));
        EXPECT_EQ(loaded.aliases.size(), 2000u);
        for (const std::string& line : ui.status) {
            EXPECT_TRUE(line.find("Unable") == std::string::npos &&
                        line.find("not loaded") == std::string::npos)
                << line;
        }
    }
    // The temporary files of the killed saves go with the next save.
    CZezConfig config;
    FillLargeProfile(config, 3);
    config.SetProfile(m_installDir, "victim");
    ASSERT_TRUE(config.SaveConfig());
    int hidden = 0;
    ReadProfile(victim, &hidden);
    EXPECT_EQ(hidden, 0);
}
