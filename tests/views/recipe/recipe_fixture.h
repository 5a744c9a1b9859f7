/*
 * Lets a test drive the recipe model step by step, with time, deferred work and engine results
 * under its control. RecipeRig builds the archive and tables, hands the model an environment of
 * callbacks into its own fields, and takes the snapshot last. A solve is answered when the test
 * calls complete or refuse on the engine, and work the model has deferred waits until drain runs
 * it.
 */
#pragma once
// A fixture archive, a fixture herb base and a scripted KRV computation for the recipe
// window's tests.
#include "core/krv/krv_tables.h"
#include "core/text/daytime.h"
#include "core/wave/pulswavepacket.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/views/krv/krv_fixture.h"
#include "views/recipe/herbdataset.h"
#include "views/recipe/recipemodel.h"

#include <QDate>
#include <QTime>
#include <deque>
#include <memory>

// Records every request; the test completes them with a chosen table, late or never.
struct ScriptedRecipeEngine : RecipeEngine {
    struct Request {
        TPulsWavePacket packet;
        int group = 0;
        int modelType = 0;
        int gender = 0;
        int runId = 0;
    };
    // Held through a shared pointer, so a test that copies it can still read the log after the
    // model has destroyed the engine.
    std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();
    void request(const TPulsWavePacket& packet, const TTabChange& tables, int runId) override {
        Request r;
        r.packet.Assign(packet);
        // Set explicitly after Assign, so the record holds the caller's values whatever Assign
        // does with these two. The table settings are copied as plain numbers, and later changes
        // to tables do not alter a recorded request.
        r.packet.Trigram = packet.Trigram;
        r.packet.Gender = packet.Gender;
        r.group = tables.group;
        r.modelType = tables.modelType;
        r.gender = tables.gender;
        r.runId = runId;
        requests->push_back(std::move(r));
    }
    // The run id is passed on unchecked, which lets a test deliver a result for an outdated run.
    void complete(int runId, const recipe::TrigramTable& table) {
        if (onComplete) onComplete(runId, table);
    }
    // A completion whose numbers overflowed and were refused.
    void refuse(int runId) {
        if (onComplete) onComplete(runId, std::nullopt);
    }
};

// T[f][m] = 100 f + m.
inline recipe::TrigramTable pinTable() {
    recipe::TrigramTable t{};
    for (int f = 0; f < 6; ++f)
        for (int m = 0; m < 12; ++m) t[f][m] = 100.0 * f + m;
    return t;
}

inline void loadCells(TTabChange& tables, const QStringList& lines = krvCellLines()) {
    tables.SetChangeLines(lines);
}

// An archive with patient "Иванов Иван Петрович" and one registration of 12 waves.
struct RecipeArchive {
    TestDir dir;
    ArchiveData a;
    int patient = 0;
    int registration = 0;
    explicit RecipeArchive(int gender = 0, const QString& type = QStringLiteral("Ce-May 12")) {
        a.OpenArchive(dir.path() + "/");
        patient = addPatient(a, QStringLiteral("Иванов"), QStringLiteral("Иван"),
                             QStringLiteral("Петрович"));
        // locate has to come first, since edit and post act on the current row.
        a.UserDataSet.locate("ID", {patient});
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(gender);
        a.UserDataSet.post();
        registration = addRegistration(
            a, daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 15, 30))));
        a.RegDataSet.locate("ID", {registration});
        a.RegDataSet.edit();
        a.RegDataSet.field(u"TYPE").setString(type);
        a.RegDataSet.post();
    }
};

// A model over a fixture archive, a complete cell table, a manual clock and a manual
// deferral queue.
struct RecipeRig {
    // Declaration order matters: tables needs the path of herbDir, and model is declared after
    // tables so that it is destroyed before them.
    RecipeArchive archive;
    TestDir herbDir;
    TTabChange tables{herbDir.path()};
    qint64 clock = 1000;
    bool femaleCorrection = false;
    std::deque<std::function<void()>> deferred;
    // Not owned; the model holds the engine, so this pointer is valid only as long as the model
    // is.
    ScriptedRecipeEngine* engine = nullptr;
    std::unique_ptr<RecipeModel> model;
    QStringList messages;

    explicit RecipeRig(int gender = 0, const QString& type = QStringLiteral("Ce-May 12"),
                       bool withCells = true)
        : archive(gender, type) {
        if (withCells) loadCells(tables);
        RecipeEnvironment env;
        env.tables = &tables;
        // The callbacks capture this and read the fields at call time, so a test can change clock
        // or femaleCorrection later. The rig must stay at the address where it was built.
        env.clockMs = [this] { return clock; };
        env.now = [] { return 46373.25; };
        env.defer = [this](std::function<void()> f) { deferred.push_back(std::move(f)); };
        env.femaleCorrection = [this] { return femaleCorrection; };
        auto e = std::make_unique<ScriptedRecipeEngine>();
        engine = e.get();
        model = std::make_unique<RecipeModel>(env, std::move(e));
        // Set before the snapshot, so a message raised while taking it is recorded too.
        model->inform = [this](const QString& m) { messages << m; };
        model->takeSnapshot(archive.a);
    }
    void drain() {
        while (!deferred.empty()) {
            // Moved out and popped before the call, because the task may queue more work; the loop
            // runs that as well.
            auto f = std::move(deferred.front());
            deferred.pop_front();
            f();
        }
    }
    HerbDataSet& herbs() { return model->herbs(); }
    void openHerbs() { herbs().openFile(herbDir.path("Herb.cds")); }
    void addHerb(const QString& name, const std::vector<double>& vector, bool withVector = true) {
        Dataset& ds = herbs().data();
        ds.append();
        ds.field(HerbDataSet::NAME).setString(name);
        // Has to fall between append and post so that the vector belongs to the new herb.
        if (withVector) herbs().setCurrentVector(vector);
        ds.post();
    }
    // A complete solve with the pin table.
    void solveWithPinTable() {
        model->solve();
        // The run id is read after solve, so the answer matches the run just started; drain then
        // finishes what the completion deferred.
        engine->complete(model->runId(), pinTable());
        drain();
    }
};
