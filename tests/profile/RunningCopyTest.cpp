/*
 * Tests that a profile held by another process counts as running and makes the profile dialog ask
 * before selecting or deleting it. CSecondCopy forks a child that tries to hold the profile
 * through its own CProfileLockInstances. The child reports over a pipe whether the hold worked,
 * then sits in pause until killed. The test's own instances object then queries and tries to hold
 * the same profile. Stopping the child with SIGKILL checks that a copy killed with no cleanup
 * stops counting as running.
 */
#include "InstallFixture.h"

#include "profile/ProfileDialogModel.h"
#include "profile/ProfileLockInstances.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second copy of the client in its own process, holding a profile until stopped.
class CSecondCopy {
public:
    CSecondCopy(const std::filesystem::path& installDir, const std::string& profile) {
        int ready[2];
        // If the pipe cannot be made, no child is forked and m_pid stays -1, so Holds reports
        // false and the test's ASSERT fails instead of hanging.
        if (::pipe(ready) != 0) {
            return;
        }
        // The child writes one byte, 'y' or 'n', after it tries the hold. The parent blocks on
        // read until then, so Holds is settled before the constructor returns.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            CProfileLockInstances instances(installDir);
            const char held = instances.Hold(profile) ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) {
                ::_exit(1);
            }
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        // The parent has closed its write end, so a child that dies before writing makes read
        // return 0 rather than block, and m_holds stays false.
        m_holds = ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~CSecondCopy() { Stop(); }
    CSecondCopy(const CSecondCopy&) = delete;
    CSecondCopy& operator=(const CSecondCopy&) = delete;

    bool Holds() const { return m_holds; }
    void Stop() {
        // m_pid > 0 skips both a failed fork and a copy already stopped, so the destructor does
        // nothing after an explicit Stop. waitpid makes sure the child is gone before the next
        // check.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};

using RunningCopyTest = InstallTest;

TEST_F(RunningCopyTest, AnotherProcessHoldingTheProfileMakesTheDialogAsk) {
    Write("profiles.cfg", "shared\nfree\n");
    Write("profiles/shared/zez.cfg", "AlwaysDownload:0");
    CProfileDirectory dir(m_installDir);
    CProfileLockInstances instances(m_installDir);
    EXPECT_FALSE(instances.IsProfileRunning("shared"));
    {
        CSecondCopy other(m_installDir, "shared");
        ASSERT_TRUE(other.Holds());
        EXPECT_TRUE(instances.IsProfileRunning("shared"));
        EXPECT_FALSE(instances.IsProfileRunning("free"));
        // While the child holds the profile, this process cannot take it too.
        EXPECT_FALSE(instances.Hold("shared"));

        CProfileDialogModel model(dir, m_ui, &instances, &m_store, "", false);
        ASSERT_EQ(model.Open(), CProfileDialogModel::Opening::Show);
        model.SelectEntry(0);
        // The recording UI host's answers leave both actions undone: Select returns false, and
        // zez.cfg is still there after Delete.
        EXPECT_FALSE(model.Select());
        model.Delete();
        EXPECT_EQ(m_ui.asked,
                  (std::vector<std::string>{
                      "shared appears to be running, select anyway? | Confirm profile selection...",
                      "shared appears to be running, delete anyway? | Confirm profile deletion...",
                  }));
        EXPECT_TRUE(Exists("profiles/shared/zez.cfg"));
        other.Stop();
        // A copy that ended, however it ended, no longer runs the profile.
        EXPECT_FALSE(instances.IsProfileRunning("shared"));
    }
    // Once the child is gone this process can hold the profile, and a copy started later is then
    // refused, so the lock works both ways.
    EXPECT_TRUE(instances.Hold("shared"));
    EXPECT_TRUE(instances.IsProfileRunning("shared"));
    CSecondCopy late(m_installDir, "shared");
    EXPECT_FALSE(late.Holds());
}

} // namespace
