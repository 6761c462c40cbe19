// The background worker helper: its own copy of the job, results through the loop, and
// results that come too late ignored.

#include "platform/Worker.h"
#include "platform/PollEventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Upper bound in milliseconds for every wait and Join here. A hang then fails the test instead of
// blocking it, and a slow machine still has time to finish.
constexpr int WAIT_MS = 5000;

struct Job {
    std::string text;
};

// The prefix comes first and the whole result is cut to MESSAGE_MAX. A 300-character body forces
// the cut, and the prefix surviving shows the cut is taken from the end.
TEST(Worker, MessagesArePrefixedAndCut) {
    EXPECT_EQ(CWorkerLink::Message("Tag: ", "hello"), "Tag: hello");
    const std::string cut = CWorkerLink::Message("Tag: ", std::string(300, 'x'));
    EXPECT_EQ(cut.size(), CWorkerLink::MESSAGE_MAX);
    EXPECT_EQ(cut.substr(0, 5), "Tag: ");
}

// Runs the loop until the condition holds, bounded.
template <typename Done> bool RunUntil(CPollEventLoop& loop, Done done) {
    // Drives one loop step per pass until the condition holds or WAIT_MS passes. The final check
    // is returned, so reaching the deadline gives false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (!done() && std::chrono::steady_clock::now() < end) {
        loop.RunOnce(1);
    }
    return done();
}

TEST(Worker, ResultsArriveOnTheLoopFromACopyOfTheJob) {
    CPollEventLoop loop(false);
    CWorker worker(loop);
    std::vector<std::string> seen;
    Job job{"first"};
    worker.Start(job, [&seen](const Job& copy, const CWorkerLink& link) {
        link.Post([&seen, text = copy.text] { seen.push_back(text); });
        link.Finish([&seen] { seen.emplace_back("done"); });
    });
    // Changing the job after Start must not reach the worker. The expected "first" below shows the
    // worker runs on its own copy.
    job.text = "changed";
    EXPECT_TRUE(worker.Running());
    // Post and Finish closures only run when the loop runs, so seen stays empty until RunUntil
    // steps the loop.
    ASSERT_TRUE(RunUntil(loop, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "done"}));
    // Once the Finish closure has run, Join reports Joined and Running turns false. A second Join
    // with nothing started reports Idle.
    EXPECT_EQ(worker.Join(WAIT_MS), CWorker::JoinResult::Joined);
    EXPECT_FALSE(worker.Running());
    EXPECT_EQ(worker.Join(WAIT_MS), CWorker::JoinResult::Idle);
}

TEST(Worker, JoinedBeforeItsResultIsHandledTheResultIsDropped) {
    CPollEventLoop loop(false);
    CWorker worker(loop);
    std::vector<std::string> seen;
    worker.Start(Job{"status"}, [&seen](const Job& copy, const CWorkerLink& link) {
        link.Post([&seen, text = copy.text] { seen.push_back(text); });
        link.Finish([&seen] { seen.emplace_back("done"); });
    });
    // Join without running the loop: both closures are queued but none has run yet.
    EXPECT_EQ(worker.Join(WAIT_MS), CWorker::JoinResult::Joined);
    // Running the queue now delivers the Post closure but drops the Finish closure, because its
    // run was already joined.
    loop.RunPending();
    // The status line still shows; the result belongs to a run given up.
    EXPECT_EQ(seen, (std::vector<std::string>{"status"}));
}

TEST(Worker, StuckWorkerIsLeftRunningAndItsResultIgnored) {
    CPollEventLoop loop(false);
    // Held by shared pointer so the thread's copies stay valid after the worker and this block are
    // gone.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    bool delivered = false;
    {
        CWorker worker(loop);
        worker.Start(Job{}, [release, finished, &delivered](const Job&, const CWorkerLink& link) {
            // Spins until released, so the 1 ms Join below is sure to time out.
            while (!release->load()) {
                std::this_thread::yield();
            }
            link.Finish([&delivered] { delivered = true; });
            finished->store(true);
        });
        // A timed-out Join gives up on the thread and reports LeftRunning. Running already reads
        // false although the thread is still spinning.
        EXPECT_EQ(worker.Join(1), CWorker::JoinResult::LeftRunning);
        EXPECT_FALSE(worker.Running());
        // The thread is released only after the run was abandoned. The worker is then destroyed at
        // the end of the block while the thread may still be running.
        release->store(true);
    }
    // Waits on the thread's own flag, since no loop closure marks its end.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (!finished->load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(finished->load());
    // Anything the late Finish queued runs here; delivered must stay false.
    loop.RunPending();
    EXPECT_FALSE(delivered);
}

// The thread posts and finishes while the worker exists, and the worker is destroyed before the
// loop runs. Both results must then be dropped when the loop handles them.
TEST(Worker, ResultsAfterTheOwnerIsGoneAreIgnored) {
    CPollEventLoop loop(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    bool delivered = false;
    {
        CWorker worker(loop);
        worker.Start(Job{}, [finished, &delivered](const Job&, const CWorkerLink& link) {
            link.Post([&delivered] { delivered = true; });
            link.Finish([&delivered] { delivered = true; });
            finished->store(true);
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        // The wait stays inside the block so both closures are posted while the owner is still
        // alive.
        while (!finished->load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::yield();
        }
        ASSERT_TRUE(finished->load());
    }
    // The queued closures run after the worker is destroyed; neither may set delivered.
    loop.RunPending();
    EXPECT_FALSE(delivered);
}

// A loop that counts what reaches it.
class CCountingLoop : public CPollEventLoop {
public:
    // Counts each closure offered to the loop, then queues it as usual.
    CCountingLoop() : CPollEventLoop(false) {}
    void Post(std::function<void()> closure) override {
        ++posts;
        CPollEventLoop::Post(std::move(closure));
    }
    // Atomic because the worker thread increments it while the test thread reads it.
    std::atomic<int> posts{0};
};

// Here the worker is destroyed while its thread still waits for release, so Post and Finish are
// only called after the owner is gone. A count of zero shows they never even queue on the loop,
// unlike the earlier tests where queued results were dropped when run.
TEST(Worker, AWorkerThatOutlivesItsOwnerNeverReachesTheLoop) {
    // The loop may be gone by the time such a worker reports (the window closing).
    CCountingLoop loop;
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        CWorker worker(loop);
        worker.Start(Job{}, [release, finished](const Job&, const CWorkerLink& link) {
            while (!release->load()) {
                std::this_thread::yield();
            }
            link.Post([] {});
            link.Finish([] {});
            finished->store(true);
        });
    }
    release->store(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (!finished->load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(finished->load());
    EXPECT_EQ(loop.posts.load(), 0);
}

} // namespace
