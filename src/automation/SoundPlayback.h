#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class CZezConfig;
class SettingsStore;
class SoundPlayer;
struct MspItem;

// The user's answer to the warning shown before the external player is ended.
enum class StopWarningAnswer {
    Cancel,     // leave the player running
    DontRemind, // end it, and do not ask again
    Ok,         // end it
};

// What playback needs of the session around it; unset hooks do nothing (the warning is
// then answered Ok).
struct SoundPlaybackHooks {
    std::function<void(std::string_view text)> status;
    std::function<StopWarningAnswer(std::string_view text, std::string_view caption)> askStop;
};

// Sound and music of the session: the server's MSP requests with their priority and
// continue rules, sound files by kind through the wave player or the external player,
// stopping everything, and watching the external player until it ends.
class CSoundPlayback {
public:
    // The kinds of sound file, told by the file name's extension.
    enum class Kind { None, Wave, Midi, Mp3, Mod };

    static constexpr int DEFAULT_REMIND = 1;
    static constexpr const char* REMIND_KEY = "SSRemind";
    static constexpr const char* REMIND_SECTION_SUFFIX = "-FrameSettings";
    static constexpr const char* STOP_WARNING_CAPTION = "SoundStop Warning";
    static constexpr const char* STOP_WARNING_TEXT =
        "This may result in unpredictable system performance and should only be used in "
        "extreme cases.  It is recommended that you stop sound via the actual sound software "
        "(e.g. WinAmp).\n\nAre you sure you wish to stop the sound player?";

    explicit CSoundPlayback(CZezConfig& config) : m_config(config) {}

    void SetSoundPlayer(SoundPlayer* sound) { m_sound = sound; }
    void SetHooks(SoundPlaybackHooks hooks) { m_hooks = std::move(hooks); }
    // Where SSRemind is kept; none set: the warning is always shown.
    void SetSettingsStore(SettingsStore* store) { m_settings = store; }

    static Kind KindOf(std::string_view path);

    // Whether the profile's SSRemind asks for the warning before the player is ended, and
    // setting it (the warning's "don't remind" choice and the configuration sheet).
    static bool StopWarningOn(const SettingsStore& store, std::string_view profile);
    static void SetStopWarning(SettingsStore& store, std::string_view profile, bool on);
    // Replaces only the hook that asks before the external player is ended.
    void SetAskStop(decltype(SoundPlaybackHooks::askStop) askStop) {
        m_hooks.askStop = std::move(askStop);
    }

    // Applies the MSP rules; false when the requested file is not in the cache.
    bool PlayMspItem(const MspItem& item);
    // Plays one file; without fullPath, name is a path inside the sound cache. A relative
    // full path is taken from the install directory.
    void PlaySoundFile(std::string_view name, bool fullPath);
    // Stops every sound; false when quiet only let go of the external player.
    bool StopSound(bool quiet);
    // The sound-check timer: notices that the external player has ended.
    void CheckSoundProcess();
    // A file played directly by the wave player (activity sounds); empty: nothing.
    void PlayActivitySound(const std::string& file);

    int LastPriority() const { return m_lastPriority; }
    const std::string& MusicName() const { return m_musicName; }
    bool PlayerHeld() const { return m_playerHeld; }

private:
    void Status(std::string_view text) const;
    std::filesystem::path Resolve(std::string_view name, bool fullPath) const;
    bool RefusedByNoSetting(Kind kind, const std::string& path) const;
    void StartExternal(const std::string& path, bool announce, bool midi);
    bool AskToStopPlayer();

    CZezConfig& m_config;
    SoundPlayer* m_sound = nullptr;
    SettingsStore* m_settings = nullptr;
    SoundPlaybackHooks m_hooks;
    std::string m_musicName;
    int m_lastPriority = 0;
    std::string m_lastPath;
    // The external player started last is ours to watch and stop; a MIDI file counts
    // as open while its player runs.
    bool m_playerHeld = false;
    bool m_midiOpen = false;
};
