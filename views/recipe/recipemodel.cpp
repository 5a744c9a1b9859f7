/*
 * Carries a recording from the archive copy to a ranked herb list: solve loads the current
 * registration and calls the engine, completed turns the returned table into the diagnosis, and a
 * deferred rank scores the herbs, ends the job and saves the base. The job flag and run id guard
 * both later steps, so a result or deferred call from an ended job changes nothing. Views follow
 * along through the callbacks and read controls() for what is open.
 */
#include "views/recipe/recipemodel.h"

#include "archive/archive_data.h"
#include "archive/recording_store.h"
#include "core/text/daytime.h"
#include "views/recipe/recipetexts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

RecipeModel::RecipeModel(RecipeEnvironment env, std::unique_ptr<RecipeEngine> engine)
    : env_(std::move(env)), engine_(std::move(engine)) {
    if (!env_.clockMs) {
        // The closure shares ownership of the timer, so copies of the clock function count from
        // the same start.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        env_.clockMs = [timer] { return timer->elapsed(); };
    }
    if (!env_.now) env_.now = [] { return daytime::now(); };
    // Without a supplied defer the ranking runs inside completed, before it returns.
    if (!env_.defer) env_.defer = [](std::function<void()> f) { f(); };
    if (!env_.femaleCorrection) env_.femaleCorrection = [] { return false; };
    engine_->onComplete = [this](int runId, const std::optional<recipe::TrigramTable>& table) {
        completed(runId, table);
    };
}

RecipeModel::~RecipeModel() {
    *alive_ = false;
    engine_->onComplete = nullptr;
    if (regs_) regs_->afterScroll = nullptr;
}

// ---- the archive copy

void RecipeModel::takeSnapshot(const ArchiveData& archive) {
    takeSnapshot(archive.UserDataSet, archive.RegDataSet, archive.WaveDataSet);
}

void RecipeModel::takeSnapshot(const Dataset& users, const Dataset& regs, const Dataset& waves) {
    // The hook captures this and is removed first; then the copies are released from detail to
    // master, waves before registrations before patients.
    if (regs_) regs_->afterScroll = nullptr;
    waves_.reset();
    regs_.reset();
    users_.reset();
    const RowRef user = users.currentRow();
    const RowRef reg = regs.currentRow();
    const int userIdField = users.fieldIndex(u"ID");
    const int regIdField = regs.fieldIndex(u"ID");
    const bool hasUser = user.valid() && userIdField >= 0;
    const bool hasReg = reg.valid() && regIdField >= 0;
    const int userId = hasUser ? user.asInt(userIdField) : 0;
    const int regId = hasReg ? reg.asInt(regIdField) : 0;

    users_ = users.clone();
    regs_ = regs.clone();
    waves_ = waves.clone();
    regs_->setMasterLink(users_.get(), QStringLiteral("ID"), QStringLiteral("ID_USER"));
    if (regs_->findIndexDef(QStringLiteral("DateIndex")) >= 0)
        regs_->setIndexName(QStringLiteral("DateIndex"));
    waves_->setMasterLink(regs_.get(), QStringLiteral("ID;ID_USER"),
                          QStringLiteral("ID_REG;ID_USER"));
    // The patient is found before the registration because regs_ is linked to users_ as its
    // detail.
    if (hasUser && users_->isActive()) users_->locate(QStringLiteral("ID"), {userId});
    if (hasReg && regs_->isActive()) regs_->locate(QStringLiteral("ID"), {regId});
    // Hooked up after both locates, so that positioning the fresh copies does not reset the
    // ranking through registrationChanged.
    regs_->afterScroll = [this](Dataset&) { registrationChanged(); };
}

QString RecipeModel::fio() const {
    if (!users_ || !users_->isActive()) return {};
    const int f = users_->fieldIndex(u"FIO");
    return f >= 0 ? users_->currentRow().asString(f) : QString();
}

QString RecipeModel::createdText() const {
    if (!hasRegistration()) return {};
    const int f = regs_->fieldIndex(u"CREATED");
    if (f < 0 || regs_->currentRow().isNull(f)) return {};
    return daytime::format(QStringLiteral("dd.mm.yyyy hh:nn:ss"), regs_->currentRow().asDouble(f));
}

QString RecipeModel::caption() const {
    return recipetexts::captionLabel() + fio() + QStringLiteral(" - ") + createdText();
}

QString RecipeModel::sessionCaption() const {
    return recipetexts::sessionLabel() + QLatin1Char(' ') + fio() + QLatin1Char(' ') + createdText();
}

// ---- the job

bool RecipeModel::solve() {
    if (job_ || !hasRegistration()) return false;
    Dataset& herbs = herbs_.data();
    // A herb left in edit state is posted as the user's own post before the walk.
    if (herbs.isActive() && herbs.state() != Dataset::State::Browse && !herbs.post()) return false;

    LoadRegToPacket(*users_, *regs_, *waves_, &packet_, env_.femaleCorrection());
    // SetModel below works on this copy, so the program's own tables keep their current model.
    tables_ = env_.tables ? *env_.tables : TabChange();
    tables_.SetModel(packet_.Trigram, packet_.Gender != 0 ? 1 : 0);
    // Counted after SetModel, because missingCells looks at the tables' current group alone.
    const int missing = recipe::missingCells(tables_);
    if (missing > 0) {
        if (inform) inform(recipetexts::cellsIncomplete(missing, tables_.BuildPath(QString())));
        return false;
    }
    // Needed for more than the display: completed drops a result while a diagnosis is still
    // present.
    clearDiagnosis();
    job_ = true;
    herbs_.setSolving(true);
    ++runId_;
    // With the clock at 5000 and a limit of 60000 the deadline is 65000; checkTimeLimit does
    // nothing at 64999 and ends the job at 65000.
    deadline_ = env_.clockMs() + env_.timeLimitMs;
    if (jobChanged) jobChanged(true);
    notify();
    // Requested last, when job flag, run id and deadline are set, so even a completion that
    // arrives during this call is accepted.
    engine_->request(packet_, tables_, runId_);
    return true;
}

void RecipeModel::completed(int runId, const std::optional<recipe::TrigramTable>& table) {
    // Drops a result with no job running, one from an earlier run, and a second one for the same
    // run, which finds the diagnosis already filled while the ranking waits.
    if (!job_ || runId != runId_ || !diagnosis_.empty()) return;
    // A refused result would rank every herb against zeros: no diagnosis, and the user is
    // told why.
    if (!table) {
        // The job ends before the message, so code that runs while the message is shown sees the
        // commands open again.
        endJob();
        notify();
        if (inform) inform(recipetexts::krvNonFinite());
        return;
    }
    diagnosis_ = recipe::diagnosisVector(*table);
    diagnosEnabled = true;
    if (diagnosisChanged) diagnosisChanged();
    notify();
    // The flag is tested before any member is touched, since the model may be destroyed before the
    // deferred call runs.
    std::weak_ptr<bool> alive = alive_;
    env_.defer([this, alive, runId] {
        if (auto a = alive.lock(); a && *a) rank(runId);
    });
}

void RecipeModel::rank(int runId) {
    // The time limit or abortJob may have ended the job, or a new solve replaced it, since
    // completed deferred this call.
    if (!job_ || runId != runId_) return;
    ranking_.rankAll(diagnosis_, env_.now());
    endJob();
    herbs_.save();
    // Reports the base's message just when the base is held and changes remain unsaved after the
    // save.
    if (!herbs_.message().isEmpty() && herbs_.held() && herbs_.hasUnsavedChanges() && inform)
        inform(herbs_.message());
    herbs_.drawCurrentHerb();
    if (diagnosisChanged) diagnosisChanged();
    notify();
}

void RecipeModel::endJob() {
    // Makes a repeated call harmless: jobChanged(false) is sent once for each job that started.
    if (!job_) return;
    job_ = false;
    herbs_.setSolving(false);
    if (jobChanged) jobChanged(false);
}

void RecipeModel::checkTimeLimit() {
    if (!job_ || env_.clockMs() < deadline_) return;
    // This also discards a diagnosis that has arrived but not been ranked; the deferred rank then
    // finds no job.
    diagnosis_.clear();
    endJob();
    if (diagnosisChanged) diagnosisChanged();
    notify();
    if (inform) inform(recipetexts::timeLimitPassed());
}

void RecipeModel::abortJob() {
    // Ends the job as the time limit does, but without a message or a diagnosisChanged call.
    if (!job_) return;
    diagnosis_.clear();
    endJob();
    notify();
}

// ---- the diagnosis

void RecipeModel::clearDiagnosis() {
    if (diagnosis_.empty()) return;
    diagnosis_.clear();
    if (diagnosisChanged) diagnosisChanged();
}

// Values of -3 and 2 give 3. The result is above zero even for an empty diagnosis, so it can serve
// as a scale.
double RecipeModel::diagnosisRange() const {
    double m = 0;
    for (double v : diagnosis_) m = std::max(m, std::fabs(v));
    return m > 0 ? m : 1.0;
}

std::vector<double> RecipeModel::residualOfCurrentHerb() const {
    if (diagnosis_.empty()) return {};
    const RowRef row = herbs_.data().currentRow();
    const std::vector<double> herb = HerbDataSet::vectorOf(row);
    const double as = row.valid() ? row.asDouble(HerbDataSet::As) : 0.0;
    // One element longer than the diagnosis: 72 values give 73, the last one staying 0.
    std::vector<double> r(diagnosis_.size() + 1, 0.0);
    // A herb value of 0.5 with As 4 and a diagnosis of -3 leaves -1; positions the herb vector
    // lacks count as 0.
    for (std::size_t x = 0; x < diagnosis_.size(); ++x)
        r[x] = (x < herb.size() ? herb[x] : 0.0) * as + diagnosis_[x];
    return r;
}

// ---- user commands

void RecipeModel::korrIndexClicked(bool checked) {
    if (checked) {
        ranking_.setIndex(HerbRanking::Index::Korr);
        diagnosEnabled = true;
    } else if (ranking_.korrChecked()) {
        // Falls back to name order only if this index is still the active one, so unchecking the
        // box after the other index took over leaves that choice alone.
        ranking_.setIndex(HerbRanking::Index::Name);
        ranking_.setGreyBand(false, ranking_.level());
    }
    ranking_.applyGreyBand();
    notify();
}

void RecipeModel::effectIndexClicked(bool checked) {
    if (checked) {
        ranking_.setIndex(HerbRanking::Index::Effect);
        diagnosEnabled = true;
    } else if (ranking_.effectChecked()) {
        ranking_.setIndex(HerbRanking::Index::Name);
        ranking_.setGreyBand(false, ranking_.level());
    }
    ranking_.applyGreyBand();
    notify();
}

void RecipeModel::greyBandClicked(bool checked) {
    ranking_.setGreyBand(checked, ranking_.level());
    notify();
}

void RecipeModel::greyLevelChanged(double level) {
    ranking_.setGreyBand(ranking_.greyBand(), level);
    notify();
}

void RecipeModel::registrationChanged() {
    // During a job the diagnosis must stay, because the deferred rank reads it.
    if (job_) return;
    ranking_.setGreyBand(false, ranking_.level());
    ranking_.setIndex(HerbRanking::Index::Name);
    diagnosChecked = false;
    clearDiagnosis();
    notify();
}

// ---- the state rule

RecipeModel::Controls RecipeModel::controls() const {
    // Everything closes while a job runs. Writing also needs the herb base to be held, and
    // printing a diagnosis, so printing stays closed after a timeout.
    Controls c;
    c.archive = !job_;
    c.solve = !job_ && hasRegistration();
    c.print = !job_ && hasDiagnosis();
    c.writable = !job_ && herbs_.held();
    return c;
}

void RecipeModel::notify() {
    if (stateChanged) stateChanged();
}
