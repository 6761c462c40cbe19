/*
 * Test doubles and a fixture for command pipeline tests. CFakeSession stands in for the connection
 * and CRecordingHost for the user interface, sound, shell and other running copies. Both record
 * each call as a line of text, so a test compares whole lists, including their order. InputTest
 * wires one config, session, host and set of capture slots into a CCommandPipeline. It also gives
 * helpers to add aliases and variables, expand reactions and submit typed lines. Its members are
 * declared in the order the pipeline needs, since the pipeline is built from the ones above it.
 */
#pragma once

#include "common/RecordingUiHost.h"
#include "input/CommandPipeline.h"
#include "input/InputSession.h"
#include "platform/Instances.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A session that records what the pipeline sends, shows and asks of it.
class CFakeSession : public InputSession {
public:
    // When disconnected, it shows the not-connected line on screen and returns -1 with nothing
    // recorded as sent. Otherwise a line end is added unless raw, the bytes are recorded and their
    // count returned; for example, "look" not raw gives "look\n" and 5. The echo keeps the text
    // without the added line end.
    int SendLine(std::string_view text, bool echo, bool raw) override {
        if (!connected) {
            screen.emplace_back("VozEvuz: Not connected...");
            return -1;
        }
        std::string bytes(text);
        if (!raw) {
            bytes += '\n';
        }
        sent.push_back(bytes);
        if (echo) {
            echoed.emplace_back(text);
        }
        return static_cast<int>(bytes.size());
    }
    // toScreen picks the screen list, otherwise the status list.
    void ShowMessage(std::string_view text, bool toScreen) override {
        (toScreen ? screen : status).emplace_back(text);
    }
    bool IsConnected() const override { return connected; }
    void AddToHistory(std::string_view text) override { history.emplace_back(text); }
    void ScriptLog(std::string_view argument, bool append) override {
        // Script and connection actions are recorded as short tags in one list, so tests can check
        // both which calls happened and their order.
        calls.push_back((append ? "appendlog:" : "beginlog:") + std::string(argument));
    }
    void ScriptLogInInstallDir(std::string_view fileName, bool append) override {
        calls.push_back((append ? "appendlog in install dir:" : "beginlog in install dir:") +
                        std::string(fileName));
    }
    void ScriptEndLog() override { calls.emplace_back("endlog"); }
    void ResetTicCounter() override { calls.emplace_back("ticreset"); }
    void StopTicCounter() override { calls.emplace_back("ticstop"); }
    void StartTicTimer() override { calls.emplace_back("ticstart"); }
    void AutoConnect() override { calls.emplace_back("autoconnect"); }
    void ConnectClient() override { calls.emplace_back("cliconnect"); }
    void DisconnectClient() override { calls.emplace_back("clidisconnect"); }
    // clientUp lets a test choose what the pipeline sees, without any connect call changing it.
    bool IsClientConnected() const override { return clientUp; }
    void SetTriggersOff(bool off) override { calls.emplace_back(off ? "trigsoff" : "trigson"); }
    void NavigateWebView(std::string_view address) override {
        calls.push_back("web " + std::string(address));
    }

    bool connected = true;
    bool clientUp = false;
    Lines sent;
    Lines echoed;
    Lines screen;
    Lines status;
    Lines history;
    Lines calls;
};

// The user interface, sound, shell and other copies, all recorded; window operations,
// sounds and the shell also in one list, in the order they came.
class CRecordingHost : public CRecordingUiHost, public SoundPlayer, public Shell, public Instances {
public:
    // The base class keeps its own record; the action's name also goes into calls beside sounds
    // and shell opens.
    void WindowCommand(WindowAction action) override {
        CRecordingUiHost::WindowCommand(action);
        calls.emplace_back(WindowActionName(action));
    }
    void PlayFile(std::string_view path) override { calls.push_back("play " + std::string(path)); }
    void Beep(int hz, int ms) override {
        calls.push_back("beep " + std::to_string(hz) + " " + std::to_string(ms));
    }
    void StopAll() override {}
    bool Open(std::string_view target) override {
        calls.push_back("open " + std::string(target));
        // openWorks lets a test make opening fail.
        return openWorks;
    }
    // Every profile is reported as running.
    bool IsProfileRunning(std::string_view) override { return true; }
    void SignalCommand() override { calls.emplace_back("signal"); }

    bool openWorks = true;
    Lines calls;
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        // The host is registered as sound player, shell and instances here, and as the user
        // interface host through the pipeline's constructor below.
        config.VisualBell = 0; // bells are plain unless a test asks for the flash
        pipe.SetSoundPlayer(&host);
        pipe.SetShell(&host);
        pipe.SetInstances(&host);
    }

    void AddAlias(const std::string& name, const std::string& text) {
        // New aliases go to the front of the list.
        config.aliases.push_front(AliasRec{name, text});
    }
    void AddVar(const std::string& name, int value) {
        UserVarRec v;
        v.type = UserVarRec::TYPE_NUMERIC;
        v.name = name;
        v.numValue = value;
        config.vars.push_front(v);
    }
    // The type is not set, so a string variable keeps UserVarRec's default type.
    void AddVar(const std::string& name, const std::string& value) {
        UserVarRec v;
        v.name = name;
        v.strValue = value;
        config.vars.push_front(v);
    }
    // A reaction expanded with the shared slots (server captures kept literal by default).
    std::string Expand(std::string_view text) {
        std::string out;
        pipe.ExpandReaction(text, out);
        return out;
    }
    // A reaction expanded with typed arguments (live, as an alias's).
    std::string ExpandLive(std::string_view text, const CaptureSlots& slots = {}) {
        std::string out;
        pipe.ExpandReaction(text, out, &slots);
        return out;
    }
    // Submits as typed input, with both history and echo set.
    void Submit(std::string_view text) { pipe.SendInputText(text, true, true); }

    CZezConfig config;
    CFakeSession session;
    CRecordingHost host;
    // The slots that trigger matches fill.
    CaptureSlots captures;
    // Built last from the members above, which must already exist when it is constructed.
    CCommandPipeline pipe{config, host, session, captures};
};
