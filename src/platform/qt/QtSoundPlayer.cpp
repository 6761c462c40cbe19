/*
 * Plays sounds for the window by three routes. Wave files go to the m_wave effect. Tones are
 * written as a wave into a temporary file and played by m_tone. All other files go to one external
 * process in m_external. ProgramFor picks that process's program: a MIDI synthesizer found on the
 * path, or else the configured player. StartPlayer stops any earlier process before starting the
 * next one, so at most one runs, and StopAll ends all three routes.
 */
#include "platform/qt/QtSoundPlayer.h"

#include "platform/qt/QtUiHost.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* DEFAULT_PLAYER = "mpv";
constexpr const char* DEFAULT_PLAYER_ARGS[] = {"--no-video", "--really-quiet"};
constexpr const char* WAVE_SUFFIX = ".wav";
constexpr const char* MIDI_SUFFIX = ".mid";
// Ends the options: a file name starting with '-' is never read as one.
constexpr const char* END_OF_OPTIONS = "--";

// MIDI synthesizers tried in order before the general player; each plays a file given
// after its arguments and exits at its end.
struct MidiPlayer {
    const char* program;
    // Unused argument slots are nullptr and are skipped when the command line is built.
    const char* arguments[2];
};
constexpr MidiPlayer MIDI_PLAYERS[] = {
    {"timidity", {"-idq", nullptr}},
    {"fluidsynth", {"-i", nullptr}},
};
constexpr const char* TONE_FILE_TEMPLATE = "/dezuzivoz-tone-XXXXXX.wav";

constexpr int TONE_RATE = 22050;
constexpr int MIN_TONE_HZ = 20;
constexpr int MAX_TONE_HZ = 20000;
constexpr int MAX_TONE_MS = 5000;
// This is 0.3 of the largest 16-bit sample value, leaving headroom below clipping.
constexpr double TONE_AMPLITUDE = 0.3 * 32767.0;
constexpr int MS_PER_SECOND = 1000;
// An external player that ignores the polite request is killed after this long.
constexpr int TERMINATE_WAIT_MS = 200;

void AppendLe32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof(le));
}

void AppendLe16(QByteArray& out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof(le));
}

// A mono 16-bit PCM wave file holding a sine tone.
QByteArray MakeToneWave(int hz, int ms) {
    constexpr quint16 channels = 1;
    constexpr quint16 bits = 16;
    constexpr quint16 blockAlign = channels * bits / 8;
    constexpr quint32 fmtSize = 16;
    constexpr quint16 pcmFormat = 1;
    // Example: 250 ms gives 22050 * 250 / 1000 = 5512 samples (the division truncates), which is
    // 11024 data bytes.
    const quint32 samples = static_cast<quint32>(TONE_RATE) * static_cast<quint32>(ms) /
                            static_cast<quint32>(MS_PER_SECOND);
    const quint32 dataBytes = samples * blockAlign;
    QByteArray out;
    out.append("RIFF");
    // The RIFF size counts everything after itself: 'WAVE' (4), the fmt chunk with its header (24)
    // and the data chunk with its header (8 + dataBytes); for 11024 data bytes this is 11060.
    AppendLe32(out, 4 + (8 + fmtSize) + (8 + dataBytes));
    out.append("WAVEfmt ");
    AppendLe32(out, fmtSize);
    AppendLe16(out, pcmFormat);
    AppendLe16(out, channels);
    AppendLe32(out, TONE_RATE);
    AppendLe32(out, TONE_RATE * blockAlign);
    AppendLe16(out, blockAlign);
    AppendLe16(out, bits);
    out.append("data");
    AppendLe32(out, dataBytes);
    // This is the phase advance per sample in radians; at 441 Hz it is 2π * 441 / 22050, about
    // 0.126.
    const double step = 2.0 * std::numbers::pi * hz / TONE_RATE;
    for (quint32 i = 0; i < samples; ++i) {
        // Negative samples keep their bit pattern through the cast to quint16.
        const auto sample = static_cast<qint16>(std::lround(TONE_AMPLITUDE * std::sin(step * i)));
        AppendLe16(out, static_cast<quint16>(sample));
    }
    return out;
}

} // namespace

CQtSoundPlayer::CQtSoundPlayer() : m_program(DEFAULT_PLAYER) {
    for (const char* argument : DEFAULT_PLAYER_ARGS) {
        m_arguments << argument;
    }
}

CQtSoundPlayer::~CQtSoundPlayer() {
    StopExternal();
}

void CQtSoundPlayer::SetExternalPlayer(const QString& program, const QStringList& arguments) {
    m_program = program;
    m_arguments = arguments;
}

void CQtSoundPlayer::PlayFile(std::string_view path) {
    const QString file = FromCoreText(path);
    if (file.endsWith(WAVE_SUFFIX, Qt::CaseInsensitive)) {
        // Never waits for the end: without a sound device the effect "plays" for ever.
        m_wave.stop();
        m_wave.setSource(QUrl::fromLocalFile(file));
        m_wave.play();
        return;
    }
    // The result code of StartPlayer is dropped here, so a missing file simply plays nothing.
    StartPlayer(path, false);
}

QString CQtSoundPlayer::ProgramFor(const QString& file, QStringList& arguments) const {
    if (file.endsWith(MIDI_SUFFIX, Qt::CaseInsensitive)) {
        for (const MidiPlayer& player : MIDI_PLAYERS) {
            const QString program = QStandardPaths::findExecutable(player.program);
            if (program.isEmpty()) {
                continue;
            }
            for (const char* argument : player.arguments) {
                if (argument != nullptr) {
                    arguments << argument;
                }
            }
            return program;
        }
    }
    // Assignment replaces the list, whereas the MIDI branch above appends to the list the caller
    // passed in empty.
    arguments = m_arguments;
    return m_program;
}

int CQtSoundPlayer::StartPlayer(std::string_view path, bool /*minimized*/) {
    // The players used here open no window, so there is nothing to minimize.
    const QString file = FromCoreText(path);
    const QFileInfo info(file);
    // Both checks come before StopExternal, so a bad path leaves a sound that is already playing
    // untouched.
    if (!info.exists()) {
        return PLAYER_FILE_NOT_FOUND;
    }
    if (!info.isReadable()) {
        return PLAYER_ACCESS_DENIED;
    }
    QStringList arguments;
    const QString program = ProgramFor(file, arguments);
    StopExternal();
    // '--' sits right before the file, after the player's own arguments.
    m_external.start(program, arguments << END_OF_OPTIONS << file);
    if (!m_external.waitForStarted()) {
        return PLAYER_NOT_AVAILABLE;
    }
    return PLAYER_STARTED;
}

void CQtSoundPlayer::StopWaves() {
    m_wave.stop();
    m_tone.stop();
}

void CQtSoundPlayer::Beep(int hz, int ms) {
    hz = std::clamp(hz, MIN_TONE_HZ, MAX_TONE_HZ);
    // Example: Beep(5, 0) becomes a 20 Hz tone of 1 ms, which is 22 samples.
    ms = std::clamp(ms, 1, MAX_TONE_MS);
    if (m_toneFile && hz == m_toneHz && ms == m_toneMs) {
        // The same tone again: its wave is made already, and one still sounding is enough.
        if (!m_tone.isPlaying()) {
            m_tone.play();
        }
        return;
    }
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + TONE_FILE_TEMPLATE);
    // On any write failure nothing changes: the cached tone and its file stay as they were.
    if (!file->open() || file->write(MakeToneWave(hz, ms)) < 0 || !file->flush()) {
        return;
    }
    m_tone.stop();
    m_tone.setSource(QUrl::fromLocalFile(file->fileName()));
    m_tone.play();
    // Replacing the pointer removes the previous temporary file only after m_tone has switched to
    // the new one; the file must outlive playback.
    m_toneFile = std::move(file);
    m_toneHz = hz;
    m_toneMs = ms;
}

void CQtSoundPlayer::StopAll() {
    m_wave.stop();
    m_tone.stop();
    StopExternal();
}

bool CQtSoundPlayer::ExternalPlaying() const {
    return m_external.state() != QProcess::NotRunning;
}

void CQtSoundPlayer::StopExternal() {
    if (m_external.state() == QProcess::NotRunning) {
        return;
    }
    // terminate asks the process to quit and kill forces it, so this call can block for up to
    // twice TERMINATE_WAIT_MS, which is 400 ms.
    m_external.terminate();
    if (!m_external.waitForFinished(TERMINATE_WAIT_MS)) {
        m_external.kill();
        m_external.waitForFinished(TERMINATE_WAIT_MS);
    }
}
