// The session's send operation as the pipeline uses it: echo rules, recording, and the
// forwarding members of the session.

#include "common/RecordingUiHost.h"
#include "connection/ChildView.h"
#include "input/CommandPipeline.h"
#include "platform/ByteSink.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The fixture is itself the byte sink the view writes to, so every byte the session sends collects
// in wire for the tests to compare.
class SessionInputTest : public ::testing::Test, public ByteSink {
protected:
    SessionInputTest() {
        // Any text question the UI asks is answered with "rec", which is why the recorded alias
        // below ends up named "rec".
        ui.defaultText = "rec";
        view.AttachConnection(this);
    }

    // Reporting the whole length as written means the view never sees a short write.
    long Send(const std::uint8_t* bytes, std::size_t length) override {
        wire.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<long>(length);
    }

    // The screen lines queued since the last call.
    Lines Shown() {
        Lines lines;
        // PopRecord removes what it returns, so each call yields only the lines queued since the
        // previous one.
        while (std::optional<ScreenRecord> r = view.Screen().PopRecord()) {
            lines.push_back(r->text);
        }
        return lines;
    }

    CZezConfig config;
    CRecordingUiHost ui;
    CPollEventLoop loop{true};
    CChildView view{config, ui, loop};
    std::string wire;
};

TEST_F(SessionInputTest, EchoRules) {
    EXPECT_TRUE(view.EchoOn());
    view.SendLine("look", true, false);
    // The wire gets "a\r\nb\n" unchanged, but the echoed screen line drops the CR and LF and shows
    // "ab".
    view.SendLine("a\r\nb\n", true, true);
    view.SendLine("quiet", false, false);
    EXPECT_EQ(wire, "look\na\r\nb\nquiet\n");
    EXPECT_EQ(Shown(), (Lines{"look", "ab"}));

    // With NoEcho set, and again in password mode, nothing reaches the screen, yet both lines
    // still go out on the wire.
    config.NoEcho = 1;
    view.SendLine("x", true, false);
    config.NoEcho = 0;
    view.EnterPasswordMode();
    view.SendLine("secret", true, false);
    EXPECT_EQ(Shown(), Lines{});
    // The last nine bytes are "x\n" followed by "secret\n".
    EXPECT_EQ(wire.substr(wire.size() - 9), "x\nsecret\n");
}

TEST_F(SessionInputTest, EchoCompletesAPromptRow) {
    view.ProcessIncomingText("HP:20> "); // the session drains the prompt's first hand-over
    view.SendInputText("kill rat", true, true);
    // The echo is joined onto the prompt's row instead of starting a row of its own.
    EXPECT_EQ(Shown(), (Lines{"HP:20> kill rat"}));
}

TEST_F(SessionInputTest, RecordingTakesEverySend) {
    view.Input().StartAliasRecording();
    // The asterisk splits the input into the sends "n" and "open door"; the recording joins every
    // send with a newline and adds none after the last.
    view.SendInputText("n*open door", true, true);
    view.SendLine("raw", false, true);
    view.Input().FinishAliasRecording();
    ASSERT_FALSE(config.aliases.empty());
    EXPECT_EQ(config.aliases.front().name, "rec");
    EXPECT_EQ(config.aliases.front().text, "n\nopen door\nraw");
    wire.clear();
    view.SendInputText("rec", true, false);
    EXPECT_EQ(wire, "n\nopen door\nraw");
}

TEST_F(SessionInputTest, NotConnected) {
    // With no sink attached, a send returns -1.
    view.AttachConnection(nullptr);
    EXPECT_EQ(view.SendLine("x", true, false), -1);
    view.SendInputText("look", true, true);
    std::string out;
    view.ExpandReaction("say hi", out);
    EXPECT_EQ(out, "say hi");
    const Lines shown = Shown();
    // The failure is reported twice on the screen, once with the "VozEvuz: " prefix and once
    // without it.
    EXPECT_EQ(shown, (Lines{"VozEvuz: Not connected...", "Not connected..."}));
}

} // namespace
