#pragma once

#include "platform/SoundPlayer.h"

#include <QProcess>
#include <QSoundEffect>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

// Sounds for the window: wave files through QSoundEffect, every other kind of file
// through an external player program, tones as a generated wave.
class CQtSoundPlayer : public SoundPlayer {
public:
    CQtSoundPlayer();
    ~CQtSoundPlayer() override;

    CQtSoundPlayer(const CQtSoundPlayer&) = delete;
    CQtSoundPlayer& operator=(const CQtSoundPlayer&) = delete;

    // The program for files that are not waves; the file name is appended to arguments.
    void SetExternalPlayer(const QString& program, const QStringList& arguments);

    void PlayFile(std::string_view path) override;
    void Beep(int hz, int ms) override;
    void StopAll() override;
    int StartPlayer(std::string_view path, bool minimized) override;
    bool PlayerRunning() const override { return ExternalPlaying(); }
    void StopWaves() override;

    // Whether the external player still runs (the sound-check timer asks).
    bool ExternalPlaying() const;

private:
    void StopExternal();
    // The program and arguments for a file: MIDI goes to a synthesizer when one is
    // installed, everything else to the configured player.
    QString ProgramFor(const QString& file, QStringList& arguments) const;

    QSoundEffect m_wave;
    QSoundEffect m_tone;
    std::unique_ptr<QTemporaryFile> m_toneFile;
    int m_toneHz = 0;
    int m_toneMs = 0;
    QProcess m_external;
    QString m_program;
    QStringList m_arguments;
};
