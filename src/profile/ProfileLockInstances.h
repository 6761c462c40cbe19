#pragma once

#include "platform/Instances.h"

#include <filesystem>
#include <string>

// Running copies recognised by a lock per profile: the copy that has a profile loaded
// holds an exclusive lock on install directory + "/cmdtmp/" + profile + ".lock". The
// lock goes with the process, so a copy that crashed never leaves a profile "running".
class CProfileLockInstances : public Instances {
public:
    explicit CProfileLockInstances(std::filesystem::path installDir);
    ~CProfileLockInstances() override;

    CProfileLockInstances(const CProfileLockInstances&) = delete;
    CProfileLockInstances& operator=(const CProfileLockInstances&) = delete;

    // Takes the lock of the profile now loaded, giving up the previous one. False when
    // another copy holds it (the user chose to run the profile twice) or it cannot be made.
    bool Hold(const std::string& profile);
    void Release();

    bool IsProfileRunning(std::string_view profile) override;
    void SignalCommand() override {}

private:
    static std::string LockName(std::string_view profile);

    std::filesystem::path m_installDir;
    std::string m_held;
    int m_fd = -1;
};
