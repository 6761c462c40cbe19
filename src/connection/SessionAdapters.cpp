#include "connection/SessionAdapters.h"

#include "connection/ChildView.h"
#include "profile/ZezConfig.h"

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
void CSessionInput::ScriptLog(std::string_view argument, bool append) {
    if (append) {
        m_view.Log().ScriptAppendLog(argument);
    } else {
        m_view.Log().ScriptBeginLog(argument);
    }
}
void CSessionInput::ScriptEndLog() {
    m_view.Log().ScriptEndLog();
}
void CSessionInput::NavigateWebView(std::string_view address) {
    m_view.ShowInWebView(address);
}
void CSessionInput::ResetTicCounter() {
    m_view.Timers().Tic().ResetTicCounter();
}
void CSessionInput::StopTicCounter() {
    m_view.Timers().Tic().StopTicCounter();
}
void CSessionInput::StartTicTimer() {
    m_view.Timers().Tic().Start();
}

int CSessionAutomation::SendLine(std::string_view text, bool echo, bool raw) {
    return m_view.SendLine(text, echo, raw);
}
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
void CSessionAutomation::NavigateWebView(std::string_view address) {
    m_view.ShowInWebView(address);
}
