#pragma once
// The ranked list of the recipe window: every herb fitted to a diagnosis, the order by
// one measure, the grey band that hides herbs close to zero, and the row tones.

#include <QString>
#include <vector>

class HerbDataSet;
class TRResource;
class RowRef;

class HerbRanking {
public:
    enum class Index { Name = 0, Korr = 1, Effect = 2 };
    enum class Tone { None, Positive, Negative, Neutral };

    explicit HerbRanking(HerbDataSet& herbs) : herbs_(herbs) {}

    // Fits every herb to the diagnosis and writes its measures and solveDate; the herbs
    // are walked in name order, unfiltered, with the views quiet and the row hooks off.
    void rankAll(const std::vector<double>& diagnosis, double solveDate);
    // The measures of the current herb against the diagnosis, posted (the row's hooks run
    // as set by the caller).
    void solveHerb(const std::vector<double>& diagnosis, double solveDate);
    // The same with a solver whose target is set.
    void solveHerb(TRResource& fit, double solveDate);

    // The order (Name, Korr, Effect) with the current herb kept by ID; its boxes follow.
    void setIndex(Index index);
    Index index() const { return index_; }
    bool korrChecked() const { return index_ == Index::Korr; }
    bool effectChecked() const { return index_ == Index::Effect; }

    // The grey band: with the band on and an index box checked, only herbs whose measure
    // lies beyond ±|level| are shown; with no box checked the band switches itself off.
    void setGreyBand(bool on, double level);
    bool greyBand() const { return greyBand_; }
    double level() const { return level_; }
    void applyGreyBand();

    // A row's tone, only while a diagnosis is shown and an index box is checked.
    Tone toneOf(const RowRef& row, bool diagnosisShown) const;

    // Positions the current herb at ID; the first row when it is not shown.
    void locateId(int id);
    int currentId() const;

private:
    double threshold() const;
    int measureField() const;

    HerbDataSet& herbs_;
    Index index_ = Index::Name;
    bool greyBand_ = false;
    double level_ = 20.0;
    bool applying_ = false;
};
