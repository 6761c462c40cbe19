// The session view's timers, session log, input line and GMCP variables, and how they
// reach the rest of the session.

#include "connection/ChildView.h"

#include "input/GmcpVariables.h"
#include "platform/SoundPlayer.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"
#include "sidechannel/SideChannel.h"

// Connects the screen's GMCP handler, the log, the timers, sound playback, the input line and the
// multi-line sender to this view through lambdas that capture this, so the view must outlive all
// of them.
void CChildView::WireSessionParts() {
    m_screen.SetGmcpHandler([this](std::string_view body) {
        // The map is parsed again from m_config.modern.GmcpMap for every message, so an edited map
        // applies to the next one. Refusals are reported only while ClientDebug is nonzero.
        const GmcpApplyResult result =
            ApplyGmcpMessage(body, ParseGmcpMap(m_config.modern.GmcpMap), m_config.vars);
        if (!result.refused.empty() && m_config.ClientDebug != 0) {
            m_ui.StatusLine("GMCP: message refused: " + result.refused + ".");
        }
    });
    m_log.SetInstallDirSource([this] { return m_config.InstallDir(); });

    SessionTimerHooks timerHooks;
    timerHooks.sendLine = [this](std::string_view text, bool echo, bool raw) {
        return SendLine(text, echo, raw);
    };
    timerHooks.expandReaction = [this](std::string_view text) { return ExpandForEvent(text); };
    timerHooks.mudConnected = [this] { return m_connected; };
    timerHooks.connectClient = [this] { StartClientConnection(); };
    // The shape is the screen's to choose from the same settings.
    timerHooks.blinkCursor = [this](bool /*block*/) { m_screen.BlinkCursor(); };
    // These two hooks dereference m_pSide on every call, so it must be non-null whenever the
    // timers run them.
    timerHooks.clientConnected = [this] { return m_pSide->IsClientConnected(); };
    timerHooks.ping = [this] { m_pSide->SendPing(); };
    timerHooks.soundCheck = [this] { m_soundPlayback.CheckSoundProcess(); };
    m_timers.SetHooks(std::move(timerHooks));

    SoundPlaybackHooks soundHooks;
    soundHooks.status = [this](std::string_view text) { ShowMessage(text, false); };
    soundHooks.askStop = [this](std::string_view text, std::string_view caption) {
        return m_ui.Confirm(text, caption) ? StopWarningAnswer::Ok : StopWarningAnswer::Cancel;
    };
    m_soundPlayback.SetHooks(std::move(soundHooks));
    // Started only after both the timer and sound hooks are installed, so the first tick finds
    // them in place.
    m_timers.StartViewTimers();
    // Not connected yet: the cursor stands still until the connection is up.
    m_screen.SteadyCursor();

    InputLineHooks inputHooks;
    inputHooks.sendInputText = [this](std::string_view text, bool addToHistory, bool echo) {
        SubmitToPipeline(text, addToHistory, echo);
    };
    inputHooks.sendLine = [this](std::string_view text, bool echo, bool raw) {
        return SendLine(text, echo, raw);
    };
    inputHooks.resetIdle = [this] { m_timers.Afk().ResetIdle(); };
    // With no sound player the beep is silently dropped.
    inputHooks.beep = [this](int hz, int ms) {
        if (m_sound != nullptr) {
            m_sound->Beep(hz, ms);
        }
    };
    inputHooks.scroll = [this](ScreenScroll how) { m_screen.Scroll(how); };
    inputHooks.status = [this](std::string_view text) { ShowMessage(text, false); };
    m_inputLine.SetHooks(std::move(inputHooks));

    // Multi-line sending uses the same SendLine and resets the idle counter the same way typed
    // input does.
    m_multiLineSend.SetSendLine(
        [this](std::string_view text, bool echo, bool raw) { return SendLine(text, echo, raw); });
    m_multiLineSend.SetResetIdle([this] { m_timers.Afk().ResetIdle(); });
}

// m_echoOn and the input line's password mode are switched together by this pair, so they stay in
// step.
void CChildView::EnterPasswordMode() {
    m_echoOn = false;
    m_inputLine.EnterPasswordMode();
}

void CChildView::LeavePasswordMode() {
    m_echoOn = true;
    m_inputLine.LeavePasswordMode();
}

// Ignored when not connected or when the index is past the configured buttons. The action is
// echoed and not added to history.
void CChildView::RunCustomButton(std::size_t index) {
    if (m_connected && index < m_config.cbuts.size()) {
        SubmitToPipeline(m_config.cbuts[index].action, false, true);
    }
}

// The single path into SendInputText, shared by the input line hooks and the custom buttons.
void CChildView::SubmitToPipeline(std::string_view text, bool addToHistory, bool echo) {
    SendInputText(text, addToHistory, echo);
}

// Turns the out-parameter form of ExpandReaction into a returned string, the form the timer hooks
// expect.
std::string CChildView::ExpandForEvent(std::string_view text) {
    std::string out;
    ExpandReaction(text, out);
    return out;
}
