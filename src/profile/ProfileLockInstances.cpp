/*
 * Tells running copies apart by flock locks on one file per profile under cmdtmp. Hold keeps an
 * exclusive lock open on m_fd for the loaded profile. IsProfileRunning probes another profile's
 * file with a non-blocking shared lock. Release, also run by the destructor, closes the
 * descriptor, and closing drops the lock.
 */
#include "profile/ProfileLockInstances.h"

#include "common/CommandFolder.h"
#include "common/SafeFileName.h"
#include "profile/Profiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

constexpr const char* LOCK_DIRECTORY = "cmdtmp";
constexpr const char* LOCK_SUFFIX = ".lock";
constexpr mode_t LOCK_FILE_MODE = 0600;

} // namespace

CProfileLockInstances::CProfileLockInstances(std::filesystem::path installDir)
    : m_installDir(std::move(installDir)) {}

CProfileLockInstances::~CProfileLockInstances() {
    Release();
}

std::string CProfileLockInstances::LockName(std::string_view profile) {
    return std::string(profile) + LOCK_SUFFIX;
}

bool CProfileLockInstances::Hold(const std::string& profile) {
    // Releasing first means a failed Hold leaves this copy holding no lock at all.
    Release();
    if (!IsUsableProfileName(profile)) {
        return false;
    }
    command_folder::MakePrivate(m_installDir / LOCK_DIRECTORY);
    const int fd = OpenInFolder(m_installDir / LOCK_DIRECTORY, LockName(profile), O_RDWR | O_CREAT,
                                LOCK_FILE_MODE);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes a second copy fail at once instead of blocking while another copy holds the
    // lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_held = profile;
    return true;
}

void CProfileLockInstances::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_held.clear();
}

bool CProfileLockInstances::IsProfileRunning(std::string_view profile) {
    if (!IsUsableProfileName(profile)) {
        return false;
    }
    if (m_fd >= 0 && profile == m_held) {
        // This copy's own window counts, as a look-up by window title would find it.
        return true;
    }
    // A lock file that cannot be opened, a missing one included, counts as not running.
    const int fd = OpenInFolder(m_installDir / LOCK_DIRECTORY, LockName(profile), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    bool running = false;
    // A shared lock is refused with EWOULDBLOCK only while some copy holds the exclusive one. When
    // it is granted, closing fd gives it back at once.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        running = errno == EWOULDBLOCK;
    }
    ::close(fd);
    return running;
}
