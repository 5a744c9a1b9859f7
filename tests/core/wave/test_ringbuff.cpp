/*
 * Tests two ring buffers, one of doubles and one of bytes, that overwrite their oldest entries
 * once full. Pop takes from the oldest end, while NewestAt counts back from the latest value
 * without removing it. SetCapacity discards the contents when it accepts a size, and after Release
 * it has to run again before Push stores values.
 */
#include "core/wave/ringbuff.h"

#include <gtest/gtest.h>

namespace {

TEST(RingBuff, OverwritesOldestAndPopsOldestFirst) {
    TRingBuff ring(3);
    for (double v : {1.0, 2.0, 3.0, 4.0})
        ring.Push(v);
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_DOUBLE_EQ(ring.NewestAt(0), 4.0);
    EXPECT_DOUBLE_EQ(ring.NewestAt(2), 2.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 2.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 3.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 4.0);
    EXPECT_EQ(ring.Count(), 0);
    // An empty ring pops 0.0, the same as a stored zero, so Count is needed to tell the two apart.
    EXPECT_DOUBLE_EQ(ring.Pop(), 0.0);
    EXPECT_EQ(ring.Count(), 0);
}

TEST(RingBuff, InterleavedPushAndPopKeepFifoOrder) {
    TRingBuff ring(4);
    ring.Push(1);
    ring.Push(2);
    EXPECT_DOUBLE_EQ(ring.Pop(), 1.0);
    ring.Push(3);
    ring.Push(4);
    // One value of the first two is left, so this push makes four and fills the ring exactly; 2
    // must not be overwritten.
    ring.Push(5);
    EXPECT_DOUBLE_EQ(ring.Pop(), 2.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 3.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 4.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 5.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 0.0);
}

TEST(RingBuff, CapacityRules) {
    struct Case {
        int asked;
        int result;
        int capacity;
    };
    // A request for 1 is raised to the minimum of 2, whereas 0 and negative sizes are refused and
    // the old 5 stays.
    const Case cases[] = {{1, 1, 2}, {0, 0, 5}, {-3, 0, 5}, {2, 1, 2}, {2000, 1, 2000}};
    for (const auto& c : cases) {
        TRingBuff ring(5);
        ring.Push(7.0);
        EXPECT_EQ(ring.SetCapacity(c.asked), c.result) << c.asked;
        EXPECT_EQ(ring.Capacity(), c.capacity) << c.asked;
        // A refused capacity leaves the stored value alone; an accepted one empties the ring.
        EXPECT_EQ(ring.Count(), c.result ? 0 : 1) << c.asked;
    }
}

TEST(RingBuff, OutOfRangeReadsSlotZeroAndReleasedRingIsInert) {
    TRingBuff ring(3);
    ring.Push(10);
    ring.Push(20);
    // Slot 0 holds the first value pushed.
    EXPECT_DOUBLE_EQ(ring.NewestAt(-1), 10.0);
    EXPECT_DOUBLE_EQ(ring.NewestAt(3), 10.0);
    // LastIndex is the slot the latest NewestAt read: 0 after the out-of-range call, 1 once the
    // value 20 has been read.
    EXPECT_EQ(ring.LastIndex(), 0);
    EXPECT_DOUBLE_EQ(ring.NewestAt(1), 10.0);
    EXPECT_DOUBLE_EQ(ring.NewestAt(0), 20.0);
    EXPECT_EQ(ring.LastIndex(), 1);

    ring.Release();
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.Push(1.0), 0);
    EXPECT_DOUBLE_EQ(ring.NewestAt(0), 0.0);
    EXPECT_DOUBLE_EQ(ring.Pop(), 0.0);
    EXPECT_EQ(ring.SetCapacity(4), 1);
    EXPECT_EQ(ring.Push(1.0), 1);
}

TEST(RingBuff, PushBlockAndClear) {
    TRingBuff ring(2000);
    const double block[] = {1, 2, 3};
    EXPECT_EQ(ring.PushBlock(block, 3), 3);
    EXPECT_EQ(ring.PushBlock(nullptr, 3), 0);
    EXPECT_EQ(ring.PushBlock(block, 0), 0);
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.Clear(), 1);
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_EQ(ring.Capacity(), 2000);
}

TEST(RingByteBuff, AsTextShowsOldestFirstWithBlanksForNul) {
    TRingByteBuff ring(8);
    EXPECT_EQ(ring.AsText(), "");
    const std::uint8_t bytes[] = {65, 0, 66};
    ring.PushBlock(bytes, 3);
    EXPECT_EQ(ring.AsText(), "A B");
    EXPECT_EQ(ring.NewestByteAt(0), 66);
}

TEST(RingByteBuff, KeepsOnlyTheLatestBytes) {
    TRingByteBuff ring(4);
    const std::string text = "Start ADC";
    ring.PushBlock(reinterpret_cast<const std::uint8_t*>(text.data()), int(text.size()));
    EXPECT_EQ(ring.Count(), 4);
    // Nine characters go into four places, so only the last four remain, the blank before ADC
    // included.
    EXPECT_EQ(ring.AsText(), " ADC");
    EXPECT_EQ(ring.SetCapacity(1), 1);
    EXPECT_EQ(ring.Capacity(), 2);
    EXPECT_EQ(ring.SetCapacity(0), 0);
    EXPECT_EQ(ring.Capacity(), 2);
}

} // namespace
