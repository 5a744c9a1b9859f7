#pragma once
// The result tables of a Qi analysis as one plain, copyable value: an analysis window can
// take a copy of an analyser's results and read them with the same operations, without
// any thread or analyser behind it.

// Rotation applied to the deviations of channel i of a side: cell j takes deviation
// QiRotation[i][j].
extern const int QiRotation[6][6];
// QiMapping1 undoes QiRotation row by row; QiMapping2 is the second cycle order.
extern const int QiMapping1[6][6];
extern const int QiMapping2[6][6];
// Qi table rows of pair k: the combined row, and side 1's (side 2's is one more).
extern const int QiCombinedRow[6];
extern const int QiSide1Row[6];

// One side of the analyser (six channels): its 6 x 6 table and summary.
struct TMS_ {
    double maxMagnitude = 0.0;
    double maxWeighted = 0.0;
    double index1 = 0.0;
    double stability = 0.0;
    double index3 = 0.0;
    double totalEnergy = 0.0;
    // The channel energies as loaded, and as normalised by evaluation (x 50 / totalEnergy).
    // Evaluation always starts from the loaded ones, so evaluating again gives the same
    // numbers to the last bit.
    double loadedEnergy[6] = {};
    double energy[6] = {};
    // input[k][0..5]: the deviations of the side's channel k.
    double input[7][7] = {};
    // Cells [0..5][0..5]; [i][6] absolute row sums, [6][j] signed column sums, [6][6] total.
    double values[7][7] = {};

    void ClearInput();
    double SumEnergy() const; // of the loaded energies
    void Rotate();
    void NormaliseEnergy();
    void ApplyLevel();
    void Summarise();
    // Rotate, NormaliseEnergy, ApplyLevel and Summarise, in that order.
    void Evaluate();
};

struct QiResults {
    static constexpr int kModes = 3; // 0 both sides, 1 side 1, 2 side 2
    static constexpr int kQiRows = 20;

    // Per mode, rows/columns 0..5 the cells, column 6 absolute row sums, row 6 signed
    // column sums, [6][6] the sum of the absolute row sums, row 7 absolute column sums,
    // [7][7] the sum of the signed column sums.
    double baseTable[kModes][8][8] = {};  // as computed
    double stateTable[kModes][8][8] = {}; // as published (after ApplyThreshold)
    // Per pair: [0] both sides' normalised energies, [1] side 1's, [2] side 2's; never <= 0.
    double pairEnergy[kModes][6] = {};
    // Row 0 the mean combined Qi, then per pair the combined, side-1 and side-2 rows
    // (QiCombinedRow, QiSide1Row); row 19 stays 0.
    double qiTable[kQiRows][6] = {};
    TMS_ side[2];

    // Both sides' evaluation on their current inputs and energies. Idempotent.
    void Evaluate();
    // Evaluate, then every table from the sides.
    void ComputeTables();

    // stateTable[mode][row][col]; the mode is clipped to 0..2, 0.0 outside 0..7.
    double GetValue(int row, int col, int mode) const;
    // GetValue with the column taken through a mapping table: table 1 QiMapping2, else
    // QiMapping1, at row `element` (or `row` when element < 0). 0.0 unless both the table
    // row and col lie in 0..5.
    double GetMapped(int row, int col, int mode, int table, int element) const;
    // Recomputes stateTable[mode] from baseTable[mode] with a dead zone (see .cpp).
    int ApplyThreshold(double level, int plain, int mode);
    // The sides' evaluated cell for row/col 0..6: mode 0 their sum, 1 side 1, 2 side 2.
    double CellValue(int row, int col, int mode) const;

    // Summary indices by selector: 0 both sides, 1 side 1, 2 side 2, else 0.0.
    double Index1(int s) const;
    double Stability(int s) const;
    double Index3(int s) const;
    double Index4(int s) const;
};
