/*
 * Declares three adapters that let the input pipeline, the incoming-line automation and the side
 * channel reach a session through their own host interfaces. Each one implements a single
 * interface by forwarding to the CChildView it was built with. An adapter keeps only a reference
 * and no state of its own, so the view must outlive it.
 */
#pragma once

#include "automation/AutomationHost.h"
#include "input/InputSession.h"
#include "sidechannel/SideChannelHost.h"

class CChildView;

// The session as the command pipeline sees it. Subsystems that are not built yet keep
// the interface's defaults.
class CSessionInput : public InputSession {
public:
    explicit CSessionInput(CChildView& view) : m_view(view) {}

    int SendLine(std::string_view text, bool echo, bool raw) override;
    void ShowMessage(std::string_view text, bool screen) override;
    bool IsConnected() const override;
    void AutoConnect() override;
    void AddToHistory(std::string_view text) override;
    void ScriptLog(std::string_view argument, bool append) override;
    void ScriptLogInInstallDir(std::string_view fileName, bool append) override;
    void ScriptEndLog() override;
    void NavigateWebView(std::string_view address) override;
    void ResetTicCounter() override;
    void StopTicCounter() override;
    void StartTicTimer() override;
    void SetTriggersOff(bool off) override;
    void ConnectClient() override;
    void DisconnectClient() override;
    // Whether the side channel's client is connected, as the view's side channel reports it.
    bool IsClientConnected() const override;

private:
    CChildView& m_view;
};

// The session as the incoming-line automation sees it.
class CSessionAutomation : public AutomationHost {
public:
    explicit CSessionAutomation(CChildView& view) : m_view(view) {}

    int SendLine(std::string_view text, bool echo, bool raw) override;
    // Returns the expanded text by value, while the view writes it into an out parameter.
    std::string ExpandReaction(std::string_view text) override;
    void ShowMessage(std::string_view text, bool screen) override;
    void EchoCodeChanged(unsigned echo) override;
    void LineCompleted(const ScreenRecord& record) override;
    // The echo flag is stored as 1 or 0 in the event that is added.
    void AddDelayedReaction(std::string_view text, bool echo, int seconds) override;
    void PlaySound(std::string_view file) override;
    void Beep(int hz, int ms) override;
    void PlayMspItem(const MspItem& item) override;
    void NavigateWebView(std::string_view address) override;
    // Window numbers that CRouteWindows::IsWindow rejects are ignored.
    void RouteLine(int window, std::string_view line) override;
    void TickerText(std::string_view text) override;

private:
    CChildView& m_view;
};

// The session and its window as the client-server connection sees them.
class CSessionSideChannel : public SideChannelHost {
public:
    explicit CSessionSideChannel(CChildView& view) : m_view(view) {}

    void ShowMessage(std::string_view text, bool screen) override;
    void MessageBox(std::string_view text, std::string_view caption) override;
    void PlaySound(const std::filesystem::path& file) override;
    void StopSounds() override;
    void PanelChanged(SidePanel panel) override;
    std::optional<std::string> AskText(std::string_view prompt, std::string_view initial) override;
    // nullopt when the view has no observer.
    std::optional<std::filesystem::path> AskSavePath(std::string_view name,
                                                     std::string_view extension) override;

private:
    CChildView& m_view;
};
