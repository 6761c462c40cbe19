/*
 * Tracks which copies of the client run which profile, and lets them signal each other through one
 * shared command directory. The constructor makes the directory private and watches it, so any
 * change there emits commandSignalled. Profile locks live in m_locks, and raise requests are empty
 * '<profile>.raise' files. SignalCommand makes and removes a file only to touch the directory.
 */
#include "platform/qt/QtInstances.h"

#include "common/CommandFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace {

constexpr mode_t LOCK_FILE_MODE = 0644;

} // namespace

CQtInstances::CQtInstances(std::filesystem::path installDir, QObject* parent)
    : QObject(parent), m_commandDir(installDir / COMMAND_DIR), m_locks(installDir) {
    command_folder::MakePrivate(m_commandDir);
    m_watcher.addPath(QString::fromStdString(m_commandDir.string()));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &CQtInstances::commandSignalled);
}

CQtInstances::~CQtInstances() = default;

bool CQtInstances::ClaimProfile(const std::string& profile) {
    return m_locks.Hold(profile);
}

std::filesystem::path CQtInstances::RaisePath(std::string_view profile) const {
    std::string name(profile);
    name += RAISE_SUFFIX;
    return m_commandDir / name;
}

bool CQtInstances::IsProfileRunning(std::string_view profile) {
    return m_locks.IsProfileRunning(profile);
}

std::vector<std::string> CQtInstances::RunningProfiles() {
    std::vector<std::string> profiles;
    std::error_code error;
    // If the directory cannot be read, the error code ends the loop at once and the list comes
    // back empty.
    for (const auto& entry : std::filesystem::directory_iterator(m_commandDir, error)) {
        const std::filesystem::path& path = entry.path();
        // Only lock files whose profile m_locks reports as running are listed; for 'alpha.lock'
        // the profile is 'alpha'.
        if (path.extension() == LOCK_SUFFIX && m_locks.IsProfileRunning(path.stem().string())) {
            profiles.push_back(path.stem().string());
        }
    }
    std::sort(profiles.begin(), profiles.end());
    return profiles;
}

void CQtInstances::AskToRaise(std::string_view profile) {
    const int fd =
        ::open(RaisePath(profile).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, LOCK_FILE_MODE);
    if (fd >= 0) {
        ::close(fd);
    }
}

bool CQtInstances::TakeRaiseRequest(std::string_view profile) {
    // unlink succeeds only while the file exists, so each request is taken once, and a missing
    // request gives false.
    return ::unlink(RaisePath(profile).c_str()) == 0;
}

void CQtInstances::SignalCommand() {
    // A file made and removed again changes the directory even when the command file was
    // only rewritten in place.
    const std::filesystem::path signal = m_commandDir / (".signal-" + std::to_string(::getpid()) +
                                                         "-" + std::to_string(m_signalCount++));
    const int fd = ::open(signal.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, LOCK_FILE_MODE);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(signal.c_str());
    }
}
