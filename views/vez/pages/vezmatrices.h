#pragma once
// The state-matrix page of the VEZ analysis window without widgets: what the grids, the
// stability labels and the Yin-Yang balance grid show for one type, and the text the
// three matrices are copied to the clipboard as.

#include <QString>

class TMatrixCi;

namespace vez {

// Quadrant balance: [factor group][row group], group 0 = indices 0..2, group 1 = 3..5,
// index 2 the sum of both groups.
using BalanceGrid = double[3][3];

struct StateMatrixContent {
    QString labelZIn; // stability of side 2
    QString labelZYn; // stability of side 1
    double cells[6][6] = {};
    // Edge strips: row 7 / column 6 / [6][6] with the balance flag, else row 6 / column 7 /
    // [7][7].
    double bottom[6] = {};
    double right[6] = {};
    double corner = 0.0;
    double balance[3][3] = {};
};

// Applies the threshold of the level to the type's state matrix and reads what the page
// shows. `plain` is the "У-Син" flag, `balanceEdges` the "[Баланс]" flag.
StateMatrixContent ShowStateMatrix(TMatrixCi& analyzer, double level, bool plain, int type,
                                   bool balanceEdges);

// The quadrant balance of a 6 x 6 matrix, scaled so that the total is 100 (type 0) or 50
// (types 1 and 2); all zeros for a matrix of zeros.
void ComputeBalance(const double (&cells)[6][6], int type, BalanceGrid& balance);

// Row captions of a type: the lines of the window's text table the six rows are named by.
int RowCaptionBase(int type);

// The balance value as the grid shows it: one decimal, as the table's "%6.1f" reads back.
double BalanceCellValue(double v);

// Cell number of the 4 x 4 balance grid (x, z in 1..4).
inline int BalanceCellNumber(int x, int z) {
    return (z - 1) * 4 + (x - 1);
}

// What a caption cell of the balance grid names, by cell number.
enum class BalanceCaption { None, FlowsQi, FlowBalance, QiBalance, Yang, Yin };
BalanceCaption BalanceCaptionOf(int cell);

// The main grid's cell mark: "%6.3f" without its leading blanks, locale-free.
QString CellMark(double v);

// The three state matrices as text: the caption, then "Matrix S", "Matrix Yang" and
// "Matrix Yin" each with six rows of "%6.3f" values, each followed by a tab; LF line ends.
QString MatrixClipboardText(const QString& caption, const TMatrixCi& analyzer);

} // namespace vez
