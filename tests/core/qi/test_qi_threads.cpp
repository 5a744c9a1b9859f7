// The Qi analyser with real worker threads and the drained queue: progress, ends,
// restarts and destruction while workers run. Qt-free, so it also runs under
// ThreadSanitizer (see test_qi_threads.cmake).
#include "core/system/mainthreadposter.h"
#include "core/qi/qimatrix.h"
#include "core/system/threadpriority.h"
#include "core/system/workerpool.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int kSamples = 128;

// The seed shifts the phases and sets the second harmonic's amplitude, from 10 for channel 0 to 21
// for channel 11. Each channel thus has its own wave, and mixed-up channels would change the
// tables.
std::vector<double> pulseWave(int seed) {
    std::vector<double> x(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double h = 2.0 * std::numbers::pi * i / kSamples;
        x[i] = 50.0 + 30.0 * std::cos(h + 0.1 * seed) + (10.0 + seed) * std::sin(2 * h) +
               5.0 * std::cos(3 * h + seed) + 2.0 * std::cos(5 * h);
    }
    return x;
}

// One wave per channel. The tests build this before the analyser, so the sample buffers outlive
// the workers that were started on them.
struct Waves {
    std::vector<std::vector<double>> channel;
    Waves() {
        for (int k = 0; k < TMatrixCi::kChannelCount; ++k)
            channel.push_back(pulseWave(k));
    }
};

// Pumps the queue until `done` or a generous time-out (a failed run must not hang).
template <typename Done> bool pumpUntil(TaskQueuePoster& poster, Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        poster.pump(50);
    }
    return true;
}

// StartChannel gives 1 for an accepted start and 0 for a refused one, so the sum is 12 only when
// every channel was started.
int startAll(TMatrixCi& matrix, const Waves& waves) {
    int started = 0;
    for (int k = 0; k < TMatrixCi::kChannelCount; ++k)
        started += matrix.StartChannel(k, waves.channel[k].data(), kSamples);
    return started;
}

// All twelve starts come before the first pump. The end notices wait in the queue until then, so
// none of them can find a channel still idle, which would count as finished and bring the done
// code too early.
TEST(QiThreads, ProgressCountsUpThenDoneOnce) {
    const Waves waves;
    TaskQueuePoster poster;
    TMatrixCi matrix(poster);
    std::vector<int> reports;
    bool storedBeforeNotice = true;
    matrix.OnProgress = [&](int code) {
        reports.push_back(code);
        // Every channel that has ended has its results stored.
        for (int k = 0; k < TMatrixCi::kChannelCount; ++k) {
            const TVectorCi& c = matrix.channel(k);
            // A channel leaves the running state only when its end notice is handled, and by then
            // its progress must be 100.
            if (!c.workerRunning() && c.progress() != 100) storedBeforeNotice = false;
        }
    };
    ASSERT_EQ(startAll(matrix, waves), 12);
    ASSERT_TRUE(pumpUntil(poster, [&] { return !reports.empty() && reports.back() == 777; }));
    // Tasks still queued after the done code are run too, so that a second done report would show
    // up in the list.
    poster.drain();
    // The twelfth end is reported as 777 and not as 12.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 777};
    EXPECT_EQ(reports, expected);
    EXPECT_TRUE(storedBeforeNotice);
    EXPECT_EQ(matrix.finishedCount(), 12);
    for (int k = 0; k < TMatrixCi::kChannelCount; ++k) {
        EXPECT_EQ(matrix.channel(k).running(), 0);
        EXPECT_EQ(matrix.channel(k).state(), TVectorCi::kStateIdle) << "consumed by Compute";
    }
}

TEST(QiThreads, ThreadedRunMatchesInlineRun) {
    const Waves waves;
    InlinePoster inlinePoster;
    TMatrixCi reference(inlinePoster);
    // With the inline poster each start completes a run of its own, so the reference tables are
    // computed twelve times, the last time with every channel's result. The threaded analyser
    // computes them once, and the values must still be exactly equal.
    startAll(reference, waves);

    TaskQueuePoster poster;
    TMatrixCi matrix(poster);
    int done = 0;
    // The comparison adds 1 for the done code and 0 for a plain count.
    matrix.OnProgress = [&](int code) { done += code == 777; };
    startAll(matrix, waves);
    ASSERT_TRUE(pumpUntil(poster, [&] { return done == 1; }));
    for (int mode = 0; mode < 3; ++mode)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(matrix.GetValue(row, col, mode), reference.GetValue(row, col, mode));
}

TEST(QiThreads, InlinePosterReportsDoneAtEveryStart) {
    // The first end notice finds the other eleven channels idle, and idle counts as
    // finished: each start completes a whole run.
    const Waves waves;
    InlinePoster poster;
    TMatrixCi matrix(poster);
    std::vector<int> reports;
    matrix.OnProgress = [&](int code) { reports.push_back(code); };
    ASSERT_EQ(matrix.StartChannel(0, waves.channel[0].data(), kSamples), 1);
    EXPECT_EQ(reports, std::vector<int>{777});
    EXPECT_EQ(matrix.finishedCount(), 0) << "StartChannel resets the count after the run";
    startAll(matrix, waves);
    // One report comes from the single start above and twelve from startAll.
    EXPECT_EQ(reports, std::vector<int>(13, 777));
}

TEST(QiThreads, StartWhileRunningKeepsWorkerAndPoints) {
    const Waves waves;
    TaskQueuePoster poster;
    TMatrixCi matrix(poster);
    TVectorCi& channel = matrix.channel(3);
    ASSERT_EQ(matrix.StartChannel(3, waves.channel[3].data(), kSamples), 1);
    // The points are copied here because the channel's own buffer is what the refused calls below
    // might change.
    const std::vector<double> points(channel.points(), channel.points() + channel.pointCount());
    // The queue is not drained, so the worker's end cannot have arrived.
    ASSERT_TRUE(channel.workerRunning());
    // Every way into a busy channel must return 0 and leave the points alone. Channel 7's wave is
    // used so that an accepted call would be visible in the points.
    EXPECT_EQ(matrix.StartChannel(3, waves.channel[7].data(), kSamples), 0);
    EXPECT_EQ(channel.Start(waves.channel[7].data(), kSamples), 0);
    EXPECT_EQ(channel.StartWorker(), 0);
    EXPECT_EQ(channel.SetPoints(waves.channel[7].data(), 35), 0);
    EXPECT_TRUE(channel.workerRunning());
    EXPECT_EQ(std::vector<double>(channel.points(), channel.points() + channel.pointCount()),
              points);
    // The worker may have finished its computation long before this. The channel counts as running
    // until the pump handles the end notice.
    ASSERT_TRUE(pumpUntil(poster, [&] { return !channel.workerRunning(); }));
    EXPECT_EQ(channel.progress(), 100);
}

TEST(QiThreads, StopWorkerDropsEverythingOfIt) {
    const Waves waves;
    TaskQueuePoster poster;
    TMatrixCi matrix(poster);
    int reports = 0;
    matrix.OnProgress = [&](int) { ++reports; };
    ASSERT_EQ(matrix.StartChannel(0, waves.channel[0].data(), kSamples), 1);
    // Let the worker finish and post its end, then detach it before the end is run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop only watches the queue length and does not pump, because pumping would run the end
    // notice that this test needs to keep waiting.
    while (poster.pending() == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(poster.pending(), 1u);
    // Stopping does not take the notice out of the queue. It cuts the link to it, so the drain
    // below still runs the task, but nothing is reported and the progress stays 0.
    EXPECT_EQ(matrix.channel(0).StopWorker(), 1);
    EXPECT_FALSE(matrix.channel(0).workerRunning());
    EXPECT_EQ(matrix.channel(0).running(), 0);
    poster.drain();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(matrix.channel(0).progress(), 0);
    // The channel is idle at once and can start again.
    ASSERT_EQ(matrix.StartChannel(0, waves.channel[0].data(), kSamples), 1);
    // The other eleven channels are idle and count as finished, so this single channel ends the
    // run with exactly one report.
    ASSERT_TRUE(pumpUntil(poster, [&] { return reports == 1; }));
    EXPECT_EQ(matrix.channel(0).progress(), 100);
}

TEST(QiThreads, DestroyingWithRunningWorkersReportsNothing) {
    const Waves waves;
    TaskQueuePoster poster;
    // The counter is atomic so that a report made on a worker thread would be counted as well.
    std::atomic<int> reports{0};
    for (int round = 0; round < 40; ++round) {
        auto matrix = std::make_unique<TMatrixCi>(poster);
        matrix->OnProgress = [&](int) { ++reports; };
        startAll(*matrix, waves);
        // Vary the moment: at once, or after some workers have posted their ends.
        if (round % 2) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
            // Odd rounds wait for 1, 3, 5, 7, 9 or 11 posted ends, so at least one of the twelve
            // workers may still be busy at the reset. The 20 ms limit keeps a slow machine from
            // stalling the loop.
            while (poster.pending() < static_cast<std::size_t>(round % 12) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        }
        matrix.reset();
        // End notices of the destroyed analyser can still be queued. Running them now checks that
        // they do not reach it, and the next round starts with an empty queue.
        poster.drain();
    }
    EXPECT_EQ(reports.load(), 0);
}

TEST(QiThreads, HandlerMayRestartOrDestroyTheAnalyser) {
    const Waves waves;
    TaskQueuePoster poster;
    auto matrix = std::make_unique<TMatrixCi>(poster);
    int runs = 0;
    matrix->OnProgress = [&](int code) {
        if (code != 777) return;
        if (++runs == 1) {
            // This works because the channels have ended and are idle again when the done code is
            // reported. The new ends are queued and handled by later pumps, not inside this call.
            startAll(*matrix, waves); // a second run from inside the report
        } else {
            // The handler belongs to the analyser destroyed here, so nothing captured may be used
            // after this line. The analyser in turn must not touch its own members once the
            // handler returns.
            matrix.reset(); // the window closes on the result
        }
    };
    startAll(*matrix, waves);
    ASSERT_TRUE(pumpUntil(poster, [&] { return matrix == nullptr; }));
    EXPECT_EQ(runs, 2);
    poster.drain();
}

TEST(QiThreads, SeveralAnalysersShareOnePoster) {
    const Waves waves;
    TaskQueuePoster poster;
    constexpr int kAnalysers = 4;
    std::vector<std::unique_ptr<TMatrixCi>> matrices;
    std::vector<int> done(kAnalysers, 0);
    for (int a = 0; a < kAnalysers; ++a) {
        matrices.push_back(std::make_unique<TMatrixCi>(poster));
        // The index is captured by value because the loop variable changes, while the vector is
        // shared by reference and already has its full size.
        matrices.back()->OnProgress = [&done, a](int code) { done[a] += code == 777; };
    }
    for (auto& m : matrices)
        startAll(*m, waves);
    // The wait ends when each analyser has reported at least once. The drain after it lets a
    // surplus report arrive before the counts are compared with exactly 1.
    ASSERT_TRUE(pumpUntil(poster, [&] {
        for (int d : done)
            if (d == 0) return false;
        return true;
    }));
    poster.drain();
    EXPECT_EQ(done, std::vector<int>(kAnalysers, 1));
    // All analysers got the same waves, so sharing the queue and the workers must not change the
    // outcome.
    for (int a = 1; a < kAnalysers; ++a)
        EXPECT_EQ(matrices[a]->Stability(0), matrices[0]->Stability(0));
}

TEST(QiThreads, QueueRunsTasksInPostingOrderFromManyThreads) {
    // The posting threads only add tasks. The list is filled later by drain on this thread, after
    // the joins, so it needs no lock.
    TaskQueuePoster poster;
    std::vector<int> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&poster, &seen, t] {
            for (int i = 0; i < 100; ++i)
                poster.post([&seen, t, i] { seen.push_back(t * 1000 + i); });
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(poster.pending(), 400u);
    EXPECT_EQ(poster.drain(), 400u);
    std::vector<int> last(4, -1);
    for (int v : seen) {
        // A value holds the thread in its thousands and the step below that: 2037 is step 37 of
        // thread 2. Only the order within one thread is fixed; tasks of different threads may
        // interleave freely.
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
    // On an empty queue a wait of 0 returns false at once.
    EXPECT_FALSE(poster.runOne(0));
}

TEST(QiThreads, PoolRunsEveryJobAtLowerPriority) {
    // A larger nice value means a lower priority, so each job must read more than this thread's
    // value.
    const int mainNice = currentThreadNice();
    std::atomic<int> ran{0};
    std::atomic<bool> allLowered{true};
    {
        WorkerPool pool(3);
        EXPECT_EQ(pool.threadCount(), 3);
        TaskQueuePoster done;
        for (int i = 0; i < 200; ++i) {
            pool.submit([&] {
                if (currentThreadNice() <= mainNice) allLowered = false;
                // The atomic increment returns 200 to one job only, and that job wakes the waiting
                // thread through the queue. Leaving the block before then would drop jobs that
                // have not begun.
                if (++ran == 200) done.post([] {});
            });
        }
        ASSERT_TRUE(done.runOne(30000));
    }
    EXPECT_EQ(ran.load(), 200);
    EXPECT_TRUE(allLowered.load());
}

TEST(QiThreads, PoolDestructionDropsQueuedJobsAndJoins) {
    std::atomic<int> ran{0};
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    {
        // With a single thread, the first job blocks the ten behind it until release is set.
        WorkerPool pool(1);
        pool.submit([&] {
            started = true;
            while (!release)
                std::this_thread::yield();
            ++ran;
        });
        for (int i = 0; i < 10; ++i)
            pool.submit([&] { ++ran; });
        // On a loaded machine the worker may take long to begin: a job not yet begun
        // would be dropped with the others.
        while (!started)
            std::this_thread::yield();
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
        // The join makes sure that release is set before the pool is destroyed. Otherwise the
        // destructor would wait for a job that never stops spinning.
        releaser.join();
        // The destructor waits for the running job; the queued ones may or may not have
        // started by then, but none runs after it returns.
    }
    const int after = ran.load();
    // The first job had begun, so it is always counted. The queued ones may add up to ten more,
    // and after the destructor the number must stand still.
    EXPECT_GE(after, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ran.load(), after);
}

TEST(QiThreads, OwnPoolForAnAnalyser) {
    const Waves waves;
    // The pool is declared before the analyser that borrows it, so it outlives it. Two threads
    // serve twelve channels, so at most two run at once and the rest wait their turn; the run must
    // still reach its done code.
    WorkerPool pool(2);
    TaskQueuePoster poster;
    TMatrixCi matrix(poster, &pool);
    int done = 0;
    matrix.OnProgress = [&](int code) { done += code == 777; };
    startAll(matrix, waves);
    ASSERT_TRUE(pumpUntil(poster, [&] { return done == 1; }));
}

TEST(QiThreads, WorkerThreadLowersItself) {
    int before = 0;
    int after = 0;
    bool lowered = false;
    std::thread t([&] {
        // These variables are written on the worker thread and read only after the join, so they
        // need not be atomic.
        before = currentThreadNice();
        lowered = lowerCurrentThreadPriority();
        after = currentThreadNice();
    });
    t.join();
    ASSERT_TRUE(lowered);
    EXPECT_GT(after, before);
    EXPECT_EQ(currentThreadNice(), before) << "only the worker thread changes";
}

} // namespace
