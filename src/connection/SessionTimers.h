#pragma once

#include "connection/Afk.h"
#include "connection/Events.h"
#include "connection/TicCounter.h"

#include <functional>
#include <string>
#include <string_view>

class CZezConfig;
class EventLoop;
class SoundPlayer;
class UiHost;

// What the session's periodic work calls out to. Every hook may be left unset: the tick
// then does nothing for it (reactions are sent unexpanded).
struct SessionTimerHooks {
    std::function<int(std::string_view text, bool echo, bool raw)> sendLine;
    std::function<std::string(std::string_view reaction)> expandReaction;
    std::function<bool()> mudConnected;
    std::function<bool()> clientConnected;
    // The client-server connect at the end of the countdown.
    std::function<void()> connectClient;
    // Owners of the other ticks: the external sound player check, the side-channel ping
    // and the cursor blink (block: the block cursor, else the line cursor).
    std::function<void()> soundCheck;
    std::function<void()> ping;
    std::function<void(bool block)> blinkCursor;
    // After every event step, so that an open event tracker can rebuild its list.
    std::function<void()> eventsProcessed;
};

// The timers of the session view and what each tick does.
class CSessionTimers {
public:
    static constexpr int SOUND_CHECK_TIMER = 56;
    static constexpr int PING_TIMER = 57;
    static constexpr int CLIENT_COUNTDOWN_TIMER = 58;
    static constexpr int CURSOR_TIMER = 59;
    static constexpr int TIC_TIMER = CTicCounter::TIMER_ID;
    static constexpr int SECONDS_TIMER = 61;
    static constexpr int AFK_TIMER = CAfkCounter::TIMER_ID;
    static constexpr int ONE_SECOND_MS = 1000;
    // The shortest period a settings text can ask for; shorter ones (0, negative,
    // non-numbers) would tick without pause.
    static constexpr int MIN_PERIOD_MS = 10;
    // The countdown to the client-server connect is at most this long.
    static constexpr int CLIENT_COUNTDOWN_MAX_SECONDS = 60;

    CSessionTimers(CZezConfig& config, EventLoop& loop, UiHost& ui);
    ~CSessionTimers();

    CSessionTimers(const CSessionTimers&) = delete;
    CSessionTimers& operator=(const CSessionTimers&) = delete;

    void SetHooks(SessionTimerHooks hooks) { m_hooks = std::move(hooks); }
    // The event tracker's hook alone, for the window that shows it.
    void SetEventsProcessedHook(std::function<void()> hook) {
        m_hooks.eventsProcessed = std::move(hook);
    }
    void SetSoundPlayer(SoundPlayer* sound) { m_sound = sound; }

    // Starts the timers that run for the view's whole life (56, 57, 59, 61, 62).
    void StartViewTimers();
    // Settings applied: 56, 57 and 59 start again with their new periods.
    void RestartSettingTimers();
    // Stops every timer of the view.
    void StopAll();

    // Arms the client-server connect countdown: min(seconds, 60) one-second ticks.
    void StartClientCountdown(int seconds);

    // The dispatch by timer id; other ids are ignored.
    void OnTimer(int id);
    // The per-second event step. A step asked for while one runs (a reaction's message box
    // turns the loop, and the timer fires again) is skipped.
    void ProcessEvents();

    CTicCounter& Tic() { return m_tic; }
    CAfkCounter& Afk() { return m_afk; }
    int ClientConnectCountdown() const { return m_clientConnectCountdown; }

private:
    // A period given as a settings text, in milliseconds.
    static int PeriodMs(const std::string& text);
    void Start(int id, int periodMs);
    void OnClientCountdown();
    void OnCursorBlink();
    void OnSecond();
    void OnAfkMinute();
    void Status(std::string_view text);

    CZezConfig& m_config;
    EventLoop& m_loop;
    UiHost& m_ui;
    SoundPlayer* m_sound = nullptr;
    SessionTimerHooks m_hooks;
    CTicCounter m_tic;
    CAfkCounter m_afk;
    int m_clientConnectCountdown = 0;
    // An event step is under way: the list and its entries are in use.
    bool m_inEventStep = false;
};
