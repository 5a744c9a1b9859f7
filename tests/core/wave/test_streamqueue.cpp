/*
 * Tests a bounded sample queue that tells its reader where the stream is broken. MarkGap,
 * overwriting when full and Clear with unread samples each leave a break, and Pop sets its flag on
 * the first sample that follows one. In the table, each case gets a fresh queue of capacity 8, its
 * steps fill it, and drain collects the flagged values.
 */
#include "core/wave/streamqueue.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Consecutive numbers make a sample's value its place in the stream, so a jump such as 4 to 10 is
// a visible loss.
std::vector<double> run(double from, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = from + i;
    return v;
}

// Takes everything; returns the values that came right after a gap.
std::vector<double> drain(StreamQueue& q) {
    std::vector<double> afterGaps;
    while (q.Count() > 0) {
        // Starting from true means a Pop that left the flag unwritten would show up as a false
        // gap.
        bool gap = true;
        const double x = q.Pop(&gap);
        if (gap) afterGaps.push_back(x);
    }
    return afterGaps;
}

TEST(StreamQueue, GapsAreReportedAtTheFirstSampleAfterThem) {
    struct Case {
        const char* what;
        void (*steps)(StreamQueue&);
        std::vector<double> afterGaps;
    };
    const Case cases[] = {
        {"a whole stream has no gap",
         [](StreamQueue& q) {
             // The temporary vector lives only until the end of this statement, so PushBlock has
             // to copy the samples before it returns.
             q.PushBlock(run(0, 5).data(), 5);
             q.PushBlock(run(5, 5).data(), 5);
         },
         {}},
        {"a batch lost between two queued ones",
         [](StreamQueue& q) {
             q.PushBlock(run(0, 5).data(), 5);
             q.MarkGap();
             q.MarkGap(); // several losses in a row are one gap
             q.PushBlock(run(10, 5).data(), 5);
         },
         {10}},
        {"a loss before anything was queued",
         [](StreamQueue& q) {
             q.MarkGap();
             q.PushBlock(run(3, 2).data(), 2);
         },
         {3}},
        {"a loss after the last queued sample waits for the next",
         [](StreamQueue& q) {
             q.PushBlock(run(0, 3).data(), 3);
             q.MarkGap();
         },
         {}},
        {"a full queue overwrites its oldest samples",
         [](StreamQueue& q) {
             q.PushBlock(run(0, 6).data(), 6);
             q.Pop();
             q.PushBlock(run(6, 12).data(), 12); // 8 kept of 17: 10..17
         },
         {10}},
        {"a loss marked at samples later overwritten is one gap",
         [](StreamQueue& q) {
             q.PushBlock(run(0, 2).data(), 2);
             q.Pop();
             q.MarkGap();
             // With 1 still queued there are 13 samples for 8 places; the mark before 20 is
             // overwritten too, and both losses appear once, at 24.
             q.PushBlock(run(20, 12).data(), 12); // keeps 24..31
         },
         {24}},
        {"a cleared queue",
         [](StreamQueue& q) {
             q.PushBlock(run(0, 5).data(), 5);
             q.Pop();
             // Samples 1 to 4 are unread when the queue is cleared, so the next one pushed counts
             // as following a loss.
             q.Clear();
             q.PushBlock(run(10, 2).data(), 2);
         },
         {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamQueue q(8);
        c.steps(q);
        EXPECT_EQ(drain(q), c.afterGaps);
    }
}

TEST(StreamQueue, AGapReportedOnceAcrossSeparateTakes) {
    StreamQueue q(100);
    q.PushBlock(run(0, 3).data(), 3);
    bool gap = true;
    EXPECT_EQ(q.Pop(&gap), 0.0);
    EXPECT_FALSE(gap);
    q.MarkGap();
    q.PushBlock(run(50, 2).data(), 2);
    // 1 and 2 were queued before the mark, so they come out unflagged although the loss is already
    // marked.
    EXPECT_EQ(q.Pop(&gap), 1.0);
    EXPECT_FALSE(gap);
    EXPECT_EQ(q.Pop(&gap), 2.0);
    EXPECT_FALSE(gap);
    EXPECT_EQ(q.Pop(&gap), 50.0);
    EXPECT_TRUE(gap);
    EXPECT_EQ(q.Pop(&gap), 51.0);
    EXPECT_FALSE(gap);
    EXPECT_EQ(q.Pop(&gap), 0.0) << "empty";
    EXPECT_FALSE(gap);
}

} // namespace
