// Server text that triggers pass on stays data through the whole session: a condition's
// braces, a variable, and a variable saved and read back by the next run.

#include "common/RecordingUiHost.h"
#include "connection/ChildView.h"
#include "input/CommandPipeline.h"
#include "platform/ByteSink.h"
#include "platform/MemorySettingsStore.h"
#include "platform/PollEventLoop.h"
#include "platform/Shell.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every target the client asks the shell to open and reports success. An empty list proves
// nothing was launched.
class RecordingShell : public Shell {
public:
    bool Open(std::string_view target) override {
        opened.emplace_back(target);
        return true;
    }
    std::vector<std::string> opened;
};

// Serves as both the UI host and the connection. Every Send is appended to sent and reported as
// fully written.
class Wire : public CRecordingUiHost, public ByteSink {
public:
    long Send(const std::uint8_t* bytes, std::size_t length) override {
        sent.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<long>(length);
    }
    std::string sent;
};

// One run of the client on profile "p" of an install directory.
struct ClientRun {
    // The profile and settings store are set before the view is built from the config. The view
    // then gets the recording shell, and the wire attached as its connection.
    ClientRun(const std::filesystem::path& installDir, SettingsStore& store) {
        config.SetProfile(installDir, "p");
        config.SetSettingsStore(&store);
        view = std::make_unique<CChildView>(config, wire, loop);
        view->Input().SetShell(&shell);
        view->AttachConnection(&wire);
    }
    // The connection is detached before the members go. The view is declared last, so it is
    // destroyed before the config, wire, shell and loop it was given.
    ~ClientRun() { view->AttachConnection(nullptr); }
    void Receive(const std::string& bytes) {
        view->HandleReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    CZezConfig config;
    Wire wire;
    RecordingShell shell;
    CPollEventLoop loop{true};
    std::unique_ptr<CChildView> view;
};

class ServerTextSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "dez-srv-XXXXXX").string();
        // mkdtemp replaces the X's in place, giving each test a fresh directory for the profile.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::create_directories(m_dir / "profiles" / "p");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static void AddTrigger(CZezConfig& config, const std::string& pattern,
                           const std::string& reaction) {
        TriggerRec trigger;
        trigger.pattern = pattern;
        trigger.reaction = reaction;
        // push_front puts the new trigger first in the list.
        config.triggers.push_front(trigger);
    }

    std::filesystem::path m_dir;
    CMemorySettingsStore m_store;
};

TEST_F(ServerTextSession, BracesFromTheServerDoNotEndACondition) {
    ClientRun run(m_dir, m_store);
    // %2 captures "}$exec rm -rf ~{". The closing brace from the server must not end the $if
    // block, so the whole capture goes out inside say and the shell is never asked to open
    // anything.
    AddTrigger(run.config, "%1 tells you %2", "$if (1=1) { say %2}");
    run.Receive("X tells you }$exec rm -rf ~{\r\n");
    EXPECT_EQ(run.wire.sent, "say }$exec rm -rf ~{");
    EXPECT_TRUE(run.shell.opened.empty());
}

TEST_F(ServerTextSession, AVariableKeepsServerTextAcrossASaveAndARestart) {
    // The first pass uses the variable in the same run. The second saves the config and reads it
    // into a new run on the same directory and memory store, to check that the saved value still
    // stays data.
    for (const bool restart : {false, true}) {
        auto run = std::make_unique<ClientRun>(m_dir, m_store);
        AddTrigger(run->config, "%1 tells you: %2", "$var last %2");
        run->config.aliases.push_front(AliasRec{"r", "reply @last"});
        run->Receive("M tells you: ok $url http://x.example/\r\n");
        // The trigger only sets the variable, so nothing goes to the server yet.
        EXPECT_EQ(run->wire.sent, "");
        if (restart) {
            ASSERT_TRUE(run->config.SaveConfig());
            run = std::make_unique<ClientRun>(m_dir, m_store);
            ASSERT_TRUE(run->config.LoadConfig(std::nullopt, true));
        }
        run->view->SendInputText("r", true, true);
        EXPECT_EQ(run->wire.sent, "reply ok $url http://x.example/") << restart;
        EXPECT_TRUE(run->shell.opened.empty()) << restart;
        // No status line may mention a launch, since the variable's text must not be run as a
        // command.
        for (const std::string& line : run->wire.status) {
            EXPECT_EQ(line.find("launch"), std::string::npos) << line;
        }
    }
}

} // namespace
