/*
 * Support for install-level tests. CFakeInstances reports another copy as running a profile only
 * when that profile is in its running set. InstallTest gives each test a new temporary install
 * directory, along with a recording UI host, the fake instances and an in-memory settings store.
 */
#pragma once

#include "common/RecordingUiHost.h"
#include "platform/Instances.h"
#include "platform/MemorySettingsStore.h"
#include "profile/ProfileText.h"
#include "profile/Profiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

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
        // mkdtemp replaces the XXXXXX in the buffer in place, so pattern holds the created path
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_installDir = pattern;
    }
    void TearDown() override {
        // Owner rights are added back to the install directory first, in case a test removed them,
        // so that remove_all can delete its contents.
        std::filesystem::permissions(m_installDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_installDir);
    }

    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((m_installDir / relative).parent_path());
        // Parent directories are created first, because the write only writes the file itself.
        ASSERT_TRUE(WriteFileAtomic(m_installDir / relative, bytes));
    }
    std::string Read(const std::string& relative) const {
        // A file that cannot be read is returned as "<missing>" rather than failing the test here.
        return ReadFileBytes(m_installDir / relative).value_or("<missing>");
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(m_installDir / relative);
    }

    std::filesystem::path m_installDir;
    CRecordingUiHost m_ui;
    CFakeInstances m_instances;
    CMemorySettingsStore m_store;
};
