/*
 * Checks how the KRV window gets its data from an unsaved recording and from a stored result
 * block, along with the count of missing table cells and the key gesture for the table page. The
 * conversion tests work out the expected slots from ChannelOrder and GenderSwap. The stored-result
 * test runs a computation on a scripted Qi, copies its packed data into a second engine and
 * requires both to draw equal charts. Engines hold a pointer to the tables, so the tables are
 * declared first and outlive them.
 */
#include "core/krv/channelorder.h"
#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"
#include "krv_fixture.h"
#include "views/krv/krvsources.h"
#include "views/krv/krvviews.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A vector lets EXPECT_EQ compare a whole channel at once and print both sides on failure.
std::vector<double> values(const TEDATA& w) {
    const auto v = w.values();
    return {v.begin(), v.end()};
}

TEST(KrvUnsaved, ArchiveSlotsGoToAnalysisOrderAndAWomanIsSwappedWithTheCorrection) {
    UnsavedRecording u;
    u.packet = krvTestPacket();
    u.packet.Type = QString::fromLatin1(TPulsWavePacket::kTypeTrigram);
    u.packet.Id_Sensor = QStringLiteral("S-17");
    u.packet.Created = 46373.5;
    u.packet.RegID = 99; // not yet stored: dropped
    u.fio = QStringLiteral("Иванова А.");
    u.userId = 12;
    u.age = 45;

    struct Case {
        int gender;
        bool correction;
        bool swapped;
    } cases[] = {{0, false, false}, {0, true, false}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        // Reads as 0, 1, 10 or 11 in a failure: tens for the gender, units for the correction.
        SCOPED_TRACE(c.gender * 10 + c.correction);
        u.gender = c.gender;
        u.femaleCorrection = c.correction;
        const TPulsWavePacket p = krvPacketFromUnsaved(u);
        for (int k = 0; k < 12; ++k) {
            // Position k goes to ChannelOrder[k] first, and the swap is then looked up with that
            // slot, not with k. The order of the two lookups matters.
            int slot = ChannelOrder[static_cast<std::size_t>(k)];
            if (c.swapped) slot = GenderSwap[static_cast<std::size_t>(slot)];
            EXPECT_EQ(values(p.Channel[static_cast<std::size_t>(slot)]),
                      values(u.packet.Channel[static_cast<std::size_t>(k)]))
                << k;
            EXPECT_EQ(p.TPLS[static_cast<std::size_t>(slot)], u.packet.TPLS[static_cast<std::size_t>(k)]);
        }
        // Trigram follows from the packet's Type: 1 for kTypeTrigram here, 0 for kTypeCeMay at the
        // end of the test.
        EXPECT_EQ(p.Trigram, 1);
        EXPECT_EQ(p.Gender, c.gender);
        EXPECT_EQ(p.FIO, u.fio);
        EXPECT_EQ(p.UserID, 12);
        EXPECT_EQ(p.Age, 45);
        EXPECT_EQ(p.RegID, -1);
        EXPECT_EQ(p.Type, u.packet.Type);
        EXPECT_EQ(p.Id_Sensor, QStringLiteral("S-17"));
        EXPECT_EQ(p.Created, 46373.5);
    }
    u.packet.Type = QString::fromLatin1(TPulsWavePacket::kTypeCeMay);
    EXPECT_EQ(krvPacketFromUnsaved(u).Trigram, 0);
}

TEST(KrvUnsaved, PositionsNotYetRecordedStayEmpty) {
    UnsavedRecording u;
    const double s[3] = {1, 2, 3};
    // Fills position 2 alone, so after the conversion ChannelOrder[2] is the one slot that may
    // hold values.
    u.packet.SetChannel(s, 3, 0.7, 2);
    const TPulsWavePacket p = krvPacketFromUnsaved(u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(p.Channel[static_cast<std::size_t>(k)].hasValues(), k == ChannelOrder[2]) << k;
    EXPECT_EQ(p.TPLS[static_cast<std::size_t>(ChannelOrder[2])], 0.7);
}

TEST(KrvCells, MissingCellsOfTheCurrentGroup) {
    QTemporaryDir dir;
    // A bad cell counts for its own group: with the same Y17 in the lines, group 0 misses one cell
    // and group 1 none.
    struct Case {
        QStringList lines;
        int group;
        int missing;
    } cases[] = {
        {{}, 0, 72},
        {krvCellLines(), 0, 0},
        {krvCellLines(), 3, 0},
        {krvCellLines(2, 5, QStringLiteral("Y17")), 0, 1},
        {krvCellLines(2, 5, QStringLiteral("Y17")), 1, 0},
        {krvCellLines(0, 0, QStringLiteral("X11")), 0, 0}, // any letter but Y is yin
        {krvCellLines(0, 0, QStringLiteral("Y0")), 0, 1},
    };
    for (const Case& c : cases) {
        TTabChange tables(dir.path());
        // The empty case leaves the tables as constructed, and there the 72 cells count as
        // missing.
        if (!c.lines.isEmpty()) tables.SetChangeLines(c.lines);
        // group splits into the two arguments of SetModel: 0 gives (0, 0), 1 gives (0, 1) and 3
        // gives (1, 1). The snapshot is taken afterwards because it reflects the chosen group.
        tables.SetModel(c.group / 2, c.group % 2);
        EXPECT_EQ(missingKrvCells(tables.Snapshot()), c.missing) << c.group;
    }
}

TEST(KrvKeys, TablePageGesture) {
    // The gesture needs Ctrl+1 as the last recorded key and Chart9 as the target. An added Shift
    // is tolerated, an added Alt is not.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool chart9;
        bool opens;
    } cases[] = {
        {Qt::Key_1, Qt::ControlModifier, true, true},
        {Qt::Key_1, Qt::ControlModifier, false, false},
        {Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, true, false},
        {Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, true, true},
        {Qt::Key_1, Qt::NoModifier, true, false},
        {Qt::Key_2, Qt::ControlModifier, true, false},
        {Qt::Key_Control, Qt::NoModifier, true, false}, // Ctrl released last
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so a key recorded earlier cannot satisfy the next one.
        KrvKeyState keys;
        keys.record(c.key, c.mods);
        EXPECT_EQ(opensKrvTablePage(keys, c.chart9), c.opens) << c.key << " " << int(c.mods);
    }
}

// A computing engine and a stored copy of its block draw the same views but the tension.
TEST(KrvStored, StoredBlockDrawsWhatTheComputingWindowDrew) {
    QTemporaryDir dir;
    TTabChange tables(dir.path());
    tables.SetChangeLines(krvCellLines());
    tables.SetModel(0, 1);
    // The state is shared so that the test can still steer the Qi after its unique_ptr has moved
    // into the engine.
    auto qi = std::make_shared<ScriptedQiState>();
    qi->fillDistinct();
    TKRV4_1 computing(std::make_unique<ScriptedQi>(qi), &tables);
    computing.SetSignFolder(dir.path());
    computing.Assign(krvTestPacket(), 1);
    // Assign leaves the Qi work pending; done is checked once the scripted runs have been
    // finished.
    qi->finishAll();
    ASSERT_EQ(computing.done, 1);

    auto idle = std::make_shared<ScriptedQiState>();
    TKRV4_1 stored(std::make_unique<ScriptedQi>(idle), &tables);
    // The block is the raw bytes of packedData, padded with zeros up to kDataMcFieldSize, so the
    // loader has to accept a tail behind the data.
    QByteArray block(reinterpret_cast<const char*>(&computing.packedData), kDataKrvSize);
    block.append(QByteArray(kDataMcFieldSize - kDataKrvSize, '\0'));
    ASSERT_EQ(loadStoredKrvResult(stored, block, QStringLiteral("заметки")), 1);
    EXPECT_EQ(stored.notes, QStringLiteral("заметки"));
    // Loading takes the results from the block and must not start a Qi run.
    EXPECT_EQ(idle->starts, 0);

    KrvCharts a, b;
    const KrvTexts t = sourceKrvTexts();
    drawKrvViews(a, computing.results, t, true);
    drawKrvViews(b, stored.results, t, false);
    // A failed ASSERT leaves just this lambda, so one chart with wrong counts does not keep the
    // others from being compared. Such an assertion also requires the lambda to return void.
    auto same = [](const ChartModel& x, const ChartModel& y, const char* what) {
        ASSERT_EQ(x.seriesCount(), y.seriesCount()) << what;
        for (int s = 0; s < x.seriesCount(); ++s) {
            const ChartSeries& p = *x.series(s);
            const ChartSeries& q = *y.series(s);
            ASSERT_EQ(p.count(), q.count()) << what << s;
            for (int i = 0; i < p.count(); ++i) {
                EXPECT_EQ(p.point(i).y, q.point(i).y) << what << " " << s << " " << i;
                EXPECT_EQ(p.point(i).x, q.point(i).x);
                EXPECT_EQ(p.point(i).label, q.point(i).label);
            }
        }
        EXPECT_EQ(x.settings().title, y.settings().title) << what;
    };
    same(a.chart11, b.chart11, "11");
    same(a.chart6, b.chart6, "6");
    same(a.chart1, b.chart1, "1");
    same(a.chart9, b.chart9, "9");
    same(a.chart8, b.chart8, "8");
    same(a.chart13, b.chart13, "13");
    same(a.chart2, b.chart2, "2");
    same(a.chart3, b.chart3, "3");
    // The trigram table is not trivial.
    EXPECT_NE(computing.results.trigramTable[0][0], computing.results.trigramTable[1][3]);

    // Pulse waves of the organs: the stored samples, transformed again, give the same code.
    for (int i = 7; i <= 18; ++i) {
        // The stored side has nothing but samples, so its wave is rebuilt from 128 of them, while
        // the computing side uses the curve it already holds.
        TEDATA storedWave;
        storedWave.SetData(stored.live.curve[i], 128);
        KrvCharts x, y;
        drawKrvPulseWave(x.chart14, i, computing.live, computing.curves[static_cast<std::size_t>(i)], t);
        drawKrvPulseWave(y.chart14, i, stored.live, storedWave, t);
        same(x.chart14, y.chart14, "14");
        EXPECT_EQ(x.chart14.settings().foot, y.chart14.settings().foot) << i;
    }
}

TEST(KrvStored, ShortBlockIsRefused) {
    QTemporaryDir dir;
    TTabChange tables(dir.path());
    auto idle = std::make_shared<ScriptedQiState>();
    TKRV4_1 engine(std::make_unique<ScriptedQi>(idle), &tables);
    // The bytes are non-zero on purpose: had any part of the short block been copied, the zero
    // checks that follow could notice it.
    EXPECT_EQ(loadStoredKrvResult(engine, QByteArray(100, '\x7f'), QStringLiteral("n")), 0);
    EXPECT_EQ(engine.results.trigramTable[0][0], 0.0);
    EXPECT_EQ(engine.results.colSum[3], 0.0);
    EXPECT_TRUE(engine.notes.isEmpty());
}

} // namespace
