// The program's poster: tasks posted from any thread run on the main thread, in order,
// when the event loop (or a pumped wait) gets to them.
#include "core/qi/qimatrix.h"
#include "core/system/qtposter.h"

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(QtPoster, TasksFromWorkerThreadsRunOnTheMainThreadInOrder) {
    QtMainThreadPoster poster;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> seen;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            poster.post([&, i] {
                seen.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    // The join guarantees that the posts are done before the check below, so an empty vector there
    // shows that post() only queues a task and does not run it in the calling thread.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the main thread processes events";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One pump may return before the last task has run, so it is repeated until 50 have arrived;
    // the deadline turns a lost task into a failed check instead of a hang.
    while (seen.size() < 50 && std::chrono::steady_clock::now() < limit)
        poster.pump(100);
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(QtPoster, PumpReturnsWhenNothingArrives) {
    QtMainThreadPoster poster;
    const auto start = std::chrono::steady_clock::now();
    poster.pump(30);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(QtPoster, TasksOfADestroyedContextAreDropped) {
    auto context = std::make_unique<QObject>();
    QtMainThreadPoster poster(context.get());
    bool ran = false;
    poster.post([&] { ran = true; });
    // The task is already queued when its context dies, so processing events afterwards would run
    // it if it had not been dropped.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(QtPoster, AnalyserCompletesThroughTheEventLoop) {
    std::vector<double> wave(128);
    for (int i = 0; i < 128; ++i)
        wave[i] = (i % 32) * 1.5 - (i % 7);
    TMatrixCi matrix(applicationPoster());
    std::vector<int> reports;
    matrix.OnProgress = [&](int code) { reports.push_back(code); };
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ(matrix.StartChannel(k, wave.data(), 128), 1);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The empty() test must come first, since back() on an empty vector is undefined.
    while ((reports.empty() || reports.back() != 777) && std::chrono::steady_clock::now() < limit)
        applicationPoster().pump(100);
    // Twelve channels give twelve reports: the codes count up from 1 to 11, and 777 takes the
    // place of 12.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 777};
    EXPECT_EQ(reports, expected);
}

} // namespace
