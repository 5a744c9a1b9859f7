/*
 * Drives TKRV4_1 from a recording to a stored result, with two kinds of analyser behind it. Assign
 * or SetChannel hands samples to the twelve channels; progress numbers come back through the
 * handler, and 777 makes the engine compute, fill live and result, and call OnResult with the tag.
 * EngineFixture scripts those reports through a ScriptState that the test shares with the analyser
 * the engine owns, so endings can be played in any order. RealQiFixture uses real workers, whose
 * reports arrive through a poster.
 */
#include "core/krv/channelorder.h"
#include "core/krv/krv_engine.h"
#include "core/system/mainthreadposter.h"
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A scripted Qi analyser: a started channel stays busy until the test ends it; every end
// reports the number of idle channels, or 777 when all twelve are idle. Pumps run the
// queued actions.
struct ScriptState {
    std::function<void(int)> handler;
    bool busy[12] = {};
    std::vector<std::vector<double>> lastData = std::vector<std::vector<double>>(12);
    std::vector<int> startLog;
    // Indexed by mode, row and column; modes 1 and 2 supply sides 0 and 1 of the computation.
    double value[3][8][8] = {};
    std::deque<std::function<void()>> pumped;
    bool refuseAll = false;

    void end(int k) {
        // Cleared before the count, so the ending channel counts as idle: with all twelve busy,
        // the first ending reports 1 and the last 777. It also lets the handler start the same
        // channel again from inside the report.
        busy[k] = false;
        int idle = 0;
        for (bool b : busy)
            idle += b ? 0 : 1;
        if (!handler) return;
        const auto report = handler; // the handler may clear it
        report(idle == 12 ? 777 : idle);
    }
};

class ScriptedQi final : public KrvQiSource {
public:
    explicit ScriptedQi(std::shared_ptr<ScriptState> s) : s_(std::move(s)) {}
    void SetProgressHandler(std::function<void(int)> h) override { s_->handler = std::move(h); }
    int StartChannel(int k, const double* samples, int n) override {
        // A refused start returns 0 and leaves no trace, so lastData and startLog hold accepted
        // starts only.
        if (k < 0 || k > 11 || s_->busy[k] || s_->refuseAll) return 0;
        s_->busy[k] = true;
        s_->lastData[k].assign(samples, samples + n);
        s_->startLog.push_back(k);
        return 1;
    }
    double GetValue(int row, int col, int mode) const override { return s_->value[mode][row][col]; }
    std::function<void(int)> PumpStep() const override {
        // The step holds its own share of the state, since an action may destroy the engine, and
        // this analyser with it, while the step is still running.
        return [s = s_](int) {
            if (s->pumped.empty()) return;
            // Taken off the queue before it runs, so an action that adds to the queue or pumps
            // again does not disturb or repeat itself.
            auto action = std::move(s->pumped.front());
            s->pumped.pop_front();
            action();
        };
    }

private:
    std::shared_ptr<ScriptState> s_;
};

TPulsWavePacket makePacket(double scale, int n = 128) {
    TPulsWavePacket p;
    for (int k = 0; k < 12; ++k) {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            v[static_cast<std::size_t>(i)] =
                scale * (std::sin(2 * M_PI * (k + 1) * i / n) +
                         0.3 * std::cos(2 * M_PI * 3 * i / n) + 0.01 * k);
        // The period 700 + 10 * k and the k + 1 cycles per wave tell the channels apart, so a
        // mix-up of two channels changes the result.
        p.SetChannel(v.data(), n, 700 + 10 * k, k);
    }
    return p;
}

// Gives all four groups the same cells: row a, columns 1 to 6 twice over, and an alternating
// not-yang flag. It changes the tables it is given; the returned snapshot does not follow later
// changes to them.
KrvModel cellModel(TTabChange& t, int a) {
    for (auto& g : t.cells)
        for (auto& row : g)
            for (int c = 0; c < 12; ++c)
                row[c] = {a, (c % 6) + 1, c % 2};
    return t.Snapshot();
}

struct EngineFixture : ::testing::Test {
    QTemporaryDir tmp;
    TTabChange tables{tmp.path()};
    std::shared_ptr<ScriptState> qi = std::make_shared<ScriptState>();
    // Declared after tables, to which it is given a pointer, so that it is destroyed before them.
    std::unique_ptr<TKRV4_1> engine;
    std::vector<int> reports;

    void SetUp() override {
        cellModel(tables, 2);
        // The two modes differ so that swapped sides would show: row 5, column 0 is 0.07 in mode 1
        // and 0.12 in mode 2.
        for (int m = 1; m <= 2; ++m)
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 5; ++c)
                    qi->value[m][r][c] = 0.01 * (r - c) * m + 0.02;
        engine = makeEngine(qi);
    }
    std::unique_ptr<TKRV4_1> makeEngine(std::shared_ptr<ScriptState> s) {
        auto e = std::make_unique<TKRV4_1>(std::make_unique<ScriptedQi>(s), &tables);
        e->SetSignFolder(tmp.path());
        e->OnResult = [this](int t) { reports.push_back(t); };
        return e;
    }
    // Visits each channel once, so a channel that the engine restarts from inside its own ending
    // report is still busy afterwards.
    void endAll(ScriptState& s) {
        for (int k = 0; k < 12; ++k)
            if (s.busy[k]) s.end(k);
    }
    // Calculates the reference without an engine: the analyser's values, the given model and the
    // same sign folder go straight into computeKrv.
    KrvComputation expected(const ScriptState& s, const KrvModel& m) {
        KrvQiInput in;
        for (int side = 0; side < 2; ++side)
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 5; ++c)
                    in.q[side][r][c] = s.value[side + 1][r][c];
        KrvComputation out;
        computeKrv(in, m, T_SignFile(tmp.path()), out);
        return out;
    }
};

// Compares bytes, with no tolerance, so both records must come from the same arithmetic on the
// same input. computeKrv is not given the packet and so cannot fill w, which the engine derives
// from the recording's periods.
bool sameTables(const TDataKRV& a, const TDataKRV& b) {
    // Everything computeKrv fills: the record up to w, and from T on.
    return std::memcmp(&a, &b, offsetof(TDataKRV, w)) == 0 &&
           std::memcmp(&a.T, &b.T, sizeof(TDataKRV) - offsetof(TDataKRV, T)) == 0;
}

TEST_F(EngineFixture, ReportsOnlyOnCompletionWithTheLatestTag) {
    engine->Assign(makePacket(1.0), 41);
    EXPECT_EQ(qi->startLog.size(), 12u);
    // A number other than 777 is progress, not completion, so nothing is computed.
    engine->OnCiEvent(5);
    EXPECT_EQ(engine->done, 0);
    EXPECT_EQ(engine->computed, 0);
    EXPECT_TRUE(reports.empty());

    for (int k = 0; k < 11; ++k)
        qi->end(k);
    EXPECT_TRUE(reports.empty());
    qi->end(11);
    ASSERT_EQ(reports, std::vector<int>{41});
    EXPECT_EQ(engine->done, 1);
    EXPECT_EQ(engine->computed, 1);
    EXPECT_TRUE(sameTables(engine->live, expected(*qi, engine->Model()).record));
    EXPECT_DOUBLE_EQ(engine->idxE, expected(*qi, engine->Model()).idxE);

    // A direct completion report computes again and reports once more, with the tag.
    engine->OnCiEvent(777);
    EXPECT_EQ(reports, (std::vector<int>{41, 41}));
}

TEST_F(EngineFixture, SetChannelClearsDoneAndKeepsTheSamples) {
    engine->Assign(makePacket(1.0), 1);
    endAll(*qi);
    ASSERT_EQ(engine->done, 1);
    const double s[4] = {1, 2, 3, 4};
    // Only channel 3 is started again, so its single ending makes all twelve idle and sends 777.
    // No period is passed in, and the old one is not kept: TPLS[3] becomes 0.
    engine->SetChannel(3, s, 4, 7);
    EXPECT_EQ(engine->done, 0);
    EXPECT_EQ(engine->tag, 7);
    EXPECT_EQ(engine->packet.Channel[3].count(), 4);
    EXPECT_EQ(engine->packet.TPLS[3], 0.0);
    EXPECT_EQ(qi->lastData[3], (std::vector<double>{1, 2, 3, 4}));
    qi->end(3);
    EXPECT_EQ(reports, (std::vector<int>{1, 7}));
}

TEST_F(EngineFixture, ReassignWhileWorkersRunNeverMixesRecordings) {
    const TPulsWavePacket first = makePacket(1.0), second = makePacket(-2.0);
    engine->Assign(first, 1);
    for (int k = 0; k < 6; ++k)
        qi->end(k);
    qi->startLog.clear();
    engine->Assign(second, 2);
    // The idle half restarts at once; the busy half is refused and waits.
    EXPECT_EQ(qi->startLog, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int k = 0; k < 6; ++k)
        qi->end(k);
    // All of the second recording's idle channels are done, but 6..11 still hold the
    // first recording: that completion must not count.
    for (int k = 6; k < 12; ++k) {
        // Each of these endings reports 7, the six finished channels plus this one. The channel is
        // busy again before the next ending, so 777 cannot arrive until endAll ends the restarted
        // ones.
        qi->end(k); // the old worker ends; the engine restarts the channel at once
        EXPECT_TRUE(qi->busy[k]) << k;
    }
    EXPECT_TRUE(reports.empty());
    endAll(*qi);
    EXPECT_EQ(reports, std::vector<int>{2});
    for (int k = 0; k < 12; ++k) {
        const auto v = second.Channel[static_cast<std::size_t>(k)].values();
        EXPECT_EQ(qi->lastData[k], std::vector<double>(v.begin(), v.end())) << k;
    }
}

TEST_F(EngineFixture, CompletionWithARefusedChannelWaits) {
    engine->Assign(makePacket(1.0), 1);
    qi->refuseAll = true;
    engine->Assign(makePacket(2.0), 2); // every channel is busy: all refused
    endAll(*qi);                        // 777 arrives, but the restarts are refused too
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(engine->done, 0);
    qi->refuseAll = false;
    engine->OnCiEvent(3); // any report retries the refused channels
    // Twelve starts from the first Assign and twelve from this retry; the refused attempts are not
    // logged.
    EXPECT_EQ(qi->startLog.size(), 24u);
    endAll(*qi);
    EXPECT_EQ(reports, std::vector<int>{2});
}

TEST_F(EngineFixture, ModelIsTakenWhenTheComputationIsRequested) {
    const KrvModel before = tables.Snapshot();
    auto second = std::make_shared<ScriptState>();
    // Both engines get the same analyser values and the same recording, so a difference between
    // their records can only come from the tables.
    std::memcpy(second->value, qi->value, sizeof qi->value);
    auto other = makeEngine(second);

    engine->Assign(makePacket(1.0), 1);
    // Another window changes the global tables while the first engine computes.
    cellModel(tables, 5);
    tables.yangBase[0] = 99;
    tables.divisor[2] = 7;
    const KrvModel changed = tables.Snapshot();
    // This engine takes its model here, after the change, while the first one took its model in
    // its own Assign above.
    other->Assign(makePacket(1.0), 1);
    endAll(*qi);
    endAll(*second);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(sameTables(engine->live, expected(*qi, before).record));
    EXPECT_TRUE(sameTables(other->live, expected(*second, changed).record));
    EXPECT_FALSE(sameTables(engine->live, other->live));
}

TEST_F(EngineFixture, WaitDonePumpsAndReturnsAtItsLimit) {
    EXPECT_EQ(engine->WaitDone(0), 0);
    engine->Assign(makePacket(1.0), 1);
    engine->done = 1;
    EXPECT_EQ(engine->WaitDone(0), 0); // a limit of 0 never looks
    // Put back to 0, or the next wait would find the work done already and would not need to pump.
    engine->done = 0;
    bool sawWaiting = false;
    // Each pump step runs one action: first this look at IsWaiting, then the twelve endings, the
    // last of which sends 777 and sets done from inside the wait.
    qi->pumped.push_back([&] { sawWaiting = engine->IsWaiting(); });
    for (int k = 0; k < 12; ++k)
        qi->pumped.push_back([this, k] { qi->end(k); });
    EXPECT_EQ(engine->WaitDone(30), 1);
    EXPECT_TRUE(sawWaiting);
    EXPECT_FALSE(engine->IsWaiting());
    EXPECT_EQ(reports, std::vector<int>{1});

    engine->Assign(makePacket(1.0), 2);
    EXPECT_EQ(engine->WaitDone(0.05), 0); // nothing comes: time-out, still running
    EXPECT_EQ(engine->done, 0);
}

TEST_F(EngineFixture, EngineFreedInsideItsWaitEndsTheWait) {
    engine->Assign(makePacket(1.0), 1);
    qi->pumped.push_back([this] { qi->end(0); });
    qi->pumped.push_back([this] { engine.reset(); }); // the owner closes meanwhile
    qi->pumped.push_back([this] { qi->end(1); });
    // The second action empties the engine pointer while WaitDone is still on the stack, so the
    // call goes through a raw pointer. Afterwards only the returned value may be used, not the
    // pointer.
    TKRV4_1* raw = engine.get();
    EXPECT_EQ(raw->WaitDone(30), 0);
    EXPECT_EQ(engine, nullptr);
    EXPECT_FALSE(qi->handler); // the analyser no longer reports to it
}

TEST_F(EngineFixture, ResultHandlerMayFreeTheEngine) {
    engine->OnResult = [this](int t) {
        // The tag is recorded before the reset, because this lambda is stored in the engine and
        // its captures may be gone once the engine is.
        reports.push_back(t);
        engine.reset();
    };
    engine->Assign(makePacket(1.0), 4);
    endAll(*qi);
    EXPECT_EQ(reports, std::vector<int>{4});
    EXPECT_EQ(engine, nullptr);
}

TEST_F(EngineFixture, CurvesFollowTheChannelOrder) {
    TPulsWavePacket p = makePacket(1.5);
    engine->Assign(p, 1);
    endAll(*qi);
    const TDataKRV& d = engine->live;
    // With periods of 700 + 10 * k, w[1] is (710 + 770) / 2 = 740, w[2] is (700 + 760) / 2 = 730
    // and the mean w[0] is 755. Slots 7 to 18 hold the single channels in ChannelOrder.
    EXPECT_DOUBLE_EQ(d.w[1], (p.TPLS[1] + p.TPLS[7]) / 2);
    EXPECT_DOUBLE_EQ(d.w[2], (p.TPLS[0] + p.TPLS[6]) / 2);
    double mean = 0;
    for (int k = 0; k < 12; ++k)
        mean += p.TPLS[k] / 12;
    EXPECT_NEAR(d.w[0], mean, 1e-9);
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(d.w[m + 7], p.TPLS[ChannelOrder[m]]);

    // Each curve is its wave's series over harmonics 1..63 (the mean left out); the pair
    // and total curves are plain sums.
    for (int m = 0; m < 12; ++m) {
        // The waves have at most 12 cycles, well within 63 harmonics, so the series gives back the
        // samples less their mean, up to rounding.
        const auto v = p.Channel[ChannelOrder[m]].values();
        double mu = 0;
        for (double x : v)
            mu += x / 128;
        for (int j = 0; j < 128; j += 9)
            EXPECT_NEAR(d.curve[m + 7][j], v[j] - mu, 1e-9) << m << ' ' << j;
    }
    for (int j = 0; j < 128; ++j) {
        EXPECT_NEAR(d.curve[1][j], d.curve[7][j] + d.curve[8][j], 1e-9);
        double sum = 0;
        for (int m = 0; m < 12; ++m)
            sum += d.curve[m + 7][j];
        EXPECT_NEAR(d.curve[0][j], sum, 1e-9);
    }
}

TEST(KrvCurves, TableAgreesWithDirectEvaluationForAnyLength) {
    // At 128 the table falls on the samples themselves; at 100 it steps by 100 / 128 = 0.78 of a
    // sample, so it must evaluate between them. The squared term keeps the wave from being
    // periodic, which spreads it over many harmonics.
    for (int n : {128, 100, 200, 37}) {
        TEDATA wave;
        for (int i = 0; i < n; ++i)
            wave.Append(3 * std::sin(2 * M_PI * 2 * i / n) + std::cos(2 * M_PI * 17 * i / n) +
                        0.5 * std::sin(2 * M_PI * 40 * i / n + 0.3) + 5 + 0.001 * i * i);
        ASSERT_TRUE(wave.Transform());
        double table[128];
        SampleCurve(wave, table);
        for (int j = 0; j < 128; ++j)
            EXPECT_NEAR(table[j], wave.SeriesAt(double(j) * n / 128), 1e-12) << n << ' ' << j;
    }
}

TEST_F(EngineFixture, ShortChannelsAreSampledOverTheirWholeLength) {
    // A 64-sample channel is sampled at j·64/128: its one period spreads over 128 points.
    TPulsWavePacket p = makePacket(1.0, 64);
    engine->Assign(p, 1);
    endAll(*qi);
    TEDATA wave = p.Channel[1];
    ASSERT_TRUE(wave.Transform());
    for (int j = 0; j < 128; ++j)
        EXPECT_NEAR(engine->live.curve[7][j], wave.SeriesAt(j * 64.0 / 128), 1e-12) << j;
    // Point 80 is sample 40 of 64, where the two-cycle sine is at its peak of 1 and the cosine
    // adds about 0.21.
    EXPECT_GT(std::abs(engine->live.curve[7][80]), 0.5); // not zeros past the 64th point
}

TEST_F(EngineFixture, PackAndLoadBlob) {
    engine->Assign(makePacket(1.0), 1);
    endAll(*qi);
    engine->live.notes = 0xdeadbeef; // whatever sits there in memory is not stored
    engine->Pack();
    ASSERT_TRUE(engine->result.value);
    const QByteArray packed = *engine->result.value;
    // The 24144 bytes of the record and the closing zero byte.
    ASSERT_EQ(packed.size(), 24145);
    // Starts at 1, so a 0 afterwards must have come from the packed bytes; the record keeps notes
    // at offset 23368.
    uint64_t notesBytes = 1;
    std::memcpy(&notesBytes, packed.constData() + 23368, 8);
    EXPECT_EQ(notesBytes, 0u);

    // The statistics list's field: the record followed by zeros up to 26000 bytes.
    QByteArray field(26000, '\0');
    std::memcpy(field.data(), packed.constData(), 24144);
    std::memset(field.data() + 23368, 0x7f, 8); // a foreign writer's notes bytes
    auto reader = makeEngine(std::make_shared<ScriptState>());
    reader->notes = QStringLiteral("old");
    ASSERT_EQ(reader->LoadBlob(field), 1);
    EXPECT_EQ(reader->live.notes, 0u);
    EXPECT_TRUE(reader->notes.isEmpty());
    // The stored form keeps the full length of the field: 26000 / 8 = 3250.
    EXPECT_EQ(reader->result.count, 3250);
    for (int j = 0; j < 128; ++j)
        EXPECT_EQ(reader->live.curve[7][j], engine->live.curve[7][j]);
    reader->Pack();
    // Packing again drops the padding and the foreign notes bytes, which leaves the same 24145
    // bytes as before.
    EXPECT_EQ(*reader->result.value, packed);

    // Refusals leave both the record and the stored form as they were.
    const QByteArray before = *reader->result.value;
    EXPECT_EQ(reader->LoadBlob(QByteArray(100, '\1')), 0);
    // One byte short of a whole record.
    EXPECT_EQ(reader->LoadBlob(QByteArray(24143, '\1')), 0);
    EXPECT_EQ(reader->LoadBlob(std::nullopt), 0);
    EXPECT_EQ(*reader->result.value, before);
    EXPECT_EQ(std::memcmp(&reader->live, before.constData(), 24144), 0);
}

// Tables near the limits of the doubles overflow the computation: its numbers are refused
// as a whole (zeros, and the engine says so), never stored or drawn as infinities; the
// next computation on sound tables is computed again.
TEST_F(EngineFixture, ResultsBeyondTheDoublesAreRefused) {
    // A relation is (value - base) / divisor * 100, and 1e308 / 55 * 100 is about 1.82e308, just
    // above the largest double of about 1.80e308.
    tables.yangBase[0] = 1e308;
    engine->Assign(makePacket(1.0), 1);
    endAll(*qi);
    ASSERT_EQ(engine->done, 1);
    EXPECT_EQ(engine->nonFinite, 1);
    // computeKrv itself lets the overflow through, so the zeros checked below are the work of the
    // engine. The run still counts as done, and nonFinite is what tells a refused result from a
    // real one.
    KrvComputation refused = expected(*qi, tables.Snapshot());
    EXPECT_FALSE(krvComputationFinite(refused)) << "the tables do overflow";
    KrvComputation zeros;
    EXPECT_TRUE(krvStagesFinite(engine->results));
    EXPECT_EQ(std::memcmp(&engine->results, &zeros.results, sizeof zeros.results), 0);
    EXPECT_EQ(engine->idxE, 0.0);
    EXPECT_TRUE(sameTables(engine->live, zeros.record));

    tables.yangBase[0] = 26;
    engine->Assign(makePacket(1.0), 2);
    endAll(*qi);
    EXPECT_EQ(engine->nonFinite, 0);
    EXPECT_TRUE(sameTables(engine->live, expected(*qi, tables.Snapshot()).record));
}

TEST_F(EngineFixture, SameRecordingTwiceGivesTheSameRecord) {
    engine->Assign(makePacket(1.0), 1);
    endAll(*qi);
    const QByteArray first = *engine->result.value;
    engine->Assign(makePacket(1.0), 2);
    endAll(*qi);
    // Equal in every byte, so nothing left over from the first run may enter the second.
    EXPECT_EQ(*engine->result.value, first);
}

// The engine on the program's analyser, its workers on real threads.
struct RealQiFixture : ::testing::Test {
    QTemporaryDir tmp;
    TTabChange tables{tmp.path()};
    TaskQueuePoster poster;
    std::vector<int> reports;

    void SetUp() override { cellModel(tables, 3); }
    std::unique_ptr<TKRV4_1> makeEngine(MainThreadPoster& through) {
        auto e = std::make_unique<TKRV4_1>(through, &tables);
        e->SetSignFolder(tmp.path());
        e->OnResult = [this](int t) { reports.push_back(t); };
        return e;
    }
    // Gives the reference bytes for a recording from an engine of its own. That engine reports tag
    // 99 into the shared list, so a caller must clear reports before checking them.
    QByteArray runAlone(const TPulsWavePacket& p) {
        auto e = makeEngine(poster);
        e->Assign(p, 99);
        EXPECT_EQ(e->WaitDone(60), 1);
        return *e->result.value;
    }
};

TEST_F(RealQiFixture, ComputesFromTheAnalysersValues) {
    auto engine = makeEngine(poster);
    engine->Assign(makePacket(1.0), 5);
    ASSERT_EQ(engine->WaitDone(60), 1);
    EXPECT_EQ(reports, std::vector<int>{5});
    KrvQiInput in;
    double magnitude = 0;
    for (int side = 0; side < 2; ++side)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) {
                in.q[side][r][c] = engine->Qi().GetValue(r, c, side + 1);
                // Guards against an analyser that returns nothing but zeros, for which the
                // comparison below would prove little.
                magnitude += std::abs(in.q[side][r][c]);
            }
    EXPECT_GT(magnitude, 0.0);
    KrvComputation expected;
    computeKrv(in, engine->Model(), T_SignFile(tmp.path()), expected);
    EXPECT_TRUE(sameTables(engine->live, expected.record));
    EXPECT_DOUBLE_EQ(engine->live.w[1], (710 + 770) / 2.0); // periods of channels 1 and 7
}

TEST_F(RealQiFixture, ReassignBeforeTheWorkersEndGivesTheSecondRecording) {
    const TPulsWavePacket first = makePacket(1.0), second = makePacket(-1.0, 100);
    const QByteArray alone = runAlone(second);
    reports.clear();
    auto engine = makeEngine(poster);
    engine->Assign(first, 1);
    engine->Assign(second, 2); // every worker still runs: all twelve are refused
    ASSERT_EQ(engine->WaitDone(60), 1);
    // Delivers whatever is still queued after the wait, so that a late extra report would show in
    // the check below.
    poster.drain();
    EXPECT_EQ(reports, std::vector<int>{2});
    EXPECT_EQ(*engine->result.value, alone);
}

TEST_F(RealQiFixture, InlineAnalyserFinishesInsideAssign) {
    const TPulsWavePacket p = makePacket(2.0);
    const QByteArray queued = runAlone(p);
    reports.clear();
    InlinePoster inlinePoster;
    auto engine = makeEngine(inlinePoster);
    engine->Assign(p, 3);
    // No wait is needed: the reports come in while Assign is still running, so the engine has to
    // cope with a completion before Assign returns.
    EXPECT_EQ(engine->done, 1);
    EXPECT_EQ(reports, std::vector<int>{3});
    EXPECT_EQ(*engine->result.value, queued);
}

TEST_F(RealQiFixture, EngineFreedWhileWorkersRun) {
    auto engine = makeEngine(poster);
    engine->Assign(makePacket(1.0), 1);
    engine.reset();
    // Runs what the workers posted for an engine that is already gone; none of it may reach
    // OnResult.
    poster.drain();
    EXPECT_TRUE(reports.empty());
}

} // namespace
