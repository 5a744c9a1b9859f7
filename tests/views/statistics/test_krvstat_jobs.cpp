/*
 * Tests the two jobs behind the statistics list, computing and adding, without a window. In most
 * tests a scripted analyser and a hand-fired timer drive the computing job: completing the
 * channels stores a row's result, a deferred step (0 ms) starts the next row, and a long wait
 * serves as the time limit of the row in flight. One test runs the real engine on an event loop
 * and compares each stored block with a separate computation. The adding job needs only the timer,
 * which fires once for each slice of rows.
 */
#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"
#include "core/system/mainthreadposter.h"
#include "tests/views/krv/krv_fixture.h"
#include "krvstat_fixture.h"
#include "krvstat_jobfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a list row's data from the common test packet. Rows with a different scale get different
// waves and so different results, which shows up a result stored on the wrong row.
ListRecording recording(const QString& fio, double date, int gender, int typeTrigramm,
                        double scale = 1.0) {
    ListRecording rec;
    rec.FIO = fio;
    rec.date = date;
    rec.Gender = gender;
    rec.TypeTrigramm = typeTrigramm;
    const TPulsWavePacket p = krvTestPacket(scale);
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < 128; ++i)
            rec.channel[k][i] = p.Channel[k].values()[i];
        // The period follows the 128 samples at index 128, which makes 129 values a channel.
        rec.channel[k][128] = p.TPLS[k];
    }
    return rec;
}

// The job holds plain pointers to the list, the engine, both tables and the timer. It is declared
// after them and so destroyed before them; keep that order when adding members.
struct ComputeFixture : ::testing::Test {
    QTemporaryDir dir;
    // The tables a test may alter. The job reads them but works on own, which is also what the
    // engine computes with.
    TTabChange source{dir.path()};
    TTabChange own{dir.path()};
    KrvStatList list{dir.path()};
    std::shared_ptr<ScriptedQiState> qi = std::make_shared<ScriptedQiState>();
    std::unique_ptr<TKRV4_1> engine;
    ManualTimer timer;
    std::unique_ptr<KrvComputeJob> job;
    std::vector<ComputeOutcome> finished;
    Dataset& t = list.TableList;

    void SetUp() override {
        writeKrvCellFile(dir.path());
        LoadKrvDefaults(source);
        list.OpenListFile();
        qi->fillDistinct();
        engine = std::make_unique<TKRV4_1>(std::make_unique<ScriptedQi>(qi), &own);
        engine->SetSignFolder(dir.path());
        KrvComputeJob::Setup s;
        s.list = &list;
        s.engine = engine.get();
        s.tables = &own;
        s.source = &source;
        s.femaleCorrection = [] { return false; };
        s.timer = &timer;
        job = std::make_unique<KrvComputeJob>(s);
        job->onFinished = [this](const ComputeOutcome& o) { finished.push_back(o); };
    }
    // The scale is 1 + i, so no two rows added by one call hold the same waves.
    void add(int n) {
        for (int i = 0; i < n; ++i)
            appendListRow(t, recording(QString::number(i), 46000 + i, 0, 1, 1.0 + i));
    }
    // Takes a view index from 0, whereas setRecNo and recNo count from 1: has(0) is record 1.
    bool has(int viewRow) { return listRowHasResult(t, t.viewRow(viewRow)); }
};

TEST_F(ComputeFixture, ResultsLandOnTheirOwnRowsWhateverTheUserDoesMeanwhile) {
    add(4);
    t.setRecNo(1);
    const std::int64_t deleted = listRowId(t.viewRow(2));
    job->start(KrvComputeJob::rowsWithoutResult(t));
    ASSERT_TRUE(job->running());
    EXPECT_EQ(list.runningJobs(), 1);
    ASSERT_TRUE(timer.pending());
    // The wait armed for the row in flight. As it is not 0 ms, runDeferred leaves it alone, and
    // only fire() lets the limit pass.
    EXPECT_EQ(timer.ms, 100000);

    // The user moves to row 4; a stale completion is ignored.
    t.setRecNo(4);
    // Run numbers tell requests apart: a completion with the number before the current one must
    // not be taken for this row's.
    engine->OnResult(job->runId() - 1);
    EXPECT_FALSE(has(0));
    qi->finishAll();
    EXPECT_TRUE(has(0));
    EXPECT_FALSE(has(3));
    EXPECT_EQ(t.recNo(), 4); // the current row stays where the user put it

    // The stored block: the packed record, then zeros up to 26000.
    const QByteArray block = t.viewRow(0).asBytes(t.fieldIndex(u"DataMC"));
    ASSERT_EQ(block.size(), 26000);
    // The record takes 24144 bytes, so 26000 - 24144 = 1856 zero bytes follow.
    EXPECT_EQ(block.left(24144), QByteArray(reinterpret_cast<const char*>(&engine->packedData), 24144));
    EXPECT_EQ(block.mid(24144), QByteArray(26000 - 24144, '\0'));

    timer.runDeferred();
    // Row 2 in flight; the user deletes row 3, which the job has not reached.
    t.setRecNo(3);
    ASSERT_EQ(listRowId(t.currentRow()), deleted);
    // The job chose its rows at the start, so it still has this one listed and must find by its id
    // that it is gone.
    t.deleteRecord();
    t.setRecNo(1);
    qi->finishAll();
    timer.runDeferred();
    qi->finishAll(); // the last row (the deleted one is passed over)
    timer.runDeferred();
    ASSERT_EQ(finished.size(), 1u);
    // Four rows were listed and one was deleted before its turn, which leaves 3.
    EXPECT_EQ(finished[0].computed, 3);
    EXPECT_FALSE(job->running());
    EXPECT_EQ(list.runningJobs(), 0);
    for (int i = 0; i < t.recordCount(); ++i)
        EXPECT_TRUE(has(i)) << i;
    EXPECT_EQ(t.recNo(), 1);
    // Each row holds its own result: different recordings, different tables.
    EXPECT_NE(t.viewRow(0).asBytes(t.fieldIndex(u"DataMC")),
              t.viewRow(1).asBytes(t.fieldIndex(u"DataMC")));
}

TEST_F(ComputeFixture, ARowThatNeverCompletesKeepsNoResultAndTheNextCompletesOnTheSameEngine) {
    add(2);
    job->start(KrvComputeJob::rowsWithoutResult(t));
    ASSERT_EQ(timer.ms, 100000);
    // Gives up on row 1, although the analyser is still busy with it. The engine cannot take row 2
    // until those channels end.
    timer.fire(); // the limit passes
    EXPECT_FALSE(has(0));
    // The first request's channels end; the engine then runs the second row's.
    qi->finishAll();
    // The late completion belongs to the abandoned row. It must be stored neither there nor on row
    // 2, which is now the job's current row.
    EXPECT_FALSE(has(0));
    EXPECT_FALSE(has(1));
    qi->finishAll();
    timer.runDeferred();
    EXPECT_FALSE(has(0));
    EXPECT_TRUE(has(1));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].timedOut, 1);
    EXPECT_EQ(finished[0].computed, 1);
}

TEST_F(ComputeFixture, StopEndsAfterTheRowInFlightAndAbortCallsNothingBack) {
    add(3);
    job->start(KrvComputeJob::rowsWithoutResult(t));
    job->requestStop();
    EXPECT_TRUE(job->running());
    qi->finishAll();
    timer.runDeferred();
    EXPECT_TRUE(has(0));
    EXPECT_FALSE(has(1));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].stopped);
    // Twelve channels for one row: the second row was never handed to the analyser.
    EXPECT_EQ(qi->starts, 12);

    job->start(KrvComputeJob::rowsWithoutResult(t));
    job->abort();
    EXPECT_FALSE(job->running());
    EXPECT_EQ(list.runningJobs(), 0);
    qi->finishAll();
    timer.runDeferred();
    EXPECT_FALSE(has(1));
    // Still the one outcome from the stopped run: abort ends a job without calling onFinished,
    // even when the analyser reports later.
    EXPECT_EQ(finished.size(), 1u);
}

// Model tables near the limits of the doubles (1e308 in a constants file) overflow the
// computation: no row keeps the zeros the engine refuses them as, and the outcome counts
// them; sound tables compute the same rows again.
TEST_F(ComputeFixture, ResultsBeyondTheDoublesAreNotStoredButCounted) {
    add(2);
    const auto computeBoth = [&] {
        job->start(KrvComputeJob::rowsWithoutResult(t));
        for (int row = 0; row < 2; ++row) {
            qi->finishAll();
            timer.runDeferred();
        }
    };
    // A double ends near 1.8e308, so merely doubling this value gives infinity.
    source.yangBase[0] = 1e308;
    computeBoth();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].nonFinite, 2);
    EXPECT_EQ(finished[0].computed, 0);
    EXPECT_TRUE(finished[0].computedRows.empty());
    EXPECT_FALSE(has(0));
    EXPECT_FALSE(has(1));

    // The job takes the tables from source anew at each start, so changing source is enough and
    // the engine can stay.
    source.yangBase[0] = 26;
    computeBoth();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[1].nonFinite, 0);
    EXPECT_EQ(finished[1].computed, 2);
    EXPECT_TRUE(has(0));
    EXPECT_TRUE(has(1));
}

TEST(KrvStatCompute, EachRowIsComputedWithItsOwnModelOnTheRealEngine) {
    QTemporaryDir dir;
    writeKrvCellFile(dir.path());
    TTabChange source(dir.path());
    LoadKrvDefaults(source);
    source.SetModel(0, 0); // the last KRV window computed a man's twelve positions
    TTabChange own(dir.path());
    KrvStatList list(dir.path());
    list.OpenListFile();
    Dataset& t = list.TableList;
    // The last column is the expected group, which works out as 2 * (typeTrigramm == 0) + gender:
    // the third row gives 2 * 1 + 1 = 3.
    struct Row {
        int gender, typeTrigramm, group;
    } rows[] = {{0, 1, 0}, {1, 1, 1}, {1, 0, 3}};
    for (int i = 0; i < 3; ++i)
        appendListRow(t, recording(QString::number(i), 46000 + i, rows[i].gender,
                                   rows[i].typeTrigramm, 1.0 + 0.3 * i));
    // A row of the group whose table lacks a cell is not computed.
    appendListRow(t, recording(QStringLiteral("x"), 46010, 0, 0));
    QStringList lines = krvCellLines();
    // Seven lines make up a group, so index 15 is the second line of group 2. Only the row just
    // added, with gender 0 and typeTrigramm 0, falls into that group; the other three keep whole
    // tables.
    lines[2 * 7 + 1].replace(0, 3, QStringLiteral("Y77"));
    source.SetChangeLines(lines);

    TaskQueuePoster poster;
    TKRV4_1 engine(poster, &own);
    engine.SetSignFolder(dir.path());
    auto timer = makeEventLoopTimer();
    KrvComputeJob::Setup s;
    s.list = &list;
    s.engine = &engine;
    s.tables = &own;
    s.source = &source;
    s.timer = timer.get();
    KrvComputeJob job(s);
    std::optional<ComputeOutcome> outcome;
    job.onFinished = [&](const ComputeOutcome& o) { outcome = o; };
    job.start(KrvComputeJob::rowsWithoutResult(t));
    // Keeps a job that never finishes from hanging the test run.
    QDeadlineTimer deadline(120000);
    while (!outcome && !deadline.hasExpired()) {
        // Both calls are needed: pump delivers the engine's completions to this thread, and
        // processEvents lets the job's timer fire.
        poster.pump(20);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->computed, 3);
    EXPECT_EQ(outcome->missingCells, 1);
    // The model is switched for each row on own, so the tables shared with KRV windows keep group
    // 0.
    EXPECT_EQ(source.group, 0);
    EXPECT_FALSE(listRowHasResult(t, t.viewRow(3)));

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TTabChange model = source;
        model.SetModel(rows[i].typeTrigramm == 0 ? 1 : 0, rows[i].gender);
        ASSERT_EQ(model.group, rows[i].group);
        // Runs the engine's work within Assign, so done can be checked straight after it.
        InlinePoster inline_;
        TKRV4_1 expected(inline_, &model);
        expected.SetSignFolder(dir.path());
        expected.Assign(LoadListRow(t.viewRow(i), t, false), 1);
        ASSERT_EQ(expected.done, 1);
        const QByteArray block = t.viewRow(i).asBytes(t.fieldIndex(u"DataMC"));
        TDataKRV stored;
        std::memcpy(&stored, block.constData(), sizeof stored);
        EXPECT_EQ(std::memcmp(stored.T, expected.live.T, sizeof stored.T), 0);
        // The periods reach the record.
        EXPECT_EQ(std::memcmp(stored.w, expected.live.w, sizeof stored.w), 0);
        EXPECT_NE(stored.w[7], 0.0);
    }
}

TEST(KrvStatAdd, AddsInSlicesAndStopsAtOnce) {
    QTemporaryDir dir;
    KrvStatList list(dir.path());
    list.OpenListFile();
    ManualTimer timer;
    // At most two rows are appended for each firing of the timer.
    KrvAddJob job(&list, &timer, 2);
    std::vector<std::pair<int, bool>> done;
    job.onFinished = [&](int added, bool stopped) { done.emplace_back(added, stopped); };
    std::vector<ListRecording> rows(5);
    job.start(rows);
    EXPECT_EQ(list.TableList.recordCount(), 0);
    timer.fire();
    EXPECT_EQ(list.TableList.recordCount(), 2);
    job.requestStop();
    // The stop cancels the pending slice and reports within the call. The two rows already added
    // stay in the list.
    EXPECT_FALSE(timer.pending());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::make_pair(2, true));

    job.start(rows);
    timer.runDeferred();
    // The 2 rows kept from the stopped run plus 5 new ones, added as 2, 2 and 1. The count
    // reported below covers the second run alone.
    EXPECT_EQ(list.TableList.recordCount(), 7);
    EXPECT_EQ(done.back(), std::make_pair(5, false));
}

} // namespace
