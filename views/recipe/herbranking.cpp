/*
 * Fits the herbs' vectors to a diagnosis, stores the results in their rows, and orders, filters
 * and tones the rows by them. rankAll solves every herb, then switches to the "Korr" index and
 * applies the grey band. The chosen index also decides the measure that band and tones compare
 * with the threshold. Changes of index or filter look up the current herb again by its ID.
 */
#include "views/recipe/herbranking.h"

#include "core/herbs/herbfit.h"
#include "views/recipe/herbdataset.h"
#include "views/recipe/recipediagnosis.h"

#include <cmath>

namespace {

// Restores the row hooks' normal work however the walk ends.
class SolvingScope {
public:
    // The old flag is read before it is set, so a scope inside another one restores true, not
    // false.
    explicit SolvingScope(HerbDataSet& h) : h_(h), was_(h.solving()) { h_.setSolving(true); }
    ~SolvingScope() { h_.setSolving(was_); }
    SolvingScope(const SolvingScope&) = delete;
    SolvingScope& operator=(const SolvingScope&) = delete;

private:
    HerbDataSet& h_;
    bool was_;
};

} // namespace

void HerbRanking::solveHerb(const std::vector<double>& diagnosis, double solveDate) {
    TRResource::VectorLength = recipe::kVectorLength;
    TRResource fit;
    fit.Allocate();
    fit.SetTarget(diagnosis.data(), int(diagnosis.size()));
    solveHerb(fit, solveDate);
}

void HerbRanking::solveHerb(TRResource& fit, double solveDate) {
    const std::vector<double> values = herbs_.currentVector();
    // One fit serves the whole walk of rankAll. Without the reset, a herb with 70 values or fewer,
    // which is not solved, would be stored with the results of the herb before it.
    fit.ResetResults();
    if (values.size() > 70) {
        fit.Solve(values.data(), int(values.size()));
        fit.RoundResults();
    }
    Dataset& ds = herbs_.data();
    if (!ds.edit()) return;
    ds.field(HerbDataSet::E).setDouble(fit.E);
    ds.field(HerbDataSet::Ep).setDouble(fit.Ep);
    ds.field(HerbDataSet::Em).setDouble(fit.Em);
    ds.field(HerbDataSet::Fr).setDouble(fit.Fr);
    ds.field(HerbDataSet::Fd).setDouble(fit.Fd);
    ds.field(HerbDataSet::Fdr).setDouble(fit.Fdr);
    ds.field(HerbDataSet::Kr).setDouble(fit.Kr);
    ds.field(HerbDataSet::As).setDouble(fit.As);
    ds.field(HerbDataSet::SolveDate).setDouble(solveDate);
    // Cancelling takes the row out of edit mode, so the walk can move on to the next herb.
    if (!ds.post()) ds.cancel();
}

void HerbRanking::rankAll(const std::vector<double>& diagnosis, double solveDate) {
    Dataset& ds = herbs_.data();
    if (!ds.isActive()) return;
    {
        SolvingScope solving(herbs_);
        ControlsDisabled quiet(ds);
        ds.checkBrowseMode();
        // The walk needs an order that its own posts don't change: under an index on the results,
        // a posted row could move and next() could skip or repeat herbs. The filter goes off so
        // that hidden herbs are solved too.
        ds.setIndexName(QStringLiteral("Name"));
        ds.setFiltered(false);
        TRResource::VectorLength = recipe::kVectorLength;
        TRResource fit;
        fit.Allocate();
        fit.SetTarget(diagnosis.data(), int(diagnosis.size()));
        for (ds.first(); !ds.eof(); ds.next()) solveHerb(fit, solveDate);
    }
    // Runs after the block, once the solving flag and the controls are restored.
    setIndex(Index::Korr);
    ds.first();
    applyGreyBand();
}

int HerbRanking::currentId() const {
    const RowRef r = herbs_.data().currentRow();
    return r.valid() ? r.asInt(HerbDataSet::ID) : 0;
}

void HerbRanking::locateId(int id) {
    Dataset& ds = herbs_.data();
    if (!ds.isActive()) return;
    // An ID of 0 means there was no current row. That case, and a herb the filter now hides, both
    // end on the first row.
    if (id == 0 || !ds.locate(QStringLiteral("ID"), {id})) ds.first();
}

void HerbRanking::setIndex(Index index) {
    index_ = index;
    Dataset& ds = herbs_.data();
    if (!ds.isActive()) return;
    // Read before the index changes, to find the same herb in the new order. The filter is left
    // alone here; rankAll calls applyGreyBand afterwards to match it to the new measure.
    const int id = currentId();
    switch (index) {
    case Index::Korr: ds.setIndexName(QStringLiteral("Korr")); break;
    case Index::Effect: ds.setIndexName(QStringLiteral("Effect")); break;
    case Index::Name: ds.setIndexName(QStringLiteral("Name")); break;
    }
    locateId(id);
}

double HerbRanking::threshold() const {
    // The sign is ignored, and NaN or infinity gives 0: -0.3 becomes 0.3.
    return std::isfinite(level_) ? std::fabs(level_) : 0.0;
}

int HerbRanking::measureField() const {
    return index_ == Index::Effect ? HerbDataSet::E : HerbDataSet::Kr;
}

void HerbRanking::setGreyBand(bool on, double level) {
    greyBand_ = on;
    level_ = level;
    applyGreyBand();
}

void HerbRanking::applyGreyBand() {
    // Blocks re-entry, should changing the filter or moving the cursor lead back here.
    if (applying_) return;
    applying_ = true;
    Dataset& ds = herbs_.data();
    if (!greyBand_ || index_ == Index::Name) {
        // Under the Name index the band is switched off for good, so going back to another index
        // doesn't revive it; setGreyBand must turn it on again.
        greyBand_ = greyBand_ && index_ != Index::Name;
        if (ds.isActive() && ds.filtered()) {
            const int id = currentId();
            ds.setFiltered(false);
            locateId(id);
        }
    } else if (ds.isActive()) {
        const int id = currentId();
        const double t = threshold();
        const int field = measureField();
        // Values are compared as numbers: no filter text, so no decimal separator.
        ds.setFilter([t, field](const RowRef& r) {
            const double v = r.asDouble(field);
            // With t = 0.3, values 0.31 and -0.31 stay, while 0.3 and 0 are hidden. Both t and
            // field are copied into the filter, so a later change of level or index needs a new
            // applyGreyBand.
            return v > t || v < -t;
        });
        ds.setFiltered(true);
        locateId(id);
    }
    applying_ = false;
}

HerbRanking::Tone HerbRanking::toneOf(const RowRef& row, bool diagnosisShown) const {
    if (!diagnosisShown || index_ == Index::Name || !row.valid()) return Tone::None;
    const double v = row.asDouble(measureField());
    // Uses the same strict limits as the filter, so a value equal to the threshold is Neutral.
    const double t = threshold();
    if (v > t) return Tone::Positive;
    if (v < -t) return Tone::Negative;
    return Tone::Neutral;
}
