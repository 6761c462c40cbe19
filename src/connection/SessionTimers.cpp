/*
 * Runs the session view's periodic work on the EventLoop. Each timer is started with a callback
 * that passes its id to OnTimer, which hands the tick to a hook, to the tic counter or to a
 * handler here. The per-second tick counts connected time and runs the event step, and the AFK
 * tick sends the counter's text. The countdown tick counts down, stops itself and connects the
 * client. The destructor stops every id listed in StopAll.
 */
#include "connection/SessionTimers.h"

#include "common/WrapInt.h"
#include "platform/EventLoop.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <algorithm>
#include <array>

CSessionTimers::CSessionTimers(CZezConfig& config, EventLoop& loop, UiHost& ui)
    : m_config(config), m_loop(loop), m_ui(ui), m_tic(config, loop), m_afk(config) {}

CSessionTimers::~CSessionTimers() {
    StopAll();
}

// Reads the settings text through CZezConfig::AsInt and floors it at MIN_PERIOD_MS: 250 stays 250,
// and 5 becomes 10.
int CSessionTimers::PeriodMs(const std::string& text) {
    return std::max(CZezConfig::AsInt(text), MIN_PERIOD_MS);
}

// The callback captures this and the id, and OnTimer uses the id to choose the work.
void CSessionTimers::Start(int id, int periodMs) {
    m_loop.StartTimer(id, periodMs, [this, id] { OnTimer(id); });
}

void CSessionTimers::StartViewTimers() {
    RestartSettingTimers();
    Start(SECONDS_TIMER, ONE_SECOND_MS);
    Start(AFK_TIMER, CAfkCounter::PERIOD_MS);
}

void CSessionTimers::RestartSettingTimers() {
    Start(SOUND_CHECK_TIMER, PeriodMs(m_config.SoundCheckTime));
    Start(PING_TIMER, PeriodMs(m_config.PingTime));
    Start(CURSOR_TIMER, PeriodMs(m_config.CursorTime));
}

// Includes the countdown and tic timers, which are started outside StartViewTimers.
void CSessionTimers::StopAll() {
    static constexpr std::array ids = {SOUND_CHECK_TIMER, PING_TIMER, CLIENT_COUNTDOWN_TIMER,
                                       CURSOR_TIMER,      TIC_TIMER,  SECONDS_TIMER,
                                       AFK_TIMER};
    for (const int id : ids) {
        m_loop.StopTimer(id);
    }
}

// Clamped to 1 through 60, so 0 gives 1 and 90 gives 60; the first status line shows before any
// tick.
void CSessionTimers::StartClientCountdown(int seconds) {
    m_clientConnectCountdown = std::clamp(seconds, 1, CLIENT_COUNTDOWN_MAX_SECONDS);
    Start(CLIENT_COUNTDOWN_TIMER, ONE_SECOND_MS);
    Status("DezUzivoz: Client connect in " + std::to_string(m_clientConnectCountdown) +
           " seconds...");
}

void CSessionTimers::OnTimer(int id) {
    switch (id) {
    case SOUND_CHECK_TIMER:
        if (m_hooks.soundCheck) {
            m_hooks.soundCheck();
        }
        break;
    case PING_TIMER:
        if (m_hooks.ping) {
            m_hooks.ping();
        }
        break;
    case CLIENT_COUNTDOWN_TIMER:
        OnClientCountdown();
        break;
    case CURSOR_TIMER:
        OnCursorBlink();
        break;
    case TIC_TIMER:
        m_tic.OnTic();
        break;
    case SECONDS_TIMER:
        OnSecond();
        break;
    case AFK_TIMER:
        OnAfkMinute();
        break;
    default:
        break;
    }
}

// Example: a countdown of 3 shows 2, then 1, then reaches 0, which stops the timer before the
// connect hook runs.
void CSessionTimers::OnClientCountdown() {
    m_clientConnectCountdown = WrapAdd(m_clientConnectCountdown, -1);
    if (m_clientConnectCountdown > 0) {
        Status("DezUzivoz: Client connect in " + std::to_string(m_clientConnectCountdown) +
               " seconds...");
        return;
    }
    m_loop.StopTimer(CLIENT_COUNTDOWN_TIMER);
    Status("DezUzivoz: Attempting client autoconnect...");
    if (m_hooks.connectClient) {
        m_hooks.connectClient();
    }
}

void CSessionTimers::OnCursorBlink() {
    // Needs the connection hook, a true answer from it and the blink hook; CursorBlock wins over
    // CursorLine, and with neither set nothing happens.
    if (!m_hooks.mudConnected || !m_hooks.mudConnected() || !m_hooks.blinkCursor) {
        return;
    }
    if (m_config.CursorBlock) {
        m_hooks.blinkCursor(true);
    } else if (m_config.CursorLine) {
        m_hooks.blinkCursor(false);
    }
}

// Each counter rises only while its hook reports connected, but the event step runs every second.
void CSessionTimers::OnSecond() {
    if (m_hooks.mudConnected && m_hooks.mudConnected()) {
        m_config.MudSecs = WrapAdd(m_config.MudSecs, 1);
    }
    if (m_hooks.clientConnected && m_hooks.clientConnected()) {
        m_config.CliSecs = WrapAdd(m_config.CliSecs, 1);
    }
    ProcessEvents();
}

void CSessionTimers::ProcessEvents() {
    if (m_inEventStep) {
        return;
    }
    m_inEventStep = true;
    if (!m_config.events.empty()) {
        // Built fresh on each step from the current hooks, so a hook set later takes effect;
        // m_sound may be null.
        EventActions actions;
        actions.expandReaction = m_hooks.expandReaction;
        actions.sendLine = m_hooks.sendLine;
        actions.status = [this](std::string_view text) { Status(text); };
        actions.sound = m_sound;
        actions.clientDebug = m_config.ClientDebug != 0;
        ::ProcessEvents(m_config.events, actions);
    }
    // Also with no events left: a tracker still listing the last one deleted empties.
    if (m_hooks.eventsProcessed) {
        m_hooks.eventsProcessed();
    }
    m_inEventStep = false;
}

void CSessionTimers::OnAfkMinute() {
    // Sent with echo off and raw on, and only when the counter returns text and a send hook is
    // set.
    if (const std::optional<std::string> text = m_afk.OnMinute(); text && m_hooks.sendLine) {
        m_hooks.sendLine(*text, false, true);
    }
}

void CSessionTimers::Status(std::string_view text) {
    m_ui.StatusLine(text);
}
