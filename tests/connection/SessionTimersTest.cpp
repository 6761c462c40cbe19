// The session's timers on the manual clock: events, the tic counter, AFK and the
// client-server countdown.

#include "connection/SessionTimers.h"
#include "common/RecordingUiHost.h"
#include "connection/Events.h"
#include "platform/PollEventLoop.h"
#include "platform/SoundPlayer.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One sendLine call with the manual loop's time in milliseconds. The defaulted == lets whole
// vectors of calls be compared.
struct Sent {
    std::string text;
    bool echo;
    bool raw;
    std::int64_t atMs;
    bool operator==(const Sent&) const = default;
};

// The fixture is also the UI host and the sound player. Its hooks record each send with the loop's
// time, report connection state from mudUp and clientUp, count client connects and record cursor
// blinks.
class TimersFixture : public ::testing::Test, public CRecordingUiHost, public SoundPlayer {
protected:
    TimersFixture() {
        SessionTimerHooks hooks;
        hooks.sendLine = [this](std::string_view text, bool echo, bool raw) {
            sent.push_back({std::string(text), echo, raw, loop.NowMs()});
            return static_cast<int>(text.size());
        };
        hooks.mudConnected = [this] { return mudUp; };
        hooks.clientConnected = [this] { return clientUp; };
        hooks.connectClient = [this] { ++clientConnects; };
        hooks.blinkCursor = [this](bool block) { blinks.push_back(block); };
        timers.SetHooks(std::move(hooks));
        timers.SetSoundPlayer(this);
    }

    void PlayFile(std::string_view path) override { played.emplace_back(path); }
    void Beep(int hz, int ms) override {
        beeps.push_back(std::to_string(hz) + "/" + std::to_string(ms));
    }
    void StopAll() override {}

    // The event starts with its full cycle left and uses its own name as the reaction, so
    // SecondsSent can find its sends by name. push_front puts it first, and the returned reference
    // stays valid because the list never moves its elements.
    EventRec& AddEvent(const std::string& name, const std::string& cycle, int repeat) {
        EventRec event;
        event.name = name;
        event.cycleSecs = cycle;
        event.timeLeft = CZezConfig::AsInt(cycle);
        event.repeat = repeat;
        event.reaction = name;
        config.events.push_front(event);
        return config.events.front();
    }

    // The seconds (since the start) at which each text was sent.
    std::vector<std::int64_t> SecondsSent(const std::string& text) const {
        std::vector<std::int64_t> seconds;
        for (const Sent& s : sent) {
            if (s.text == text) {
                seconds.push_back(s.atMs / CSessionTimers::ONE_SECOND_MS);
            }
        }
        return seconds;
    }

    CZezConfig config;
    CPollEventLoop loop{true};
    CSessionTimers timers{config, loop, *this};
    std::vector<Sent> sent;
    Lines played;
    Lines beeps;
    std::vector<bool> blinks;
    bool mudUp = true;
    bool clientUp = false;
    int clientConnects = 0;
};

TEST_F(TimersFixture, EventsFireOnTheirCycle) {
    struct Case {
        const char* cycle;
        int repeat;
        std::vector<std::int64_t> fires; // within the first 10 seconds
        const char* tracker;             // the tracker line afterwards
    };
    // A cycle of 3 that repeats fires at 3, 6 and 9 and has 2 left at second 10. Without repeat it
    // fires once and then shows timed out.
    const Case cases[] = {
        {"3", 1, {3, 6, 9}, "Event: e\tTime Left: 2"},
        {"3", 0, {3}, "Event: e(timed out)"},
        {"1", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "Event: e\tTime Left: 1"},
        // A zero cycle never fires: 0 becomes -1 on the first tick.
        {"0", 1, {}, "Event: e(timed out)"},
        {"abc", 1, {}, "Event: e(timed out)"},
        {"11", 1, {}, "Event: e\tTime Left: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle + std::string(c.repeat ? " repeat" : " once"));
        config.events.clear();
        sent.clear();
        // Each case gets its own manual loop and timers, so time starts at zero and no earlier
        // case's timers are running.
        CPollEventLoop fresh{true};
        CSessionTimers t{config, fresh, *this};
        SessionTimerHooks hooks;
        hooks.sendLine = [&](std::string_view text, bool echo, bool raw) {
            sent.push_back({std::string(text), echo, raw, fresh.NowMs()});
            return 0;
        };
        t.SetHooks(hooks);
        AddEvent("e", c.cycle, c.repeat);
        t.StartViewTimers();
        fresh.Advance(10 * CSessionTimers::ONE_SECOND_MS);
        EXPECT_EQ(SecondsSent("e"), c.fires);
        EXPECT_EQ(EventTrackerLines(config.events), Lines{c.tracker});
    }
}

TEST_F(TimersFixture, FiringSendsExpandedReactionAndPlaysSound) {
    struct Case {
        int echo;
        int playSound;
        const char* soundFile;
        int clientDebug;
        const char* expansion;
        std::vector<Sent> sent;
        Lines beeps;
        Lines played;
        Lines status;
    };
    // Echo 1 sends with echo and not raw, and echo 0 sends raw without echo. The text sent is the
    // expansion, not the stored reaction.
    const Case cases[] = {
        {1, 0, "", 0, "kill rat", {{"kill rat", true, false, 1000}}, {}, {}, {}},
        {0, 0, "", 0, "kill rat\n", {{"kill rat\n", false, true, 1000}}, {}, {}, {}},
        // An expansion that comes out empty sends nothing.
        {1, 0, "", 0, "", {}, {}, {}, {}},
        {0, 1, "", 0, "x", {{"x", false, true, 1000}}, {"37/37"}, {}, {}},
        {0, 1, "ding.wav", 0, "x", {{"x", false, true, 1000}}, {}, {"ding.wav"}, {}},
        {0,
         1,
         "ding.wav",
         1,
         "x",
         {{"x", false, true, 1000}},
         {},
         {"ding.wav"},
         {"VozEvuz: Playing event sound (e: ding.wav)..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expansion);
        config.events.clear();
        sent.clear();
        beeps.clear();
        played.clear();
        status.clear();
        config.ClientDebug = c.clientDebug;
        CPollEventLoop fresh{true};
        CSessionTimers t{config, fresh, *this};
        t.SetSoundPlayer(this);
        std::string expanded;
        SessionTimerHooks hooks;
        hooks.sendLine = [&](std::string_view text, bool echo, bool raw) {
            sent.push_back({std::string(text), echo, raw, fresh.NowMs()});
            return 0;
        };
        hooks.expandReaction = [&](std::string_view text) {
            expanded = text;
            return std::string(c.expansion);
        };
        t.SetHooks(hooks);
        EventRec& e = AddEvent("e", "1", 0);
        e.reaction = "reaction text";
        e.echo = c.echo;
        e.playSound = c.playSound;
        e.soundFile = c.soundFile;
        t.StartViewTimers();
        fresh.Advance(CSessionTimers::ONE_SECOND_MS);
        // The hook is given the event's stored reaction, not its name.
        EXPECT_EQ(expanded, "reaction text");
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(played, c.played);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(TimersFixture, EmptyReactionIsNotExpanded) {
    bool expanded = false;
    SessionTimerHooks hooks;
    hooks.expandReaction = [&](std::string_view) {
        expanded = true;
        return std::string("x");
    };
    timers.SetHooks(hooks);
    // An event whose reaction is empty fires without calling expandReaction.
    AddEvent("e", "1", 1).reaction.clear();
    timers.ProcessEvents();
    EXPECT_FALSE(expanded);
}

TEST_F(TimersFixture, TemporaryEventsGoAfterFiringWithoutDisturbingTheRest) {
    AddEvent("after", "2", 1);
    // The temporary event sits between two ordinary ones, and all three fall due at second 2.
    AddTemporaryEvent(config.events, "DelayedTriggerEvent", "delayed", 0, 2);
    AddEvent("before", "2", 1);
    timers.StartViewTimers();
    loop.Advance(2 * CSessionTimers::ONE_SECOND_MS);
    EXPECT_EQ(SecondsSent("before"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(SecondsSent("delayed"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(SecondsSent("after"), (std::vector<std::int64_t>{2}));
    // After firing, the temporary event is gone from the list. The ordinary ones keep their order
    // and start a new cycle.
    EXPECT_EQ(EventTrackerLines(config.events),
              (Lines{"Event: before\tTime Left: 2", "Event: after\tTime Left: 2"}));
    loop.Advance(4 * CSessionTimers::ONE_SECOND_MS);
    // A temporary event fires once only.
    EXPECT_EQ(SecondsSent("delayed").size(), 1u);
}

TEST_F(TimersFixture, AStepAskedForWhileOneRunsIsSkipped) {
    // A reaction that shows a message box turns the loop, and the second timer fires in
    // it: a nested step would count down again and free the temporary events the outer
    // step still walks.
    AddEvent("every", "1", 1);
    AddTemporaryEvent(config.events, "DelayedTriggerEvent", "second", 0, 1);
    AddTemporaryEvent(config.events, "DelayedTriggerEvent", "first", 0, 1);
    int nestings = 0;
    SessionTimerHooks hooks;
    // The send hook calls ProcessEvents again from inside a step, for the first three sends.
    hooks.sendLine = [&](std::string_view text, bool echo, bool raw) {
        sent.push_back({std::string(text), echo, raw, loop.NowMs()});
        if (nestings++ < 3) {
            timers.ProcessEvents();
        }
        return static_cast<int>(text.size());
    };
    timers.SetHooks(std::move(hooks));
    timers.ProcessEvents();
    Lines texts;
    for (const Sent& s : sent) {
        texts.push_back(s.text);
    }
    // Every nested call is skipped, so each event fires exactly once, in list order. The temporary
    // events were added last and so are first.
    EXPECT_EQ(texts, (Lines{"first", "second", "every"}));
    EXPECT_EQ(EventTrackerLines(config.events), Lines{"Event: every\tTime Left: 1"});
    // The next step runs as usual.
    timers.ProcessEvents();
    // The fourth send is the outer call's next step, firing "every" again with no nesting left.
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(TimersFixture, DisabledEventKeepsItsTimeAndResumes) {
    EventRec& e = AddEvent("e", "5", 0);
    timers.StartViewTimers();
    loop.Advance(2 * CSessionTimers::ONE_SECOND_MS);
    e.disabled = 1;
    loop.Advance(10 * CSessionTimers::ONE_SECOND_MS);
    EXPECT_EQ(EventTrackerLines(config.events), Lines{"Event: e(disabled)"});
    // While disabled, the event keeps the 3 seconds it had left after 2 of its 5.
    EXPECT_EQ(e.timeLeft, 3);
    e.disabled = 0;
    loop.Advance(3 * CSessionTimers::ONE_SECOND_MS);
    // Re-enabled at second 12, it fires when its remaining 3 seconds run out.
    EXPECT_EQ(SecondsSent("e"), (std::vector<std::int64_t>{15}));
}

TEST_F(TimersFixture, TicCounterCountsDownAndKeepsTheVariable) {
    config.TicSecs = "3";
    CTicCounter& tic = timers.Tic();
    Lines captions;
    tic.SetCaptionHook([&](const std::string& caption) { captions.push_back(caption); });
    EXPECT_EQ(tic.Caption(), "tick timer");
    tic.ResetTicCounter();
    loop.Advance(4 * CSessionTimers::ONE_SECOND_MS);
    // After the reset the caption shows 3, then counts 2 and 1, shows *TIC* at the third second,
    // and starts again from 2 at the fourth.
    EXPECT_EQ(captions, (Lines{"3", "2", "1", "*TIC*", "2"}));
    ASSERT_FALSE(config.vars.empty());
    EXPECT_EQ(config.vars.front().name, "tic");
    EXPECT_EQ(config.vars.front().type, UserVarRec::TYPE_NUMERIC);
    EXPECT_EQ(config.vars.front().numValue, 2);

    tic.StopTicCounter();
    EXPECT_EQ(tic.Caption(), "TicReset");
    // Stopping shows TicReset and removes the tic variable. Further time changes nothing.
    EXPECT_TRUE(config.vars.empty());
    loop.Advance(5 * CSessionTimers::ONE_SECOND_MS);
    EXPECT_EQ(tic.Caption(), "TicReset");

    // Starting again goes on from the count it had.
    tic.Start();
    loop.Advance(CSessionTimers::ONE_SECOND_MS);
    // The count was 2 when stopped, so one second later it reads 1.
    EXPECT_EQ(tic.Caption(), "1");
}

TEST_F(TimersFixture, TicVariableAtTheTicHoldsTheFullCount) {
    config.TicSecs = "2";
    UserVarRec other;
    other.name = "hp";
    config.vars.push_front(other);
    timers.Tic().ResetTicCounter();
    loop.Advance(2 * CSessionTimers::ONE_SECOND_MS);
    EXPECT_EQ(timers.Tic().Caption(), "*TIC*");
    EXPECT_EQ(config.vars.front().name, "tic");
    // At the tic the caption shows *TIC*, but the variable holds the full count of 2. It is put
    // ahead of the existing variable, which stays.
    EXPECT_EQ(config.vars.front().numValue, 2);
    EXPECT_EQ(config.vars.size(), 2u);
}

TEST_F(TimersFixture, TicCountWrapsInsteadOfOverflowing) {
    config.TicSecs = "-2147483648";
    timers.Tic().ResetTicCounter();
    loop.Advance(CSessionTimers::ONE_SECOND_MS);
    // Counting down one second from INT_MIN wraps to INT_MAX.
    EXPECT_EQ(timers.Tic().TicCount(), INT_MAX);
}

TEST_F(TimersFixture, AfkTextGoesOutOnceAfterTheIdleMinutes) {
    struct Case {
        int autoAfk;
        const char* afkTime;
        const char* text;
        std::vector<std::int64_t> minutes; // when it was sent within 25 minutes
    };
    // With auto-AFK on and 10 minutes set, the text goes out once, in minute 10. Turning it off,
    // or an empty time, an empty text or a time of 0, sends nothing.
    const Case cases[] = {
        {1, "10", "away\n", {10}}, {0, "10", "away\n", {}}, {1, "", "away\n", {}},
        {1, "10", "", {}},         {1, "0", "away\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afkTime);
        sent.clear();
        config.AutoAfk = c.autoAfk;
        config.AfkTime = c.afkTime;
        config.afkText = c.text;
        CPollEventLoop fresh{true};
        CSessionTimers t{config, fresh, *this};
        std::vector<std::int64_t> minutes;
        SessionTimerHooks hooks;
        hooks.sendLine = [&](std::string_view text, bool echo, bool raw) {
            EXPECT_EQ(text, c.text);
            EXPECT_FALSE(echo);
            EXPECT_TRUE(raw);
            // Each send is recorded as the whole AFK period count at which it happened.
            minutes.push_back(fresh.NowMs() / CAfkCounter::PERIOD_MS);
            return 0;
        };
        t.SetHooks(hooks);
        t.StartViewTimers();
        fresh.Advance(25 * CAfkCounter::PERIOD_MS);
        EXPECT_EQ(minutes, c.minutes);
    }
}

TEST_F(TimersFixture, AKeyStartsTheAfkCountAgain) {
    config.AutoAfk = 1;
    config.AfkTime = "2";
    config.afkText = "away\n";
    timers.StartViewTimers();
    loop.Advance(3 * CAfkCounter::PERIOD_MS);
    // With 2 idle minutes the text went out at minute 2. The count then holds the SENT mark, so it
    // is not sent again.
    EXPECT_EQ(timers.Afk().IdleMinutes(), CAfkCounter::SENT);
    // A key restarts the idle count. The text goes out again only after 2 more periods, not after
    // 1.
    timers.Afk().ResetIdle();
    loop.Advance(1 * CAfkCounter::PERIOD_MS);
    EXPECT_EQ(SecondsSent("away\n").size(), 1u);
    loop.Advance(1 * CAfkCounter::PERIOD_MS);
    EXPECT_EQ(SecondsSent("away\n").size(), 2u);
}

TEST_F(TimersFixture, ClientCountdownReportsEachSecondThenConnects) {
    timers.StartClientCountdown(3);
    loop.Advance(5 * CSessionTimers::ONE_SECOND_MS);
    // The countdown reports each remaining second, then attempts the connect, calls connectClient
    // once and stops its timer.
    EXPECT_EQ(status, (Lines{"DezUzivoz: Client connect in 3 seconds...",
                             "DezUzivoz: Client connect in 2 seconds...",
                             "DezUzivoz: Client connect in 1 seconds...",
                             "DezUzivoz: Attempting client autoconnect..."}));
    EXPECT_EQ(clientConnects, 1);
    EXPECT_FALSE(loop.TimerRunning(CSessionTimers::CLIENT_COUNTDOWN_TIMER));

    timers.StartClientCountdown(1000);
    // A request above the limit is cut to CLIENT_COUNTDOWN_MAX_SECONDS.
    EXPECT_EQ(timers.ClientConnectCountdown(), CSessionTimers::CLIENT_COUNTDOWN_MAX_SECONDS);
}

TEST_F(TimersFixture, ViewTimersUseTheirPeriodsAndCountConnectedSeconds) {
    config.CursorTime = "0"; // no pause between ticks is ever asked for
    config.CursorBlock = 1;
    config.MudSecs = INT_MAX;
    config.CliSecs = 5;
    timers.StartViewTimers();
    // These five timers start with the view, while the tic timer waits for the tic counter to be
    // reset.
    for (const int id : {56, 57, 59, 61, 62}) {
        EXPECT_TRUE(loop.TimerRunning(id)) << id;
    }
    EXPECT_FALSE(loop.TimerRunning(CSessionTimers::TIC_TIMER));
    loop.Advance(CSessionTimers::ONE_SECOND_MS);
    // With a cursor time of 0 the blink timer runs at MIN_PERIOD_MS, giving one blink per period
    // in a second while the MUD is connected.
    EXPECT_EQ(blinks.size(),
              std::size_t{CSessionTimers::ONE_SECOND_MS / CSessionTimers::MIN_PERIOD_MS});
    // Each connected second adds one to MudSecs, so INT_MAX wraps to INT_MIN. CliSecs stays
    // unchanged while the client is down.
    EXPECT_EQ(config.MudSecs, INT_MIN);
    EXPECT_EQ(config.CliSecs, 5);

    mudUp = false;
    clientUp = true;
    blinks.clear();
    loop.Advance(CSessionTimers::ONE_SECOND_MS);
    // With the MUD down the cursor does not blink, and the connected client's second is added to
    // CliSecs.
    EXPECT_TRUE(blinks.empty());
    EXPECT_EQ(config.CliSecs, 6);

    timers.StopAll();
    // StopAll stops all seven timers, including the two StartViewTimers did not start.
    for (const int id : {56, 57, 58, 59, 60, 61, 62}) {
        EXPECT_FALSE(loop.TimerRunning(id)) << id;
    }
}

TEST(EventTracker, OneLinePerEventInListOrder) {
    std::list<EventRec> events(3);
    auto it = events.begin();
    it->name = "a";
    it->timeLeft = 12;
    (++it)->name = "b";
    it->timeLeft = -1;
    (++it)->name = "c";
    it->disabled = 1;
    it->timeLeft = -1;
    // A positive time is shown as is, -1 as timed out, and a disabled event as disabled whatever
    // its time.
    EXPECT_EQ(EventTrackerLines(events),
              (Lines{"Event: a\tTime Left: 12", "Event: b(timed out)", "Event: c(disabled)"}));
}

} // namespace
