#pragma once
// The recipe report: a landscape page with the title, the session line, a header row of
// labels over one table of the ranked herbs as the list shows them (filter and order),
// and the version footer.

#include "platform/reports/report.h"

#include <QString>
#include <vector>

class Dataset;

// Splits text into pieces of at most width characters, at blanks where it can.
QStringList splitReportText(const QString& text, int width);

// Feeds the table with the herb view's rows, one row per herb; a text longer than its
// column is broken into lines inside its cell, so every text prints whole and no line reads
// as a herb of its own. The dataset's cursor is untouched.
class RecipeHerbSource : public ReportCallbackSource {
public:
    explicit RecipeHerbSource(const Dataset& herbs);
    int rowCount() const { return int(rows_.size()); }
    // The rows as the table prints them, in the order of fields(); a wrapped text holds
    // its lines separated by '\n'.
    const std::vector<std::vector<QString>>& rows() const { return rows_; }
    static const QStringList& fields();

private:
    std::vector<std::vector<QString>> rows_;
    int current_ = 0;
};

// The layout, declared in code; the texts are filled by fillRecipeReport.
void buildRecipeReport(Report& report);

struct RecipeReportTexts {
    QString userCaption; // "Сеанс: FIO CREATED"
    QString version;     // the main window's Caption0
};
// Fills the memos by name; an object the layout lacks is skipped.
void fillRecipeReport(Report& report, const RecipeReportTexts& texts);
// The name under which the table reads its source.
const char* recipeReportSourceName();
