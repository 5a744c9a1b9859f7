/*
 * Prints the ranked herbs as a table on one landscape page layout. RecipeHerbSource turns the
 * dataset into finished strings when it is constructed, and afterwards its callbacks only move an
 * index over those strings. buildRecipeReport creates the named memos and the table, and
 * fillRecipeReport then finds the memos by name, so the layout has to be built before it is
 * filled. The column table below ties the parts together: field names, cell order, header
 * positions and wrap widths are taken from it.
 */
#include "views/recipe/recipereport.h"

#include "core/text/numtext.h"
#include "platform/datasets/dataset.h"
#include "platform/reports/reportfeed.h"
#include "views/recipe/herbdataset.h"
#include "views/recipe/recipetexts.h"

namespace {

constexpr const char* kSource = "HerbSource";

// One printed column. For a number column chars is 0 and unused, because its value is formatted
// and never goes through splitReportText.
struct Column {
    const char* field;
    int fieldIndex;
    bool number;
    double widthMm;
    int chars; // text per band row
};

// The widths add up to 277 mm (40 + 5 × 21 + 26 + 22 + 22 + 62), the width given to the table, so
// a change to one column needs a balancing change in another. A column added or moved here must be
// matched in kHeaderMemos, which is read by the same index.
const Column kColumns[] = {
    {"NAME", HerbDataSet::NAME, false, 40, 24},
    {"Fdr", HerbDataSet::Fdr, true, 21, 0},
    {"Kr", HerbDataSet::Kr, true, 21, 0},
    {"As", HerbDataSet::As, true, 21, 0},
    {"Ep", HerbDataSet::Ep, true, 21, 0},
    {"Em", HerbDataSet::Em, true, 21, 0},
    {"PARTS", HerbDataSet::PARTS, false, 26, 15},
    {"TEMP", HerbDataSet::TEMP, false, 22, 13},
    {"TASTE", HerbDataSet::TASTE, false, 22, 13},
    {"CINDICATIONS", HerbDataSet::CINDICATIONS, false, 62, 38},
};

// The header memos over the columns, in column order.
const char* const kHeaderMemos[] = {"Memo25", "Memo17", "Memo20", "Memo21", "Memo23",
                                    "Memo24", "Memo33", "Memo29", "Memo31", "Memo26"};

// The report objects of the label texts, in the order of the text table.
const char* const kLabelMemos[] = {"Memo7",  "Memo25", "Memo17", "Memo20", "Memo21", "Memo23",
                                   "Memo24", "Memo26", "Memo33", "Memo29", "Memo31"};

} // namespace

// Cuts each paragraph separately, so line breaks in the text survive as piece borders. An empty
// text gives one empty piece, not an empty list. A width of 0 or less leaves paragraphs whole;
// without that test the loop would cut nothing and never end.
QStringList splitReportText(const QString& text, int width) {
    QStringList pieces;
    // Dropping the carriage returns makes a CR LF pair count as a single break.
    const QString flat = QString(text).replace(QLatin1Char('\r'), QString());
    for (const QString& paragraph : flat.split(QLatin1Char('\n'))) {
        QString rest = paragraph.trimmed();
        while (rest.size() > width && width > 0) {
            // The search starts at index width itself, so a word ending exactly at the limit still
            // fits: with width 5, "abcde fgh" has its blank at 5 and gives "abcde" and "fgh".
            int cut = rest.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0) cut = width; // one word longer than the column
            pieces << rest.left(cut).trimmed();
            rest = rest.mid(cut).trimmed();
        }
        pieces << rest;
    }
    while (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();
    return pieces;
}

const QStringList& RecipeHerbSource::fields() {
    static const QStringList names = [] {
        QStringList n;
        for (const Column& c : kColumns) n << QString::fromLatin1(c.field);
        return n;
    }();
    return names;
}

// Copies the texts out in view order, so later changes to the dataset do not reach the printed
// rows. An inactive dataset gives no rows.
RecipeHerbSource::RecipeHerbSource(const Dataset& herbs) {
    for (int i = 0; herbs.isActive() && i < herbs.recordCount(); ++i) {
        const RowRef r = herbs.viewRow(i);
        // One printed row per herb: a long text wraps inside its own cell.
        std::vector<QString> row;
        for (const Column& c : kColumns) {
            if (c.number)
                row.push_back(QString::fromStdString(
                                  numtext::formatFixedWidth(r.asDouble(c.fieldIndex), 6, 2))
                                  .trimmed());
            else
                row.push_back(splitReportText(r.asString(c.fieldIndex), c.chars).join(QLatin1Char('\n')));
        }
        rows_.push_back(std::move(row));
    }
    // The callbacks hold this, so the source has to stay at its address while a report uses it; a
    // copy would carry callbacks that still move the original's index.
    onFirst = [this] { current_ = 0; };
    onNext = [this] { ++current_; };
    onPrior = [this] { current_ = current_ > 0 ? current_ - 1 : 0; };
    // True at once when there are no rows, as current_ starts at 0.
    onCheckEof = [this] { return current_ >= int(rows_.size()); };
    onGetValue = [this](const QString& field) -> QVariant {
        const int c = fields().indexOf(field);
        // An unknown field, or an index past the last row, gives an invalid QVariant instead of
        // reading outside rows_.
        if (c < 0 || current_ < 0 || current_ >= int(rows_.size())) return {};
        return rows_[std::size_t(current_)][std::size_t(c)];
    };
}

void buildRecipeReport(Report& report) {
    ReportPage* page = report.addPage(QSizeF(297.0, 210.0));
    ReportMemo* title = page->addMemo(QStringLiteral("Memo2"), QRectF(10, 8, 277, 9));
    title->fontPoints = 14;
    title->bold = true;
    title->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    ReportMemo* diagnosis = page->addMemo(QStringLiteral("Memo7"), QRectF(10, 19, 45, 6));
    diagnosis->bold = true;
    page->addMemo(QStringLiteral("UserCaption"), QRectF(56, 19, 231, 6));

    double x = 10;
    const double top = 28;
    // Headers of two lines: the longer titles wrap at their blank (and are printed
    // smaller when a word is still too wide).
    const double headerHeight = 10;
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        ReportMemo* m = page->addMemo(QString::fromLatin1(kHeaderMemos[i]),
                                      QRectF(x, top, kColumns[i].widthMm, headerHeight));
        m->bold = true;
        m->fontPoints = 9;
        m->frame = true;
        m->background = QColor(224, 224, 224);
        // Header positions follow from the widths: the first memo starts at 10 mm, the second at
        // 50, the third at 71, which keeps them above the table's columns.
        x += kColumns[i].widthMm;
    }
    ReportTable* table =
        page->addTable(QStringLiteral("HerbTable"), QRectF(10, top + headerHeight, 277, 150));
    table->source = QString::fromLatin1(kSource);
    // The memos placed above already serve as the header row.
    table->headerVisible = false;
    table->rowHeightMm = 5;
    table->fontPoints = 8;
    for (const Column& c : kColumns) {
        ReportColumn col;
        col.field = QString::fromLatin1(c.field);
        col.widthMm = c.widthMm;
        if (c.number) col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        table->columns.push_back(col);
    }
    ReportMemo* foot = page->addMemo(QStringLiteral("Memo14"), QRectF(10, 196, 277, 6));
    foot->fontPoints = 8;
}

void fillRecipeReport(Report& report, const RecipeReportTexts& texts) {
    const StringTable& lines = recipetexts::frxPrint();
    SetReportMemoText(report, "UserCaption", texts.userCaption);
    for (int i = 0; i < int(std::size(kLabelMemos)); ++i)
        SetReportMemoText(report, kLabelMemos[i], lines.line(i));
    SetReportMemoText(report, "Memo14", texts.version + QStringLiteral(" - ") + lines.line(11));
    SetReportMemoText(report, "Memo2", lines.line(13));
}

const char* recipeReportSourceName() {
    return kSource;
}
