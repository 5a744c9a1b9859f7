#pragma once
// The KRV computation from the Qi values of one recording: fixed arithmetic over small
// model tables, producing the result record (without its curves) and the result stages.

#include "core/krv/krv_record.h"
#include "core/krv/krv_results.h"

// Qi values by side (0 yang, 1 yin), row 0..5 and column 0..4.
struct KrvQiInput {
    double q[2][6][5]{};
};

struct KrvComputation {
    TDataKRV record{};
    TKRV2_3 results;
    double M[2][6][7]{};
    double idxE = 0;
    double idxS = 0;
    double maxT = 0;
    double absMinT = 0;
};

// Fills everything of the record except w and curve (which need the recording's waves).
void computeKrv(const KrvQiInput& qi, const KrvModel& model, const T_SignFile& signs,
                KrvComputation& out);
// True when every number of the computation is finite. Model tables with values near the
// limits of the doubles (a table file may hold 1e308) overflow into infinities and NaNs,
// which no chart, report or stored record can carry.
bool krvComputationFinite(const KrvComputation& c);
bool krvStagesFinite(const TKRV2_3& results);

namespace krvtables {
extern const int W1[5][5];
extern const int W2[5][5];
extern const int PA[6][3];
extern const int PB[6][3];
extern const int SideOf[12];
extern const int ColOf[6];
extern const int RowOf[5][6];
extern const int Half[2][6];
extern const int Sel[4][6][3];
extern const int PosOrder[12];
} // namespace krvtables
