/*
 * Provides a test fixture that wires a real CAutomation to a CMudScreen, a CCommandPipeline and a
 * recording fake host, all sharing one CZezConfig. The fake host keeps each request in public
 * lists or in the shown string, so tests check what the automation asked for. The helpers put
 * triggers, variables, gags and groups straight into the config, and Receive feeds one chunk and
 * returns only what it produced. Members are built in declaration order, so config, session, ui
 * and captures exist before the pipeline, screen, host and automation that refer to them.
 */
#pragma once

#include "automation/Automation.h"
#include "automation/AutomationHost.h"
#include "automation/Msp.h"
#include "connection/Events.h"
#include "input/InputFixture.h"
#include "screen/MudScreen.h"

#include <gtest/gtest.h>

#include <string>

// A session as the automation sees it, with everything it is asked recorded. Sends with
// echo show on the screen as the session's do; reactions expand through a real command
// pipeline.
class CFakeAutomationHost : public AutomationHost {
public:
    // Stores references only; config, pipe and screen must outlive the host, which the fixture's
    // member order ensures.
    CFakeAutomationHost(CZezConfig& config, CCommandPipeline& pipe, CMudScreen& screen)
        : m_config(config), m_pipe(pipe), m_screen(screen) {}

    // Records the bytes as sent: a newline is added unless raw, so SendLine("look", true, false)
    // records "look\n", writes "look\r\n" to the screen and returns 5.
    int SendLine(std::string_view text, bool echo, bool raw) override {
        std::string bytes(text);
        if (!raw) {
            bytes += '\n';
        }
        sent.push_back(bytes);
        if (echo) {
            m_screen.AddText(std::string(text) + "\r\n");
        }
        return static_cast<int>(bytes.size());
    }
    std::string ExpandReaction(std::string_view text) override {
        std::string out;
        // Expansion goes through the real pipeline with the fixture's config, so results match
        // what a session's pipeline would produce.
        m_pipe.ExpandReaction(text, out);
        return out;
    }
    void ShowMessage(std::string_view text, bool screen) override {
        (screen ? screenMessages : status).emplace_back(text);
    }
    void EchoCodeChanged(unsigned echo) override {
        calls.push_back("echo code " + std::to_string(echo));
    }
    void LineCompleted(const ScreenRecord& record) override {
        // Repeated records get a suffix so tests can tell them from distinct lines.
        lines.push_back(record.text + (record.repeated() ? " (repeated)" : ""));
    }
    void AddDelayedReaction(std::string_view text, bool echo, int seconds) override {
        // A delayed reaction becomes a temporary event in config.events, with echo stored as 1 or
        // 0, instead of being recorded in calls.
        AddTemporaryEvent(m_config.events, "DelayedTriggerEvent", std::string(text), echo ? 1 : 0,
                          seconds);
    }
    // Time is whatever the test sets in now, which starts at 0.
    std::time_t Now() const override { return now; }
    void PlaySound(std::string_view file) override {
        calls.push_back("sound " + std::string(file));
    }
    void Beep(int hz, int ms) override {
        calls.push_back("beep " + std::to_string(hz) + " " + std::to_string(ms));
    }
    void PlayMspItem(const MspItem& item) override { calls.push_back("msp " + item.file); }
    void RouteLine(int window, std::string_view line) override {
        calls.push_back("route " + std::to_string(window) + ": " + std::string(line));
    }
    void NavigateWebView(std::string_view address) override {
        calls.push_back("web " + std::string(address));
    }
    // Ticker text builds up in shown, which Receive clears and returns.
    void TickerText(std::string_view text) override { shown += text; }

    std::time_t now = 0;
    Lines sent;
    Lines status;
    Lines screenMessages;
    Lines lines;
    Lines calls;
    // Everything handed to the screen, in order.
    std::string shown;

private:
    CZezConfig& m_config;
    CCommandPipeline& m_pipe;
    CMudScreen& m_screen;
};

class AutomationTest : public ::testing::Test {
protected:
    AutomationTest() {
        // The screen keeps its records and may reply; the same recording ui object stands in for
        // the pipeline's shell and sound player, so their requests are recorded there.
        screen.m_discardRecords = false;
        screen.m_noReplies = false;
        screen.ApplyScrollLines();
        pipe.SetShell(&ui);
        pipe.SetSoundPlayer(&ui);
    }

    // Triggers run in the order they are added here (the list's head is its newest entry,
    // the dialogs insert at the head).
    TriggerRec& AddTrigger(const std::string& pattern, const std::string& reaction = {}) {
        TriggerRec trigger;
        trigger.pattern = pattern;
        trigger.reaction = reaction;
        // Each new trigger goes to the end, so triggers run in the order of the calls; the
        // returned reference lets a test set more fields.
        config.triggers.push_back(trigger);
        return config.triggers.back();
    }
    void AddVar(const std::string& name, int value) {
        UserVarRec var;
        var.type = UserVarRec::TYPE_NUMERIC;
        var.name = name;
        var.numValue = value;
        // Variables go to the head of the list, so the newest one comes first.
        config.vars.push_front(var);
    }
    void AddGag(const std::string& pattern) { config.gags.push_back(GagRec{pattern}); }
    void AddGroup(const std::string& name, bool disabled) {
        TriggerGroupRec group;
        group.name = name;
        // The disabled flag is stored as an int, 1 or 0.
        group.disabled = disabled ? 1 : 0;
        config.triggerGroups.push_back(group);
    }
    // One chunk through the receive path; what it showed.
    std::string Receive(std::string_view text) {
        // Clearing first limits the result to this chunk: Receive("a") after Receive("b") returns
        // only what "a" showed.
        host.shown.clear();
        automation.ProcessIncomingText(text);
        return host.shown;
    }

    CZezConfig config;
    CFakeSession session;
    CRecordingHost ui;
    CaptureSlots captures;
    // Declared after config, ui, session and captures, which it takes by reference; moving these
    // members above them would hand it objects that are not yet constructed.
    CCommandPipeline pipe{config, ui, session, captures};
    CMudScreen screen{config};
    CFakeAutomationHost host{config, pipe, screen};
    CAutomation automation{config, screen, host, captures};
};
