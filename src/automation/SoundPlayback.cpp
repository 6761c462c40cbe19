/*
 * Plays server sound requests and local sound files through the platform sound player, and reports
 * each step through the status hook. Wave files go to the player's own wave playback. Other kinds
 * start an external player, whose state is kept in m_playerHeld and m_midiOpen until StopSound
 * ends it or CheckSoundProcess notices that it has exited. PlayMspItem resolves items inside the
 * cache folder and hands them to PlaySoundFile, which applies the kind, redundancy and refusal
 * rules.
 */
#include "automation/SoundPlayback.h"

#include "automation/Msp.h"
#include "common/CharClass.h"
#include "common/SafeFileName.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "profile/ZezConfig.h"

#include <array>
#include <fstream>
#include <utility>

namespace {

constexpr const char* CACHE_FOLDER = "binary";
constexpr std::string_view MSP_OFF = "Off";

struct KindName {
    std::string_view extension;
    CSoundPlayback::Kind kind;
};

constexpr std::array KIND_NAMES = {
    KindName{".wav", CSoundPlayback::Kind::Wave},
    KindName{".mid", CSoundPlayback::Kind::Midi},
    KindName{".mp3", CSoundPlayback::Kind::Mp3},
    KindName{".mod", CSoundPlayback::Kind::Mod},
};

struct PlayerError {
    int code;
    const char* text;
};

// Result codes of StartPlayer other than PLAYER_STARTED, each paired with the status text shown
// for it.
constexpr std::array PLAYER_ERRORS = {
    PlayerError{2, "SpawnSound: The specified file was not found. "},
    PlayerError{3, "SpawnSound: The specified path was not found. "},
    PlayerError{5, "SpawnSound: Access to the specified file is denied. "},
    PlayerError{8, "SpawnSound: There is not enough memory to perform the specified action. "},
    PlayerError{32, "SpawnSound: A sharing violation occurred. "},
    PlayerError{1155, "SpawnSound: There is no application associated with the given file name "
                      "extension. "},
    PlayerError{1156, "SpawnSound: The DDE transaction failed. "},
    PlayerError{1157, "SpawnSound: One of the library files necessary to run the application "
                      "can't be found. "},
    PlayerError{1223, "SpawnSound: The function prompted the user for the location of the "
                      "application, but the user canceled the request. "},
};
constexpr const char* UNKNOWN_PLAYER_ERROR = "SpawnSound: Unknown error.";

const char* PlayerErrorText(int code) {
    for (const PlayerError& error : PLAYER_ERRORS) {
        if (error.code == code) {
            return error.text;
        }
    }
    return UNKNOWN_PLAYER_ERROR;
}

bool CanRead(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    return std::ifstream(path, std::ios::binary).is_open();
}

} // namespace

CSoundPlayback::Kind CSoundPlayback::KindOf(std::string_view path) {
    std::string lower(path);
    for (char& c : lower) {
        c = ToLower(c);
    }
    // The name's own extension decides: "x.wav.sh" is not a wave.
    for (const KindName& name : KIND_NAMES) {
        // The name must be longer than the extension: ".wav" alone gives Kind::None, while
        // "Song.MP3" gives Mp3 after lowering.
        if (lower.size() > name.extension.size() && lower.ends_with(name.extension)) {
            return name.kind;
        }
    }
    return Kind::None;
}

void CSoundPlayback::Status(std::string_view text) const {
    if (m_hooks.status) {
        m_hooks.status(text);
    }
}

bool CSoundPlayback::PlayMspItem(const MspItem& item) {
    if (!m_config.MSPActive) {
        return true;
    }
    // The name "Off" stops the sound, possibly after asking the user. It also resets the last
    // priority to 0, so the next sound with a P of 0 or more passes the priority check.
    if (item.file == MSP_OFF) {
        StopSound(false);
        m_lastPriority = 0;
        return true;
    }
    // An unsafe file or type name is reported exactly as if the file were missing.
    if (!IsSafeFileName(item.file) || (!item.T.empty() && !IsSafeFileName(item.T))) {
        Status("Can't find " + item.file + " and no URL tag, ignoring...");
        return false;
    }
    std::filesystem::path path = m_config.InstallDir() / CACHE_FOLDER;
    if (!item.T.empty()) {
        path /= item.T;
    }
    path /= item.file;
    if (!CanRead(path)) {
        Status("Can't find " + item.file + " and no URL tag, ignoring...");
        return false;
    }
    if (m_config.ClientDebug) {
        Status(item.file + " found in cache, not requesting...");
    }
    if (item.kind == MspItem::KIND_SOUND) {
        // A sound plays only when its priority is at least m_lastPriority; equal priorities pass.
        if (item.P >= m_lastPriority) {
            PlaySoundFile(path.string(), true);
        } else if (m_config.ClientDebug) {
            Status("MSPSOUND: Priority check failed, item: " + std::to_string(item.P) +
                   ", last: " + std::to_string(m_lastPriority));
        }
        return true;
    }
    // Music starts unless C is set and the same file was the last music started; C=1 with that
    // same name starts nothing.
    if (item.C == 0 || item.file != m_musicName) {
        PlaySoundFile(path.string(), true);
        m_musicName = item.file;
    }
    return true;
}

std::filesystem::path CSoundPlayback::Resolve(std::string_view name, bool fullPath) const {
    const std::filesystem::path given(name);
    // A relative full path is taken from the install directory, while a cache name always goes
    // under the cache folder.
    if (fullPath) {
        return given.is_absolute() ? given : m_config.InstallDir() / given;
    }
    return m_config.InstallDir() / CACHE_FOLDER / given;
}

bool CSoundPlayback::RefusedByNoSetting(Kind kind, const std::string& path) const {
    struct NoRule {
        Kind kind;
        int CZezConfig::*setting;
        const char* label;
    };
    static constexpr std::array NO_RULES = {
        NoRule{Kind::Wave, &CZezConfig::NoWav, "NoWav"},
        NoRule{Kind::Midi, &CZezConfig::NoMidi, "NoMidi"},
        NoRule{Kind::Mp3, &CZezConfig::NoMp3, "NoMp3"},
        NoRule{Kind::Mod, &CZezConfig::NoMod, "NoMod"},
    };
    for (const NoRule& rule : NO_RULES) {
        // Only the rule for the path's kind is consulted, and any nonzero value of its No setting
        // refuses the path.
        if (rule.kind == kind && m_config.*rule.setting != 0) {
            Status(std::string("DezUzivoz: ") + rule.label + ": Not playing " + path);
            return true;
        }
    }
    return false;
}

void CSoundPlayback::PlaySoundFile(std::string_view name, bool fullPath) {
    // A cache name from elsewhere stays inside the cache.
    if (!fullPath && !IsSafeRelativePath(name)) {
        Status("DezUzivoz: Refusing sound file " + std::string(name));
        return;
    }
    // Lexical normalization makes "a/./b.wav" and "a/b.wav" compare equal in the redundancy check
    // below.
    const std::string path = Resolve(name, fullPath).lexically_normal().string();
    // A repeat of the last requested path is skipped only while a held external player still runs;
    // waves never set m_playerHeld.
    if (m_config.IgnoreRedundant && m_playerHeld && path == m_lastPath && m_sound != nullptr &&
        m_sound->PlayerRunning()) {
        Status("DezUzivoz: Ignoring soundfile redundancy...");
        return;
    }
    // The path is remembered before the kind checks, so a refused or non-sound request also
    // becomes the last path.
    m_lastPath = path;
    const Kind kind = KindOf(path);
    if (kind == Kind::None) {
        // Only sound files are ever handed to a player.
        Status("DezUzivoz: Not a sound file, not playing " + path);
        return;
    }
    if (RefusedByNoSetting(kind, path)) {
        return;
    }
    if (kind == Kind::Wave) {
        Status("DezUzivoz: Playing " + path);
        if (m_sound != nullptr) {
            m_sound->PlayFile(path);
        }
        return;
    }
    // Internal MIDI is quiet about starting; it reports its end instead.
    const bool midi = kind == Kind::Midi && m_config.IntMidiCheck != 0;
    StartExternal(path, !midi, midi);
}

void CSoundPlayback::StartExternal(const std::string& path, bool announce, bool midi) {
    if (announce) {
        Status("DezUzivoz: Playing " + path);
    }
    if (m_sound == nullptr) {
        return;
    }
    // On a failed start, the held and MIDI flags keep their earlier values.
    const int result = m_sound->StartPlayer(path, m_config.HidePlayers != 0);
    if (result != SoundPlayer::PLAYER_STARTED) {
        Status(PlayerErrorText(result));
        return;
    }
    m_playerHeld = true;
    m_midiOpen = midi;
}

bool CSoundPlayback::StopSound(bool quiet) {
    // With no held player, everything is stopped without a question and true is returned.
    if (!m_playerHeld) {
        if (m_sound != nullptr) {
            m_sound->StopAll();
        }
        return true;
    }
    if (m_sound != nullptr) {
        m_sound->StopWaves();
    }
    Status("DezUzivoz: Stopping sound...");
    // This is the only place false is returned: a quiet stop of a held player.
    if (quiet) {
        // The player plays on; it is no longer watched.
        m_playerHeld = false;
        m_midiOpen = false;
        return false;
    }
    // Closing a MIDI file is harmless; ending a player the user may be using is not.
    if (!m_midiOpen && !AskToStopPlayer()) {
        return true;
    }
    if (m_config.ClientDebug) {
        Status("DezUzivoz: Terminating sound process...");
    }
    if (m_sound != nullptr) {
        m_sound->StopAll();
    }
    m_playerHeld = false;
    m_midiOpen = false;
    return true;
}

bool CSoundPlayback::StopWarningOn(const SettingsStore& store, std::string_view profile) {
    // A missing key reads as DEFAULT_REMIND, and any nonzero value means the reminder is on.
    return store.GetInt(std::string(profile) + REMIND_SECTION_SUFFIX, REMIND_KEY, DEFAULT_REMIND) !=
           0;
}

void CSoundPlayback::SetStopWarning(SettingsStore& store, std::string_view profile, bool on) {
    store.SetInt(std::string(profile) + REMIND_SECTION_SUFFIX, REMIND_KEY, on ? 1 : 0);
}

bool CSoundPlayback::AskToStopPlayer() {
    // Without a settings store the reminder counts as on; without an askStop hook the player is
    // ended without asking.
    const bool remind = m_settings == nullptr || StopWarningOn(*m_settings, m_config.ProfileName());
    if (!remind || !m_hooks.askStop) {
        return true;
    }
    switch (m_hooks.askStop(STOP_WARNING_TEXT, STOP_WARNING_CAPTION)) {
    case StopWarningAnswer::Cancel:
        return false;
    case StopWarningAnswer::DontRemind:
        if (m_settings != nullptr) {
            SetStopWarning(*m_settings, m_config.ProfileName(), false);
        }
        return true;
    case StopWarningAnswer::Ok:
        return true;
    }
    return true;
}

void CSoundPlayback::CheckSoundProcess() {
    // Called repeatedly to notice that a player has exited; a held player with no sound object
    // counts as finished.
    if (!m_playerHeld || (m_sound != nullptr && m_sound->PlayerRunning())) {
        return;
    }
    // exchange reads and clears the MIDI flag in one step, and its old value chooses which end
    // message is shown.
    const bool midi = std::exchange(m_midiOpen, false);
    m_playerHeld = false;
    Status(midi ? "DezUzivoz: Midi complete..." : "DezUzivoz: Sound finished...");
}

void CSoundPlayback::PlayActivitySound(const std::string& file) {
    // Activity sounds skip the kind, redundancy and No setting checks and go straight to PlayFile.
    if (!file.empty() && m_sound != nullptr) {
        m_sound->PlayFile(file);
    }
}
