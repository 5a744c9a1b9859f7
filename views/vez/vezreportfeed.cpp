/*
 * Feeds one state matrix to the report as a run of records. The source's callbacks move a record
 * number, and each field read works out the band from the field name and computes the current cell
 * afresh. The end test compares with the record count of the band read last, or with 1 before any
 * read.
 */
#include "views/vez/vezreportfeed.h"

#include "core/qi/qiresults.h"
#include "core/text/numtext.h"
#include "platform/reports/report.h"
#include "platform/translations/stringtable.h"
#include "views/vez/pages/vezmatrices.h"

// The callbacks capture this feeder's address, so it must stay alive and in place while the source
// can call them. The record number is not reset here; OnFirst does that.
void TPrintColorGrid::Setup(ReportCallbackSource* source, int t, const QiResults* results,
                            const StringTable* texts) {
    if (source) {
        dataSet = source;
        source->onCheckEof = [this] { return OnCheckEOF(); };
        source->onFirst = [this] { OnFirst(); };
        source->onNext = [this] { OnNext(); };
        source->onPrior = [this] { OnPrior(); };
        source->onGetValue = [this](const QString& name) { return OnGetValue(name); };
    }
    type = t;
    matrix = results;
    labels = texts;
}

// "MS_X" splits into band "MS" and field "X". X is the column, Z the row and Y the cell's value. A
// name without an underscore is all band and yields no value.
QVariant TPrintColorGrid::OnGetValue(const QString& name) {
    work = name.trimmed();
    const qsizetype cut = work.indexOf(QLatin1Char('_'));
    band = cut < 0 ? work : work.left(cut);
    field = cut < 0 ? QString() : work.mid(cut + 1);
    ResolveBand();
    if (field.contains(QLatin1String("Label"))) return label;
    if (field.contains(QLatin1Char('X'))) return column;
    if (field.contains(QLatin1Char('Y'))) return value;
    if (field.contains(QLatin1Char('Z'))) return row;
    return {};
}

int TPrintColorGrid::ResolveBand() {
    const int r = recordNo;
    auto text = [this](int line) { return labels ? labels->line(line) : QString(); };
    // Without results the cells read as 0, just as captions are empty without texts.
    auto cell = [this](int i, int j) { return matrix ? matrix->GetValue(i, j, type) : 0.0; };
    auto valueCell = [&](int count, int c, int rw, double v) {
        recordCount = count;
        column = c;
        row = rw;
        value = v;
        label = QString::fromStdString(numtext::formatFixedWidth(v, 6, 3));
    };
    auto captionCell = [&](int count, int c, int rw, const QString& text) {
        recordCount = count;
        column = c;
        row = rw;
        value = 0.0;
        label = text;
    };
    if (band.contains(QLatin1String("Left"))) {
        // The first and last of the eight records caption the top and bottom rows; records 1 to 6
        // take six consecutive lines from the type's base.
        const int line = r == 0 ? 6 : (r == 7 ? 7 : vez::RowCaptionBase(type) + r - 1);
        captionCell(8, 0, r, text(line));
    } else if (band.contains(QLatin1String("Top"))) {
        captionCell(6, r, 0, text(r));
    } else if (band.contains(QLatin1String("Right"))) {
        captionCell(1, 0, 0, text(8));
    } else if (band.contains(QLatin1String("MS"))) {
        // Row by row: record 15 is row 2, column 3.
        valueCell(36, r % 6, r / 6, cell(r / 6, r % 6));
    } else if (band.contains(QLatin1String("BB"))) {
        // The bottom row comes from matrix row 7, whereas the right column and the corner use
        // index 6.
        valueCell(6, r, 0, cell(7, r));
    } else if (band.contains(QLatin1String("BR"))) {
        valueCell(6, 0, r, cell(r, 6));
    } else if (band.contains(QLatin1String("BS"))) {
        valueCell(1, 0, 0, cell(6, 6));
    } else {
        // The record count keeps its previous value here.
        column = row = -1;
        value = -1.0;
        label.clear();
    }
    return 1;
}
