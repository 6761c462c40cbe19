/*
 * Three adapters turn host calls from the input pipeline, the automation and the side channel into
 * calls on one CChildView, mostly on its parts: the log, the timers' tic counter, the automation,
 * the side channel and the route windows. The optional parts are the sound player, the observer
 * and the ticker sink; each is checked first, and a call that finds it missing is dropped without
 * a message.
 */
#include "connection/SessionAdapters.h"

#include "automation/Automation.h"
#include "automation/RouteWindows.h"
#include "connection/ChildView.h"
#include "connection/Events.h"
#include "connection/SessionObserver.h"
#include "platform/SoundPlayer.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"
#include "sidechannel/SideChannel.h"

namespace {

// The name under which a delayed reaction is added to the view's event list.
constexpr const char* DELAYED_TRIGGER_EVENT = "DelayedTriggerEvent";

} // namespace

int CSessionInput::SendLine(std::string_view text, bool echo, bool raw) {
    return m_view.SendLine(text, echo, raw);
}
void CSessionInput::ShowMessage(std::string_view text, bool screen) {
    m_view.ShowMessage(text, screen);
}
bool CSessionInput::IsConnected() const {
    return m_view.IsConnected();
}
void CSessionInput::AutoConnect() {
    m_view.AutoConnect();
}
void CSessionInput::AddToHistory(std::string_view text) {
    m_view.InputLine().AddToHistory(text);
}
// The argument goes to the log unparsed; append chooses appendlog over beginlog, and a blank
// argument makes a generated name.
void CSessionInput::ScriptLog(std::string_view argument, bool append) {
    if (append) {
        m_view.Log().ScriptAppendLog(argument);
    } else {
        m_view.Log().ScriptBeginLog(argument);
    }
}
// For a name that came from server text; the log itself checks it and places it in the install
// directory.
void CSessionInput::ScriptLogInInstallDir(std::string_view fileName, bool append) {
    m_view.Log().ScriptOpenInInstallDir(fileName, append);
}
void CSessionInput::ScriptEndLog() {
    m_view.Log().ScriptEndLog();
}
void CSessionInput::NavigateWebView(std::string_view address) {
    m_view.ShowInWebView(address);
}
// These three reach the tic counter owned by the view's timers.
void CSessionInput::ResetTicCounter() {
    m_view.Timers().Tic().ResetTicCounter();
}
void CSessionInput::StopTicCounter() {
    m_view.Timers().Tic().StopTicCounter();
}
void CSessionInput::StartTicTimer() {
    m_view.Timers().Tic().Start();
}
void CSessionInput::SetTriggersOff(bool off) {
    m_view.Automation().SetTriggersOff(off);
}
void CSessionInput::ConnectClient() {
    m_view.Side().ConnectClient();
}
void CSessionInput::DisconnectClient() {
    m_view.Side().DisconnectClient();
}
bool CSessionInput::IsClientConnected() const {
    return m_view.Side().IsClientConnected();
}

int CSessionAutomation::SendLine(std::string_view text, bool echo, bool raw) {
    return m_view.SendLine(text, echo, raw);
}
// The view fills an out string, which is returned by value.
std::string CSessionAutomation::ExpandReaction(std::string_view text) {
    std::string out;
    m_view.ExpandReaction(text, out);
    return out;
}
void CSessionAutomation::ShowMessage(std::string_view text, bool screen) {
    m_view.ShowMessage(text, screen);
}
void CSessionAutomation::EchoCodeChanged(unsigned echo) {
    m_view.OnEchoCode(echo);
}
void CSessionAutomation::LineCompleted(const ScreenRecord& record) {
    m_view.OnLineCompleted(record);
}
// The reaction is added as a temporary event to the view's config, with echo stored as 1 or 0 and
// the given seconds.
void CSessionAutomation::AddDelayedReaction(std::string_view text, bool echo, int seconds) {
    AddTemporaryEvent(m_view.m_config.events, DELAYED_TRIGGER_EVENT, std::string(text),
                      echo ? 1 : 0, seconds);
}
// Without a sound player, sounds and beeps are dropped.
void CSessionAutomation::PlaySound(std::string_view file) {
    if (m_view.m_sound != nullptr) {
        m_view.m_sound->PlayFile(file);
    }
}
void CSessionAutomation::Beep(int hz, int ms) {
    if (m_view.m_sound != nullptr) {
        m_view.m_sound->Beep(hz, ms);
    }
}
void CSessionAutomation::PlayMspItem(const MspItem& item) {
    m_view.SoundPlayback().PlayMspItem(item);
}
void CSessionAutomation::NavigateWebView(std::string_view address) {
    m_view.ShowInWebView(address);
}
// A window number that CRouteWindows rejects reaches neither the route windows nor the observer;
// an accepted line is written before the observer hears of it.
void CSessionAutomation::RouteLine(int window, std::string_view line) {
    if (!CRouteWindows::IsWindow(window)) {
        return;
    }
    m_view.Routes().WriteLine(window, line);
    if (m_view.m_observer != nullptr) {
        m_view.m_observer->OnRouteLine(window, line);
    }
}
// An empty sink drops the text.
void CSessionAutomation::TickerText(std::string_view text) {
    if (m_view.m_tickerSink) {
        m_view.m_tickerSink(text);
    }
}

void CSessionSideChannel::ShowMessage(std::string_view text, bool screen) {
    m_view.ShowMessage(text, screen);
}
void CSessionSideChannel::MessageBox(std::string_view text, std::string_view caption) {
    m_view.m_ui.MessageBox(text, caption);
}
// The path is handed over as a string.
void CSessionSideChannel::PlaySound(const std::filesystem::path& file) {
    if (m_view.m_sound != nullptr) {
        m_view.m_sound->PlayFile(file.string());
    }
}
void CSessionSideChannel::StopSounds() {
    m_view.SoundPlayback().StopSound(false);
}
void CSessionSideChannel::PanelChanged(SidePanel panel) {
    if (m_view.m_observer != nullptr) {
        m_view.m_observer->OnSidePanelChanged(panel);
    }
}
// The UI's answer is returned unchanged.
std::optional<std::string> CSessionSideChannel::AskText(std::string_view prompt,
                                                        std::string_view initial) {
    return m_view.m_ui.AskText(prompt, initial);
}
std::optional<std::filesystem::path> CSessionSideChannel::AskSavePath(std::string_view name,
                                                                      std::string_view extension) {
    // With no observer there is no dialog, and the answer is nullopt, the same as Cancel.
    if (m_view.m_observer == nullptr) {
        return std::nullopt;
    }
    return m_view.m_observer->AskSavePath(name, extension);
}
