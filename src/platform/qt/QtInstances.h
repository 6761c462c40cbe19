#pragma once

#include "platform/Instances.h"
#include "profile/ProfileLockInstances.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

// The running copies of the client, seen through the shared command directory: each copy
// holds an exclusive lock on "<profile>.lock" there while it runs that profile, and every
// copy watches the directory, so a change in it (a command file written, a signal file
// made and removed) reaches all of them as the command notification.
class CQtInstances : public QObject, public Instances {
    Q_OBJECT

public:
    static constexpr const char* COMMAND_DIR = "cmdtmp";
    static constexpr const char* LOCK_SUFFIX = ".lock";
    static constexpr const char* RAISE_SUFFIX = ".raise";

    explicit CQtInstances(std::filesystem::path installDir, QObject* parent = nullptr);
    ~CQtInstances() override;

    CQtInstances(const CQtInstances&) = delete;
    CQtInstances& operator=(const CQtInstances&) = delete;

    // Marks this copy as running the profile (the lock is held until the object goes or
    // another profile is claimed); false when another copy already runs it.
    bool ClaimProfile(const std::string& profile);
    const std::filesystem::path& CommandDir() const { return m_commandDir; }

    // The profiles that running copies hold, in name order.
    std::vector<std::string> RunningProfiles();
    // Asks the copy running the profile to bring its window forward (Ctrl+Tab).
    void AskToRaise(std::string_view profile);
    // Whether another copy asked this profile's window forward; the request is used up.
    bool TakeRaiseRequest(std::string_view profile);

    bool IsProfileRunning(std::string_view profile) override;
    void SignalCommand() override;

signals:
    // The command directory changed: a command file may be waiting.
    void commandSignalled();

private:
    std::filesystem::path RaisePath(std::string_view profile) const;

    std::filesystem::path m_commandDir;
    QFileSystemWatcher m_watcher;
    // Which profiles run: one lock file per profile, held by the copy that runs it.
    CProfileLockInstances m_locks;
    unsigned m_signalCount = 0;
};
