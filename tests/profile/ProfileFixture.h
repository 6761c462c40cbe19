#pragma once

#include "platform/UiHost.h"
#include "profile/ProfileText.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

// Records what the configuration tells the user and answers its dialogs from a queue.
class CRecordingUi : public UiHost {
public:
    void StatusLine(std::string_view text) override { status.emplace_back(text); }
    void MessageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back(std::string(text) + " | " + std::string(caption));
    }
    std::optional<DialogPair> AskMudAddress(std::string_view, std::string_view) override {
        return Next("address");
    }
    std::optional<DialogPair> AskUserInfo(std::string_view, std::string_view) override {
        return Next("user");
    }

    std::vector<std::string> status;
    std::vector<std::string> boxes;
    std::vector<std::string> asked;
    std::deque<std::optional<DialogPair>> answers;

private:
    std::optional<DialogPair> Next(const char* what) {
        asked.emplace_back(what);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<DialogPair> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A configuration bound to profile "test" in a fresh install directory.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dez-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_installDir = pattern;
        std::filesystem::create_directories(m_installDir / "profiles" / "test");
        Bind(m_config);
    }
    void TearDown() override { std::filesystem::remove_all(m_installDir); }

    void Bind(CZezConfig& config) {
        config.SetProfile(m_installDir, "test");
        config.SetUiHost(&m_ui);
    }

    std::filesystem::path PathOf(const std::string& file) const {
        return m_installDir / "profiles" / "test" / file;
    }
    void WriteRaw(const std::string& file, const std::string& bytes) const {
        ASSERT_TRUE(WriteFileAtomic(PathOf(file), bytes));
    }
    std::string ReadRaw(const std::string& file) const {
        return ReadFileBytes(PathOf(file)).value_or("<missing>");
    }
    bool Exists(const std::string& file) const { return std::filesystem::exists(PathOf(file)); }

    // LF text to the CR LF form on disk.
    static std::string Crlf(const std::string& text) { return ToDiskText(text); }

    std::filesystem::path m_installDir;
    CRecordingUi m_ui;
    CZezConfig m_config;
};
