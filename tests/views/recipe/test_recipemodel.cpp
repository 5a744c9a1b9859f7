/*
 * Checks the recipe model without a window: turning a trigram table into a 72-value diagnosis,
 * ranking the herbs against it, and filtering, ordering and colouring the result. A solve runs in
 * two stages: the engine's completion sets the diagnosis, and the ranking is posted and runs when
 * the rig drains its queue. The tests use the gap between the stages to abort, destroy or inspect
 * the model. They read results from the herb dataset, the recorded messages and the bytes of the
 * base file, which must stay the same when nothing was ranked.
 */
#include "core/krv/channelorder.h"
#include "tests/views/recipe/recipe_fixture.h"
#include "views/recipe/recipediagnosis.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <clocale>

namespace {

// Hashing the whole content shows that a base was not rewritten with different data. A file that
// cannot be opened gives an empty array.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// With k = -1 / 511 the diagnosis becomes a herb within -1..1 that opposes it exactly, with +1 /
// 511 one that matches it.
std::vector<double> scaled(const std::vector<double>& v, double k) {
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) r[i] = v[i] * k;
    return r;
}

// The field order is shared by measuresOf and the brace lists of expected values; changing it in
// one place silently shifts the others.
struct Measures {
    double As, Fr, Kr, Fdr, Ep, Em, E;
};

Measures measuresOf(const RowRef& r) {
    return {r.asDouble(HerbDataSet::As), r.asDouble(HerbDataSet::Fr), r.asDouble(HerbDataSet::Kr),
            r.asDouble(HerbDataSet::Fdr), r.asDouble(HerbDataSet::Ep), r.asDouble(HerbDataSet::Em),
            r.asDouble(HerbDataSet::E)};
}

// viewRow follows the active index and filter, so the list shows both order and visibility, and
// reading it does not move the current row.
QStringList shownNames(const Dataset& ds) {
    QStringList names;
    for (int i = 0; i < ds.recordCount(); ++i) names << ds.viewRow(i).asString(HerbDataSet::NAME);
    return names;
}

TEST(RecipeDiagnosis, VectorTakesYangAndYinColumnsOfEveryFactor) {
    const std::vector<double> d = recipe::diagnosisVector(pinTable());
    ASSERT_EQ(d.size(), 72u);
    // The pins read as row * 100 + column of the table. Index 35 is 510, row 5 and column 10; its
    // partner 36 places on, index 71, is 511, column 11. The first half thus holds even columns
    // and the second half odd ones.
    const std::pair<int, double> pins[] = {{0, 0},   {1, 6},   {5, 10},  {6, 100},
                                           {35, 510}, {36, 1}, {37, 7}, {71, 511}};
    for (auto [i, v] : pins) EXPECT_EQ(d[i], v) << i;
}

TEST(RecipeDiagnosis, ChartTextNamesOrganFactorAndValue) {
    const std::vector<double> d = recipe::diagnosisVector(pinTable());
    // The position is cut down to an index and held within 0..71: 0.4 gives 0, 80 gives 71, -3
    // gives 0 and 36.9 gives 36, not 37. An empty vector still yields the names, with the value 0.
    // The number is padded to six characters.
    EXPECT_EQ(recipe::chartPointText(0.4, d), "Желчный пуз. - Ветер D=  0.00");
    EXPECT_EQ(recipe::chartPointText(80, d), "Перикард - Огонь D=511.00");
    EXPECT_EQ(recipe::chartPointText(-3, {}), "Желчный пуз. - Ветер D=  0.00");
    EXPECT_EQ(recipe::chartPointText(36.9, {}), "Печень - Ветер D=  0.00");
}

TEST(RecipeModelTest, SolveRanksEveryHerbAndOrdersByCorrelation) {
    RecipeRig rig;
    rig.openHerbs();
    const std::vector<double> d = recipe::diagnosisVector(pinTable());
    rig.addHerb("H1", scaled(d, -1.0 / 511));
    rig.addHerb("H2", scaled(d, 1.0 / 511));
    // H3 is all zero, H4 has 70 values instead of 72 and H5 has an empty vector. The three must
    // rank alike, as herbs without any effect, and must not stop the solve.
    rig.addHerb("H3", std::vector<double>(72, 0.0));
    rig.addHerb("H4", std::vector<double>(70, 0.5));
    rig.addHerb("H5", {}, false);
    int diagnosisDraws = 0;
    rig.model->diagnosisChanged = [&] { ++diagnosisDraws; };

    ASSERT_TRUE(rig.model->solve());
    EXPECT_TRUE(rig.model->jobRunning());
    EXPECT_FALSE(rig.model->controls().solve);
    EXPECT_FALSE(rig.model->controls().writable);
    EXPECT_FALSE(rig.model->controls().archive);
    rig.engine->complete(rig.model->runId(), pinTable());
    // The diagnosis is drawn before the ranking, which waits one turn.
    EXPECT_EQ(rig.model->diagnosis(), d);
    EXPECT_DOUBLE_EQ(rig.model->diagnosisRange(), 511);
    EXPECT_TRUE(rig.model->jobRunning());
    EXPECT_GE(diagnosisDraws, 1);
    rig.drain();
    EXPECT_FALSE(rig.model->jobRunning());
    const auto c = rig.model->controls();
    EXPECT_TRUE(c.solve && c.print && c.writable && c.archive);

    Dataset& ds = rig.herbs().data();
    EXPECT_EQ(ds.indexName(), "Korr");
    EXPECT_TRUE(rig.model->ranking().korrChecked());
    // Descending Kr: 100 for H1, three zeros, then -100 for H2. The herb opposing the diagnosis
    // comes first.
    EXPECT_EQ(shownNames(ds), (QStringList{"H1", "H3", "H4", "H5", "H2"}));
    EXPECT_EQ(ds.recNo(), 1);
    struct Case {
        const char* name;
        Measures m;
    } cases[] = {
        {"H1", {511, 18396, 100, 0, 100, 0, 100}},
        {"H2", {-511, 18396, -100, 200, 0, 100, 0}},
        {"H3", {0, 0, 0, 100, 0, 0, 0}},
        {"H4", {0, 0, 0, 100, 0, 0, 0}},
        {"H5", {0, 0, 0, 100, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(ds.locate("NAME", {QString::fromLatin1(k.name)}));
        const Measures m = measuresOf(ds.currentRow());
        EXPECT_DOUBLE_EQ(m.As, k.m.As);
        EXPECT_DOUBLE_EQ(m.Fr, k.m.Fr);
        EXPECT_DOUBLE_EQ(m.Kr, k.m.Kr);
        EXPECT_DOUBLE_EQ(m.Fdr, k.m.Fdr);
        // Ep, Em and E are compared just for H1 and H2; the zeros given for the other three rows
        // are not checked.
        if (k.name[1] <= '2') {
            EXPECT_DOUBLE_EQ(m.Ep, k.m.Ep);
            EXPECT_DOUBLE_EQ(m.Em, k.m.Em);
            EXPECT_DOUBLE_EQ(m.E, k.m.E);
        }
        // The rows of one ranking carry the same time stamp.
        EXPECT_DOUBLE_EQ(ds.field(HerbDataSet::SolveDate).asDouble(), 46373.25);
    }
    // The ranking was saved with the base.
    EXPECT_FALSE(rig.herbs().hasUnsavedChanges());

    // With the grey band at 20 only H1 and H2 remain, H1 current.
    ds.first();
    rig.model->greyLevelChanged(20);
    rig.model->greyBandClicked(true);
    EXPECT_EQ(shownNames(ds), (QStringList{"H1", "H2"}));
    EXPECT_EQ(ds.currentRow().asString(HerbDataSet::NAME), "H1");
}

TEST(RecipeModelTest, AnEmptyBaseStillGetsItsDiagnosisAndCanBePrinted) {
    RecipeRig rig;
    rig.openHerbs();
    rig.solveWithPinTable();
    EXPECT_TRUE(rig.model->hasDiagnosis());
    EXPECT_TRUE(rig.herbs().data().isEmpty());
    EXPECT_TRUE(rig.model->controls().print);
    // Nor does it need a base at all.
    RecipeRig bare;
    bare.solveWithPinTable();
    EXPECT_TRUE(bare.model->hasDiagnosis());
    EXPECT_FALSE(bare.model->controls().writable);
    // An all-zero diagnosis gives the axis -1..1.
    RecipeRig zero;
    zero.model->solve();
    zero.engine->complete(zero.model->runId(), recipe::TrigramTable{});
    EXPECT_DOUBLE_EQ(zero.model->diagnosisRange(), 1);
}

// Herbs with chosen Kr (and E = -Kr), the diagnosis present.
struct BandRig : RecipeRig {
    // The solve runs while the base is still empty, so the ranking has no rows to work on and
    // cannot overwrite the Kr and E set afterwards. this-> is needed because the parameter hides
    // the method herbs().
    BandRig(std::initializer_list<std::pair<const char*, double>> herbs) {
        openHerbs();
        solveWithPinTable();
        Dataset& ds = this->herbs().data();
        for (auto [name, kr] : herbs) {
            ds.append();
            ds.field(HerbDataSet::NAME).setString(QString::fromLatin1(name));
            ds.field(HerbDataSet::Kr).setDouble(kr);
            ds.field(HerbDataSet::E).setDouble(-kr);
            ds.post();
        }
    }
};

TEST(RecipeModelTest, GreyBandAndTonesCompareStrictlyWithTheAbsoluteLevel) {
    BandRig rig({{"a", 20.0}, {"b", 20.01}, {"c", -20.0}, {"d", -20.01}, {"e", 0}});
    Dataset& ds = rig.herbs().data();
    HerbRanking& ranking = rig.model->ranking();
    using Tone = HerbRanking::Tone;
    struct Case {
        const char* name;
        bool shown;
        Tone tone;
    } cases[] = {{"a", false, Tone::Neutral},
                 {"b", true, Tone::Positive},
                 {"c", false, Tone::Neutral},
                 {"d", true, Tone::Negative},
                 {"e", false, Tone::Neutral}};
    // The sign of the level must not matter: both passes hide 20.0 and -20.0, which equal the
    // limit, and show 20.01 and -20.01.
    for (double level : {20.0, -20.0}) {
        SCOPED_TRACE(level);
        rig.model->korrIndexClicked(true);
        rig.model->greyLevelChanged(level);
        rig.model->greyBandClicked(true);
        // Taken before the inner loop, which keeps switching the band off and on.
        const QStringList shown = shownNames(ds);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(shown.contains(QString::fromLatin1(c.name)), c.shown);
            // A row hidden by the band cannot be located, so the band is off during the lookup.
            // The tone depends on the level alone and is the same with the band off.
            rig.model->greyBandClicked(false);
            ASSERT_TRUE(ds.locate("NAME", {QString::fromLatin1(c.name)}));
            EXPECT_EQ(ranking.toneOf(ds.currentRow(), true), c.tone);
            // Without a diagnosis a row has no tone, whatever its Kr.
            EXPECT_EQ(ranking.toneOf(ds.currentRow(), false), Tone::None);
            rig.model->greyBandClicked(true);
        }
    }
    // "Effect" uses E (here -Kr) the same way, and the two boxes exclude each other.
    rig.model->effectIndexClicked(true);
    EXPECT_FALSE(ranking.korrChecked());
    EXPECT_EQ(ds.indexName(), "Effect");
    // The band and its level of -20 are still in force. E is 20.01 for d and -20.01 for b, so d
    // comes first and turns Positive, although its Kr is negative.
    EXPECT_EQ(shownNames(ds), (QStringList{"d", "b"}));
    ASSERT_TRUE(ds.locate("NAME", {"d"}));
    EXPECT_EQ(ranking.toneOf(ds.currentRow(), true), Tone::Positive);

    // Unchecking the box: name order, unfiltered, uncoloured, band off.
    rig.model->effectIndexClicked(false);
    EXPECT_EQ(ds.indexName(), "Name");
    EXPECT_FALSE(ds.filtered());
    EXPECT_FALSE(ranking.greyBand());
    EXPECT_EQ(shownNames(ds), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(ranking.toneOf(ds.currentRow(), true), Tone::None);
}

TEST(RecipeModelTest, GreyBandIgnoresTheDecimalSeparatorOfTheLocale) {
    // The values lie on both sides of 20.5 within the same whole number. If a decimal comma cut
    // the level to 20, then a and d at 20.4 would be shown as well.
    BandRig rig({{"a", 20.4}, {"b", 20.6}, {"c", -20.6}, {"d", -20.4}});
    Dataset& ds = rig.herbs().data();
    QStringList byLocale[2];
    const char* locales[] = {"C", "de_DE.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        // Copied into a string because a later setlocale call may overwrite the buffer behind the
        // returned pointer, and the name is needed to restore the locale.
        const std::string old = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, locales[i]);
        QLocale::setDefault(QLocale(i == 0 ? QLocale::C : QLocale::German));
        rig.model->korrIndexClicked(true);
        rig.model->greyLevelChanged(20.5);
        rig.model->greyBandClicked(true);
        byLocale[i] = shownNames(ds);
        rig.model->greyBandClicked(false);
        std::setlocale(LC_NUMERIC, old.c_str());
        QLocale::setDefault(QLocale::c());
    }
    EXPECT_EQ(byLocale[0], (QStringList{"b", "c"}));
    EXPECT_EQ(byLocale[1], byLocale[0]);
}

TEST(RecipeModelTest, IndexSwitchKeepsTheCurrentHerbOrFallsBackToTheFirstShown) {
    BandRig rig({{"a", 50}, {"b", 5}, {"c", -50}});
    Dataset& ds = rig.herbs().data();
    // Puts the dataset into name order first, so that the next click is a real change of index
    // with c as the current row.
    rig.model->korrIndexClicked(false); // name order
    ASSERT_TRUE(ds.locate("NAME", {"c"}));
    rig.model->korrIndexClicked(true);
    EXPECT_EQ(shownNames(ds), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ds.currentRow().asString(HerbDataSet::NAME), "c");
    // b lies in the band: hidden, the first row becomes current.
    ASSERT_TRUE(ds.locate("NAME", {"b"}));
    rig.model->greyLevelChanged(20);
    rig.model->greyBandClicked(true);
    EXPECT_EQ(shownNames(ds), (QStringList{"a", "c"}));
    // The current herb b has |5| below the level 20 and vanishes from the view, so the selection
    // cannot stay on it.
    EXPECT_EQ(ds.currentRow().asString(HerbDataSet::NAME), "a");
    // Band without an index box: switched off again.
    rig.model->korrIndexClicked(false);
    rig.model->greyBandClicked(true);
    EXPECT_FALSE(rig.model->ranking().greyBand());
    EXPECT_FALSE(ds.filtered());
}

TEST(RecipeModelTest, RegistrationChangeDropsDiagnosisBandAndColours) {
    BandRig rig({{"a", 50}, {"b", -50}});
    rig.model->greyBandClicked(true);
    rig.model->diagnosChecked = true;
    ASSERT_TRUE(rig.model->hasDiagnosis());
    // Diagnosis and ranking belong to the registration they were solved for, so a change returns
    // the model to its unsolved state, with the base in name order and nothing to print.
    rig.model->registrationChanged();
    EXPECT_FALSE(rig.model->hasDiagnosis());
    EXPECT_FALSE(rig.model->diagnosChecked);
    EXPECT_FALSE(rig.model->ranking().greyBand());
    EXPECT_EQ(rig.herbs().data().indexName(), "Name");
    EXPECT_FALSE(rig.model->controls().print);
    const RowRef r = rig.herbs().data().currentRow();
    // Kr is still in the row, but with no diagnosis it must not colour it.
    EXPECT_EQ(rig.model->ranking().toneOf(r, rig.model->hasDiagnosis()), HerbRanking::Tone::None);
}

TEST(RecipeModelTest, JobIgnoresRepeatsStaleCompletionsAndEndsAtTheTimeLimit) {
    RecipeRig rig;
    rig.openHerbs();
    rig.addHerb("H1", std::vector<double>(72, 0.25));
    rig.model->solve();
    const int first = rig.model->runId();
    EXPECT_FALSE(rig.model->solve()); // a second "Расчет" while the job runs
    EXPECT_EQ(rig.engine->requests->size(), 1u);
    // A completion counts only if its id is that of the running job; this one neither sets a
    // diagnosis nor ends the job.
    rig.engine->complete(first - 1, pinTable()); // an old run id
    EXPECT_FALSE(rig.model->hasDiagnosis());
    EXPECT_TRUE(rig.model->jobRunning());

    const QByteArray before = fileHash(rig.herbDir.path("Herb.cds"));
    // The limit is reached at exactly 60000: at 59999 the job still runs, one step later it is
    // ended and the message is given.
    rig.clock += 59999;
    rig.model->checkTimeLimit();
    EXPECT_TRUE(rig.model->jobRunning());
    rig.clock += 1;
    rig.model->checkTimeLimit();
    EXPECT_FALSE(rig.model->jobRunning());
    EXPECT_EQ(rig.messages, QStringList{"Расчет КРВ не завершен за отведенное время."});
    // The id is the right one, but its job has ended, so the late table must be dropped as well.
    rig.engine->complete(first, pinTable()); // arrives after the limit
    rig.drain();
    EXPECT_FALSE(rig.model->hasDiagnosis());
    EXPECT_DOUBLE_EQ(rig.herbs().data().field(HerbDataSet::Fdr).asDouble(), 0);
    EXPECT_EQ(fileHash(rig.herbDir.path("Herb.cds")), before);

    // Aborted between the completion and the ranking (the window closes): nothing ranked.
    rig.model->solve();
    rig.engine->complete(rig.model->runId(), pinTable());
    // The ranking is already posted at this point. It still gets its turn in drain() and has to
    // find out there that its job is gone.
    rig.model->abortJob();
    rig.drain();
    EXPECT_FALSE(rig.herbs().data().currentRow().isNull(HerbDataSet::Ms72));
    EXPECT_TRUE(rig.herbs().data().currentRow().isNull(HerbDataSet::Kr));
    EXPECT_EQ(fileHash(rig.herbDir.path("Herb.cds")), before);
    // A model destroyed before its deferred ranking leaves the call harmless.
    rig.model->solve();
    rig.engine->complete(rig.model->runId(), pinTable());
    // The posted call outlives the model, so it may not touch the model when drain() runs it.
    rig.model.reset();
    rig.drain();
}

TEST(RecipeModelTest, AHerbLeftInEditIsPostedAsTheUsersOwnBeforeTheRanking) {
    RecipeRig rig;
    rig.openHerbs();
    rig.addHerb("H1", std::vector<double>(72, 0.25));
    int stored = 0;
    // Stands where the editors put their vector into the row. Counting the calls tells a post of
    // the user's edit from the posts the ranking makes itself.
    rig.herbs().storeHerbVector = [&] { ++stored; };
    Dataset& ds = rig.herbs().data();
    ASSERT_TRUE(ds.edit());
    ds.field(HerbDataSet::NAME).setString("H1 edited");
    ASSERT_TRUE(rig.model->solve());
    // solve() posts the open edit before it returns, and saves it, so the edit is on disk even if
    // the engine never answers.
    EXPECT_EQ(stored, 1); // the editors' vector went into the row
    EXPECT_FALSE(rig.herbs().hasUnsavedChanges());
    rig.engine->complete(rig.model->runId(), pinTable());
    rig.drain();
    EXPECT_EQ(stored, 1); // the ranking's own posts store nothing
    HerbDataSet reread;
    // Closed first so that the second dataset opens the file by itself and reads what was really
    // written.
    rig.herbs().closeBase();
    ASSERT_EQ(reread.openFile(rig.herbDir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    EXPECT_EQ(reread.data().viewRow(0).asString(HerbDataSet::NAME), "H1 edited");
}

TEST(RecipeModelTest, MissingCellsRefuseTheSolveWithoutARequest) {
    RecipeRig rig(0, "Ce-May 12", false);
    // All cells are given, but one holds the text x, which is no number and counts as not set: 1
    // of 72. The second rig below has no cells at all and reports 72 of 72.
    loadCells(rig.tables, krvCellLines(2, 3, "x"));
    EXPECT_FALSE(rig.model->solve());
    EXPECT_TRUE(rig.engine->requests->empty());
    ASSERT_EQ(rig.messages.size(), 1);
    EXPECT_TRUE(rig.messages[0].contains("(не задано 1 из 72 ячеек)")) << rig.messages[0].toStdString();
    EXPECT_TRUE(rig.messages[0].contains(QDir::toNativeSeparators(rig.herbDir.path())));

    RecipeRig empty(0, "Ce-May 12", false);
    EXPECT_FALSE(empty.model->solve());
    ASSERT_EQ(empty.messages.size(), 1);
    EXPECT_TRUE(empty.messages[0].contains("(не задано 72 из 72 ячеек)"));
    EXPECT_FALSE(empty.model->jobRunning());
}

// A constants file with values near the limits of the doubles overflows the computation:
// the engine hands back no table rather than the zeros it refused the numbers as.
TEST(RecipeEngineTest, ResultsBeyondTheDoublesCompleteWithoutATable) {
    TestDir dir;
    writeOverflowingKrvConstFile(dir.path());
    TTabChange tables(dir.path());
    tables.LoadConst(QStringLiteral("DefaultConst.txt"));
    // Doubles end near 1.8e308, so merely doubling this constant gives infinity.
    ASSERT_EQ(tables.yangBase[0], 1e308);
    loadCells(tables);
    // The state is shared with the engine's ScriptedQi, so the test can still finish the
    // computation after the engine has taken ownership of it.
    auto qi = std::make_shared<ScriptedQiState>();
    qi->fillDistinct();
    KrvRecipeEngine engine(std::make_unique<ScriptedQi>(qi));
    std::vector<std::pair<int, std::optional<recipe::TrigramTable>>> completions;
    engine.onComplete = [&](int runId, const std::optional<recipe::TrigramTable>& table) {
        completions.emplace_back(runId, table);
    };
    engine.request(krvTestPacket(), tables, 1);
    qi->finishAll();
    // With an ordinary constant the same engine must deliver a table again: a refusal belongs to
    // its run and leaves nothing behind.
    tables.yangBase[0] = 26;
    engine.request(krvTestPacket(), tables, 2);
    qi->finishAll();
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[0].first, 1);
    EXPECT_FALSE(completions[0].second);
    EXPECT_EQ(completions[1].first, 2);
    ASSERT_TRUE(completions[1].second);
    // A first row of twelve zeros would mean that the values were lost on the way.
    EXPECT_NE((*completions[1].second)[0], (std::array<double, 12>{}));
}

// A refused result ranks nothing: no diagnosis, the base and its file as they were, the
// user told why, and the next solve runs as usual.
TEST(RecipeModelTest, ARefusedResultRanksNothingAndIsTold) {
    RecipeRig rig;
    rig.openHerbs();
    rig.addHerb("H1", std::vector<double>(72, 0.25));
    const QByteArray before = fileHash(rig.herbDir.path("Herb.cds"));
    ASSERT_TRUE(rig.model->solve());
    // A refusal ends the job like a completion does, but with a message in place of a diagnosis,
    // so solving is possible again and printing is not.
    rig.engine->refuse(rig.model->runId());
    rig.drain();
    EXPECT_FALSE(rig.model->jobRunning());
    EXPECT_FALSE(rig.model->hasDiagnosis());
    EXPECT_FALSE(rig.model->controls().print);
    EXPECT_TRUE(rig.model->controls().solve);
    EXPECT_TRUE(rig.herbs().data().currentRow().isNull(HerbDataSet::Kr));
    EXPECT_EQ(fileHash(rig.herbDir.path("Herb.cds")), before);
    ASSERT_EQ(rig.messages.size(), 1);
    EXPECT_TRUE(rig.messages[0].contains("бесконечные")) << rig.messages[0].toStdString();

    rig.solveWithPinTable();
    EXPECT_TRUE(rig.model->hasDiagnosis());
    EXPECT_FALSE(rig.herbs().data().currentRow().isNull(HerbDataSet::Kr));
    // Still the one message from the refusal; the successful solve adds none.
    EXPECT_EQ(rig.messages.size(), 1);
}

TEST(RecipeModelTest, ModelComesFromTheRegistrationNotFromTheLastKrvWindow) {
    struct Case {
        int gender;
        const char* type;
        int group;
    } cases[] = {{1, "Trigram 1-16", 3}, {0, "Ce-May 12", 0}, {1, "Ce-May 12", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RecipeRig rig(c.gender, QString::fromLatin1(c.type));
        // Sets the shared tables to a group that differs from two of the expected ones. The
        // request must carry the group of the registration, and the tables must keep 0, since
        // other windows use them too.
        rig.tables.SetModel(0, 0); // as a KRV window left it
        ASSERT_TRUE(rig.model->solve());
        ASSERT_EQ(rig.engine->requests->size(), 1u);
        EXPECT_EQ(rig.engine->requests->back().group, c.group);
        EXPECT_EQ(rig.tables.group, 0);
    }
    // The female-position correction: archive channel 1 goes to slot ChannelOrder[0] = 1,
    // and through GenderSwap to 3 with BtnWk on.
    for (bool wk : {false, true}) {
        RecipeRig rig(1);
        rig.femaleCorrection = wk;
        ASSERT_TRUE(rig.model->solve());
        const TPulsWavePacket& p = rig.engine->requests->back().packet;
        const int slot = wk ? GenderSwap[ChannelOrder[0]] : ChannelOrder[0];
        // An empty channel has to stop the test here, because the next line reads its second
        // value.
        ASSERT_GT(p.Channel[slot].count(), 0);
        EXPECT_DOUBLE_EQ(p.Channel[slot].values()[1], 0.5); // archive channel 1: 0 + i / 2
        EXPECT_EQ(slot, wk ? 3 : 1);
    }
}

TEST(RecipeModelTest, SnapshotsAreIndependentOfTheArchiveAndOfEachOther) {
    RecipeRig rig;
    EXPECT_EQ(rig.model->caption(), "Рецепт:Иванов Иван П. - 17.12.2026 10:15:30");
    EXPECT_EQ(rig.model->sessionCaption(), "Сеанс: Иванов Иван П. 17.12.2026 10:15:30");
    EXPECT_EQ(rig.model->users()->recordCount(), 1);
    // Added between the two snapshots: the model that copied earlier must go on showing one
    // patient, the later one two.
    const int newcomer = addPatient(rig.archive.a, "Петров");
    ScriptedRecipeEngine* unused = nullptr;
    (void)unused;
    RecipeModel second(RecipeEnvironment{}, std::make_unique<ScriptedRecipeEngine>());
    second.takeSnapshot(rig.archive.a);
    EXPECT_EQ(rig.model->users()->recordCount(), 1);
    EXPECT_EQ(second.users()->recordCount(), 2);
    EXPECT_EQ(second.users()->currentRow().asInt(second.users()->fieldIndex(u"ID")), newcomer);
    // The newcomer is the current patient of the second copy and has no registration, so there is
    // nothing to solve.
    EXPECT_FALSE(second.hasRegistration());
    EXPECT_FALSE(second.controls().solve);
    // The first copy still has its patient and registration with the 12 waves.
    EXPECT_TRUE(rig.model->hasRegistration());
    EXPECT_EQ(rig.model->waves()->recordCount(), 12);
}

} // namespace
