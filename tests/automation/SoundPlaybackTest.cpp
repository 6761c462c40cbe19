/*
 * Checks sound playback against a fake player that records each call as a short line, together
 * with a real config, an in-memory settings store, and hooks that collect status text and answer
 * the stop warning. Each fixture test gets a fresh temporary install directory, and file names
 * resolve under its binary folder, which Cache fills with stub files so MSP tags find them
 * locally. Direct requests go through PlaySoundFile and MSP tags through ParseMspTag and
 * PlayMspItem. StopSound and CheckSoundProcess end and watch the external player, whose running
 * state the fake reports and tests flip by hand.
 */
#include "automation/SoundPlayback.h"
#include "automation/Msp.h"

#include "platform/MemorySettingsStore.h"
#include "platform/SoundPlayer.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Records what playback asked of the sound player, one line per call.
class CFakePlayer : public SoundPlayer {
public:
    // Only the file name is recorded, so expectations do not depend on the temporary directory.
    void PlayFile(std::string_view path) override { calls.push_back("wave " + Name(path)); }
    void Beep(int /*hz*/, int /*ms*/) override { calls.emplace_back("beep"); }
    void StopAll() override {
        running = false;
        calls.emplace_back("stop all");
    }
    // A "player-" prefix marks a minimized start. The fake counts as running only when startResult
    // is PLAYER_STARTED, so error codes can be tested without a live player.
    int StartPlayer(std::string_view path, bool minimized) override {
        calls.push_back((minimized ? "player- " : "player ") + Name(path));
        running = startResult == PLAYER_STARTED;
        return startResult;
    }
    bool PlayerRunning() const override { return running; }
    void StopWaves() override { calls.emplace_back("stop waves"); }

    static std::string Name(std::string_view path) {
        return std::filesystem::path(path).filename().string();
    }

    std::vector<std::string> calls;
    bool running = false;
    int startResult = PLAYER_STARTED;
};

class SoundPlayback : public ::testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer. The profile
    // is set to that directory and every sound kind is switched on, so each test turns off only
    // what it checks.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dez-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_install = pattern;
        m_config.SetProfile(m_install, "Ayla");
        m_config.MSPActive = 1;
        m_config.NoWav = m_config.NoMidi = m_config.NoMp3 = m_config.NoMod = 0;
        m_playback.SetSoundPlayer(&m_player);
        SoundPlaybackHooks hooks;
        hooks.status = [this](std::string_view text) { m_status.emplace_back(text); };
        // Records caption and text, then returns m_answer, so a test picks the user's choice
        // before calling StopSound.
        hooks.askStop = [this](std::string_view text, std::string_view caption) {
            m_asked.push_back(std::string(caption) + ": " + std::string(text));
            return m_answer;
        };
        m_playback.SetHooks(std::move(hooks));
        m_playback.SetSettingsStore(&m_store);
    }
    void TearDown() override { std::filesystem::remove_all(m_install); }

    // Writes a stub file under binary so playback finds it already cached; parent folders are
    // created for names such as weather/wind.wav.
    void Cache(const std::string& relative) const {
        const std::filesystem::path path = m_install / "binary" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "RIFF";
    }
    // Parses one MSP tag line, flags the test if it does not parse, and returns what PlayMspItem
    // reports.
    bool Msp(const std::string& line) {
        const auto item = ParseMspTag(line);
        EXPECT_TRUE(item) << line;
        return m_playback.PlayMspItem(*item);
    }
    std::string LastStatus() const { return m_status.empty() ? "" : m_status.back(); }

    std::filesystem::path m_install;
    CZezConfig m_config;
    CFakePlayer m_player;
    CMemorySettingsStore m_store;
    CSoundPlayback m_playback{m_config};
    std::vector<std::string> m_status;
    std::vector<std::string> m_asked;
    StopWarningAnswer m_answer = StopWarningAnswer::Ok;
};

// Only the last extension, compared without regard to case, picks the kind. A name that is only an
// extension, an extra trailing extension, a longer suffix, a bare "wav" or empty text all give
// None.
TEST(SoundKind, TheNamesOwnExtensionDecides) {
    using Kind = CSoundPlayback::Kind;
    const struct {
        const char* path;
        Kind kind;
    } cases[] = {
        {"rain.wav", Kind::Wave}, {"sound.WAV", Kind::Wave}, {"/a/b/theme.mid", Kind::Midi},
        {"song.Mp3", Kind::Mp3},  {"tune.mod", Kind::Mod},   {"notes.txt", Kind::None},
        {".wav", Kind::None},     {"x.wav.sh", Kind::None},  {"rain.wavx", Kind::None},
        {"wav", Kind::None},      {"", Kind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSoundPlayback::KindOf(c.path), c.kind) << c.path;
    }
}

TEST_F(SoundPlayback, NoSettingsRefuseTheirKindOnly) {
    struct Case {
        // A pointer to member picks which No setting a case switches on, and the loop turns it off
        // again so cases do not affect each other.
        int CZezConfig::*setting;
        const char* file;
        const char* expected; // the player call, or the refusal
    };
    const Case cases[] = {
        {&CZezConfig::NoWav, "a.wav", "DezUzivoz: NoWav: Not playing "},
        {&CZezConfig::NoMidi, "a.mid", "DezUzivoz: NoMidi: Not playing "},
        {&CZezConfig::NoMp3, "a.mp3", "DezUzivoz: NoMp3: Not playing "},
        {&CZezConfig::NoMod, "a.mod", "DezUzivoz: NoMod: Not playing "},
        {&CZezConfig::NoWav, "a.mp3", "player a.mp3"},
        {&CZezConfig::NoMp3, "a.wav", "wave a.wav"},
    };
    for (const Case& c : cases) {
        m_player.calls.clear();
        m_status.clear();
        m_config.*c.setting = 1;
        m_playback.PlaySoundFile(c.file, false);
        m_config.*c.setting = 0;
        const std::string expected = c.expected;
        // A refusal makes no player call and names the full path under binary. Otherwise exactly
        // one call is made and the status reports playing that same path. The last two cases show
        // that a No setting leaves other kinds alone: with NoWav an mp3 still starts the player,
        // and with NoMp3 a wave still plays.
        if (expected.starts_with("DezUzivoz")) {
            EXPECT_TRUE(m_player.calls.empty()) << c.file;
            EXPECT_EQ(LastStatus(), expected + (m_install / "binary" / c.file).string());
        } else {
            ASSERT_EQ(m_player.calls.size(), 1U) << c.file;
            EXPECT_EQ(m_player.calls[0], expected);
            EXPECT_EQ(LastStatus(),
                      "DezUzivoz: Playing " + (m_install / "binary" / c.file).string());
        }
    }
}

// Relative names resolve under install/binary, and a name already starting with binary is not
// doubled. A name climbing out with .. is refused before it is resolved, while a non-sound name is
// refused after it is resolved. The working directory must not change along the way.
TEST_F(SoundPlayback, PathsStayUnderTheInstallDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    m_playback.PlaySoundFile("sub/rain.wav", false);
    m_playback.PlaySoundFile("binary/b.wav", true);
    m_playback.PlaySoundFile("../etc/c.wav", false);
    m_playback.PlaySoundFile("notes.txt", false);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"wave rain.wav", "wave b.wav"}));
    EXPECT_EQ(m_status[0], "DezUzivoz: Playing " + (m_install / "binary/sub/rain.wav").string());
    EXPECT_EQ(m_status[1], "DezUzivoz: Playing " + (m_install / "binary/b.wav").string());
    EXPECT_EQ(m_status[2], "DezUzivoz: Refusing sound file ../etc/c.wav");
    EXPECT_EQ(m_status[3], "DezUzivoz: Not a sound file, not playing " +
                               (m_install / "binary/notes.txt").string());
}

// Trace: song starts the player, which the fake now reports as running, and the repeat of song is
// dropped with a status line. The first other.mp3 differs from song, the second comes after
// running is cleared, and the third comes after IgnoreRedundant is switched off, so each of these
// starts. That makes four starts in all, each minimized because HidePlayers is set.
TEST_F(SoundPlayback, RedundantRequestsAreIgnoredOnlyWhileThePlayerRuns) {
    m_config.IgnoreRedundant = 1;
    m_config.HidePlayers = 1;
    m_playback.PlaySoundFile("song.mp3", false);
    m_playback.PlaySoundFile("song.mp3", false);
    EXPECT_EQ(LastStatus(), "DezUzivoz: Ignoring soundfile redundancy...");
    m_playback.PlaySoundFile("other.mp3", false);
    m_player.running = false;
    m_playback.PlaySoundFile("other.mp3", false);
    m_config.IgnoreRedundant = 0;
    m_playback.PlaySoundFile("other.mp3", false);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"player- song.mp3", "player- other.mp3",
                                                        "player- other.mp3", "player- other.mp3"}));
}

// Each start code maps to a fixed message, and an unknown code such as 77 falls back to the
// generic text. After every failed start, no player is held.
TEST_F(SoundPlayback, PlayerErrorsUseTheTable) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {2, "SpawnSound: The specified file was not found. "},
        {1155, "SpawnSound: There is no application associated with the given file name "
               "extension. "},
        {77, "SpawnSound: Unknown error."},
    };
    for (const auto& c : cases) {
        m_player.startResult = c.code;
        m_playback.PlaySoundFile("a.mp3", false);
        EXPECT_EQ(LastStatus(), c.text);
        EXPECT_FALSE(m_playback.PlayerHeld());
    }
}

// ClientDebug is on so the priority check reports its numbers. Three tags return true but only two
// waves play, because the P=-1 tag fails its check against last priority 0. A file absent from the
// cache returns false, and so does a T= folder of "..", which plays nothing.
TEST_F(SoundPlayback, SoundPriorityAndMissingFiles) {
    Cache("rain.wav");
    Cache("weather/wind.wav");
    m_config.ClientDebug = 1;
    EXPECT_TRUE(Msp("!!SOUND(rain.wav P=60)"));
    EXPECT_TRUE(Msp("!!SOUND(wind.wav T=weather)"));
    EXPECT_TRUE(Msp("!!SOUND(rain.wav P=-1)"));
    EXPECT_EQ(LastStatus(), "MSPSOUND: Priority check failed, item: -1, last: 0");
    EXPECT_FALSE(Msp("!!SOUND(snow.wav U=http://example.org/)"));
    EXPECT_EQ(LastStatus(), "Can't find snow.wav and no URL tag, ignoring...");
    EXPECT_FALSE(Msp("!!SOUND(wind.wav T=..)"));
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"wave rain.wav", "wave wind.wav"}));
    EXPECT_EQ(m_status[0], "rain.wav found in cache, not requesting...");
}

// Trace: the first C=1 tag starts theme, and the second starts nothing because the same music is
// continued. C=0, no C tag, a different file, and then theme again after battle each start
// playback, so the name ends as theme.mid.
TEST_F(SoundPlayback, MusicContinueFlag) {
    Cache("theme.mid");
    Cache("battle.mid");
    const struct {
        const char* line;
        bool starts;
    } steps[] = {
        {"!!MUSIC(theme.mid C=1)", true},  {"!!MUSIC(theme.mid C=1)", false},
        {"!!MUSIC(theme.mid C=0)", true},  {"!!MUSIC(theme.mid)", true},
        {"!!MUSIC(battle.mid C=1)", true}, {"!!MUSIC(theme.mid C=1)", true},
    };
    for (const auto& step : steps) {
        m_player.calls.clear();
        Msp(step.line);
        EXPECT_EQ(m_player.calls.size(), step.starts ? 1U : 0U) << step.line;
    }
    EXPECT_EQ(m_playback.MusicName(), "theme.mid");
}

// With MSP switched off the tags still report success, but nothing reaches the player, not even
// the stop for Off.
TEST_F(SoundPlayback, InactiveMspDoesNothing) {
    Cache("rain.wav");
    m_config.MSPActive = 0;
    EXPECT_TRUE(Msp("!!SOUND(rain.wav)"));
    EXPECT_TRUE(Msp("!!SOUND(Off)"));
    EXPECT_TRUE(m_player.calls.empty());
}

TEST_F(SoundPlayback, StopAsksBeforeEndingThePlayer) {
    // Nothing but waves: stopped without a question.
    EXPECT_TRUE(m_playback.StopSound(false));
    // StopAll on the fake clears running, which is how later checks see whether the player was
    // ended.
    EXPECT_EQ(m_player.calls, std::vector<std::string>{"stop all"});
    EXPECT_TRUE(m_asked.empty());

    m_playback.PlaySoundFile("song.mp3", false);
    // Cancel keeps the player running, yet StopSound still returns true; the question carries the
    // fixed caption and STOP_WARNING_TEXT.
    m_answer = StopWarningAnswer::Cancel;
    EXPECT_TRUE(m_playback.StopSound(false));
    EXPECT_TRUE(m_player.running);
    ASSERT_EQ(m_asked.size(), 1U);
    EXPECT_EQ(m_asked[0], std::string("SoundStop Warning: ") + CSoundPlayback::STOP_WARNING_TEXT);

    // DontRemind stops the player and stores SSRemind as 0 under the profile's FrameSettings
    // section. The default of 1 passed to GetInt would show up if nothing had been stored.
    m_answer = StopWarningAnswer::DontRemind;
    EXPECT_TRUE(m_playback.StopSound(false));
    EXPECT_FALSE(m_player.running);
    EXPECT_EQ(m_store.GetInt("Ayla-FrameSettings", "SSRemind", 1), 0);

    // Not reminded again.
    m_playback.PlaySoundFile("song.mp3", false);
    // With the reminder off, this stop ends the player without asking, so the count stays at the
    // two earlier questions.
    EXPECT_TRUE(m_playback.StopSound(false));
    EXPECT_FALSE(m_player.running);
    EXPECT_EQ(m_asked.size(), 2U);
}

// A quiet stop returns false, asks nothing and leaves the player running, but playback no longer
// holds it.
TEST_F(SoundPlayback, QuietStopLetsGoOfThePlayer) {
    m_playback.PlaySoundFile("song.mp3", false);
    EXPECT_FALSE(m_playback.StopSound(true));
    EXPECT_TRUE(m_player.running);
    EXPECT_FALSE(m_playback.PlayerHeld());
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(SoundPlayback, OffStopsAndResetsPriority) {
    Cache("song.mp3");
    Msp("!!MUSIC(song.mp3)");
    EXPECT_TRUE(Msp("!!SOUND(Off)"));
    EXPECT_FALSE(m_player.running);
    EXPECT_EQ(m_playback.LastPriority(), 0);
}

TEST_F(SoundPlayback, CheckReportsTheEndOnce) {
    m_playback.PlaySoundFile("song.mp3", false);
    // While the player runs it stays held. Once it stops, the end is reported a single time
    // however often the check runs afterwards.
    m_playback.CheckSoundProcess();
    EXPECT_TRUE(m_playback.PlayerHeld());
    m_player.running = false;
    m_playback.CheckSoundProcess();
    m_playback.CheckSoundProcess();
    EXPECT_EQ(std::count(m_status.begin(), m_status.end(), "DezUzivoz: Sound finished..."), 1);

    // Internal MIDI plays quietly and reports its own end; closing it needs no question.
    m_config.IntMidiCheck = 1;
    m_status.clear();
    m_playback.PlaySoundFile("theme.mid", false);
    EXPECT_TRUE(m_status.empty());
    m_player.running = false;
    m_playback.CheckSoundProcess();
    EXPECT_EQ(LastStatus(), "DezUzivoz: Midi complete...");
    m_playback.PlaySoundFile("theme.mid", false);
    EXPECT_TRUE(m_playback.StopSound(false));
    EXPECT_TRUE(m_asked.empty());
}

} // namespace
