#pragma once
// The recipe window's logic without widgets: its copy of the archive, the herb base and
// its ranked list, the KRV computation as a job with a run id and a time limit, the
// diagnosis, and the one rule that says which commands are open.

#include "core/krv/krv_tables.h"
#include "core/wave/pulswavepacket.h"
#include "views/recipe/herbdataset.h"
#include "views/recipe/herbranking.h"
#include "views/recipe/recipeengine.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ArchiveData;

struct RecipeEnvironment {
    // The main window's `BtnWk`: the female-position correction of the loader.
    std::function<bool()> femaleCorrection;
    // The program's model tables (TabChange() when null); the window computes with a copy.
    TTabChange* tables = nullptr;
    // Milliseconds of a steady clock (time limit) and the day number of now (SolveDate).
    std::function<qint64()> clockMs;
    std::function<double()> now;
    // Runs the function one event-loop turn later (the program) or when the test says so.
    std::function<void(std::function<void()>)> defer;
    int timeLimitMs = 60000;
};

class RecipeModel {
public:
    RecipeModel(RecipeEnvironment env, std::unique_ptr<RecipeEngine> engine);
    ~RecipeModel();
    RecipeModel(const RecipeModel&) = delete;
    RecipeModel& operator=(const RecipeModel&) = delete;

    // ---- the archive copy
    // Copies the archive's patients, registrations and waves (rows, order, filter, cursor),
    // links them as the archive does and finds its current patient and registration.
    void takeSnapshot(const Dataset& users, const Dataset& regs, const Dataset& waves);
    void takeSnapshot(const ArchiveData& archive);
    Dataset* users() { return users_.get(); }
    Dataset* regs() { return regs_.get(); }
    Dataset* waves() { return waves_.get(); }
    bool hasRegistration() const { return regs_ && regs_->isActive() && !regs_->isEmpty(); }
    // "Рецепт:" + FIO + " - " + CREATED.
    QString caption() const;
    // "Сеанс:" + " " + FIO + " " + CREATED, for the report.
    QString sessionCaption() const;
    QString createdText() const;
    QString fio() const;

    // ---- the herb base
    HerbDataSet& herbs() { return herbs_; }
    HerbRanking& ranking() { return ranking_; }

    // ---- the job
    // Starts a computation of the current registration; false (nothing changed) while a
    // job runs, without a registration, or when the model's cells are incomplete (then
    // inform() has the message).
    bool solve();
    bool jobRunning() const { return job_; }
    int runId() const { return runId_; }
    // Ends the job when its time is up (the window's timer calls this).
    void checkTimeLimit();
    // Ends a running job at once: nothing is ranked (closing the window).
    void abortJob();
    const TPulsWavePacket& packet() const { return packet_; }
    const TTabChange& modelTables() const { return tables_; }

    // ---- the diagnosis
    const std::vector<double>& diagnosis() const { return diagnosis_; }
    bool hasDiagnosis() const { return !diagnosis_.empty(); }
    void clearDiagnosis();
    // The largest |value| of the diagnosis; 1 for an all-zero one.
    double diagnosisRange() const;
    // The residual of the current herb: value x As + diagnosis (empty without a diagnosis).
    std::vector<double> residualOfCurrentHerb() const;
    // `CheckDiagnos` of the herb editors: its state lives here.
    bool diagnosChecked = false;
    bool diagnosEnabled = false;

    // ---- user commands on the list
    void korrIndexClicked(bool checked);
    void effectIndexClicked(bool checked);
    void greyBandClicked(bool checked);
    void greyLevelChanged(double level);
    // Another registration: band off, name order, `CheckDiagnos` off, no diagnosis.
    void registrationChanged();

    // ---- the state rule
    struct Controls {
        bool solve = false;    // BtnSolve, BtnSolveD
        bool archive = false;  // the archive grids
        bool print = false;    // BtnHrbPrt
        bool writable = false; // HerbNavigator, the herb edits
    };
    Controls controls() const;

    // ---- notifications
    std::function<void()> stateChanged;     // any of the above may have changed
    std::function<void()> diagnosisChanged; // series to redraw
    std::function<void(const QString&)> inform;
    std::function<void(bool running)> jobChanged; // the hourglass

private:
    void completed(int runId, const std::optional<recipe::TrigramTable>& table);
    void rank(int runId);
    void endJob();
    void notify();

    RecipeEnvironment env_;
    std::unique_ptr<RecipeEngine> engine_;
    std::unique_ptr<Dataset> users_, regs_, waves_;
    HerbDataSet herbs_;
    HerbRanking ranking_{herbs_};
    TPulsWavePacket packet_;
    TTabChange tables_;
    bool job_ = false;
    int runId_ = 0;
    qint64 deadline_ = 0;
    std::vector<double> diagnosis_;
    // Shared with deferred calls so that a call arriving after the model is gone does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
