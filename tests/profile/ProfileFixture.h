/*
 * Test fixture that gives each test a fresh temporary install directory holding profiles/test, a
 * CZezConfig bound to that profile and a recording UI host. It also provides helpers that read and
 * write files inside that profile directory.
 */
#pragma once

#include "common/RecordingUiHost.h"
#include "profile/ProfileText.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A configuration bound to profile "test" in a fresh install directory.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dez-profile-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the directory, so pattern names it
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_installDir = pattern;
        std::filesystem::create_directories(m_installDir / "profiles" / "test");
        Bind(m_config);
    }
    // Removes the whole temporary tree after each test.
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
        // A missing or unreadable file reads as <missing>, so a comparison fails visibly instead
        // of throwing.
        return ReadFileBytes(PathOf(file)).value_or("<missing>");
    }
    bool Exists(const std::string& file) const { return std::filesystem::exists(PathOf(file)); }

    // LF text to the CR LF form on disk.
    static std::string Crlf(const std::string& text) { return ToDiskText(text); }

    std::filesystem::path m_installDir;
    CRecordingUiHost m_ui;
    CZezConfig m_config;
};
