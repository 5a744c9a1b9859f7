/*
 * Reads one type's state matrix out of the analyzer and reduces it to plain numbers and strings
 * that the page can draw or copy. ShowStateMatrix is the central step: it applies the threshold,
 * copies cells and edges, then hands the copied cells to ComputeBalance. The remaining functions
 * turn single values or cell numbers into what the grids show. MatrixClipboardText goes back to
 * the analyzer and applies no threshold itself, so it exports the values as the analyzer holds
 * them at that moment.
 */
#include "views/vez/pages/vezmatrices.h"

#include "core/qi/qimatrix.h"
#include "core/text/numtext.h"

#include <cmath>

namespace vez {

namespace {
QString formatStability(double v) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 5, 1));
}
} // namespace

// Types own consecutive blocks of six lines: 9..14, 15..20 and 21..26. A value other than 1 or 2
// gets the first block.
int RowCaptionBase(int type) {
    switch (type) {
    case 1:
        return 15;
    case 2:
        return 21;
    default:
        return 9;
    }
}

void ComputeBalance(const double (&cells)[6][6], int type, BalanceGrid& balance) {
    for (auto& row : balance)
        for (double& v : row)
            v = 0.0;
    // Absolute values keep opposite signs from cancelling. The column group comes first: row 4,
    // column 1 adds to balance[0][1].
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            balance[c >= 3 ? 1 : 0][r >= 3 ? 1 : 0] += std::fabs(cells[r][c]);
    for (int g = 0; g < 2; ++g)
        balance[g][2] = balance[g][0] + balance[g][1];
    for (int j = 0; j < 2; ++j)
        balance[2][j] = balance[0][j] + balance[1][j];
    balance[2][2] = balance[2][0] + balance[2][1];
    const double total = balance[2][2];
    // A zero total skips the division and leaves the zeros in place.
    if (total > 0.0) {
        const double scale = type == 0 ? 100.0 : 50.0;
        for (auto& row : balance)
            for (double& v : row)
                v = v / total * scale;
    }
}

StateMatrixContent ShowStateMatrix(TMatrixCi& analyzer, double level, bool plain, int type,
                                   bool balanceEdges) {
    StateMatrixContent out;
    // This changes the analyzer, so it comes before the reads; cells, edges and balance then
    // reflect the same threshold.
    analyzer.ApplyThreshold(level, plain ? 1 : 0, type);
    out.labelZIn = formatStability(analyzer.Stability(2));
    out.labelZYn = formatStability(analyzer.Stability(1));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            out.cells[r][c] = analyzer.GetValue(r, c, type);
    const int edgeRow = balanceEdges ? 7 : 6;
    const int edgeColumn = balanceEdges ? 6 : 7;
    out.corner = balanceEdges ? analyzer.GetValue(6, 6, type) : analyzer.GetValue(7, 7, type);
    for (int i = 0; i < 6; ++i) {
        out.bottom[i] = analyzer.GetValue(edgeRow, i, type);
        out.right[i] = analyzer.GetValue(i, edgeColumn, type);
    }
    ComputeBalance(out.cells, type, out.balance);
    return out;
}

double BalanceCellValue(double v) {
    // Rounding through text makes the number equal its label, so 33.333 becomes 33.3.
    return numtext::parseDouble(numtext::formatFixed(v, 1)).value_or(0.0);
}

BalanceCaption BalanceCaptionOf(int cell) {
    switch (cell) {
    case 0:
        return BalanceCaption::FlowsQi;
    case 3:
        return BalanceCaption::FlowBalance;
    case 12:
        return BalanceCaption::QiBalance;
    case 1:
    case 4:
        return BalanceCaption::Yang;
    case 2:
    case 8:
        return BalanceCaption::Yin;
    default:
        return BalanceCaption::None;
    }
}

QString CellMark(double v) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 6, 3)).trimmed();
}

QString MatrixClipboardText(const QString& caption, const TMatrixCi& analyzer) {
    static const char* const names[3] = {"S", "Yang", "Yin"};
    QString text = caption + QLatin1Char('\n');
    for (int type = 0; type < 3; ++type) {
        text += QStringLiteral("Matrix ") + QLatin1String(names[type]) + QLatin1Char('\n');
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                text += QString::fromStdString(
                    numtext::formatFixedWidth(analyzer.GetValue(r, c, type), 6, 3));
                text += QLatin1Char('\t');
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

} // namespace vez
