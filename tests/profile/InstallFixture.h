#pragma once

#include "platform/Instances.h"
#include "platform/MemorySettingsStore.h"
#include "platform/UiHost.h"
#include "profile/ProfileText.h"
#include "profile/Profiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Records boxes and questions; answers the questions from a queue (No when empty).
class CAnsweringUi : public UiHost {
public:
    void StatusLine(std::string_view text) override { status.emplace_back(text); }
    void MessageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back(std::string(text) + " | " + std::string(caption));
    }
    bool AskYesNo(std::string_view prompt) override { return Answer(std::string(prompt)); }
    bool Confirm(std::string_view prompt, std::string_view caption) override {
        return Answer(std::string(prompt) + " | " + std::string(caption));
    }

    std::vector<std::string> status;
    std::vector<std::string> boxes;
    std::vector<std::string> asked;
    std::deque<bool> answers;

private:
    bool Answer(std::string question) {
        asked.push_back(std::move(question));
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Other copies, by the profiles they run.
class CFakeInstances : public Instances {
public:
    bool IsProfileRunning(std::string_view profile) override {
        return running.contains(std::string(profile));
    }
    void SignalCommand() override {}
    std::set<std::string> running;
};

// A fresh, empty install directory.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dez-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_installDir = pattern;
    }
    void TearDown() override {
        std::filesystem::permissions(m_installDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_installDir);
    }

    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((m_installDir / relative).parent_path());
        ASSERT_TRUE(WriteFileAtomic(m_installDir / relative, bytes));
    }
    std::string Read(const std::string& relative) const {
        return ReadFileBytes(m_installDir / relative).value_or("<missing>");
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(m_installDir / relative);
    }

    std::filesystem::path m_installDir;
    CAnsweringUi m_ui;
    CFakeInstances m_instances;
    CMemorySettingsStore m_store;
};
