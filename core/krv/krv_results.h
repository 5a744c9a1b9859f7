#pragma once
// The relation and trigram stages of a KRV computation: pure arithmetic over the Qi input
// matrix, the model tables and the sign table.

#include "core/krv/krv_tables.h"

class TKRV2_3 {
public:
    double relationMatrix[2][6][6]{};
    double trigramTable[6][12]{};
    double colSum[12]{};
    double colAbs[12]{};
    double colPct[12]{};
    double rowPair[6][2]{};
    double Q[4][12]{};
    double P[3][2]{};
    double X[12]{}, Y[12]{}, Z[12]{}, W[12]{};
    double maxT = 0, minT = 0;
    double yangPercent = 0, yinPercent = 0;
    double harmonyIndex = 0;

    // The relation used at (Qi row, relation column), indexing the bases and divisors.
    static const int RelTab[6][6];
    // 1 where the relation is read forward, -1 reversed.
    static const int SignTab[6][6];

    // M[s][i][0..4] Qi values, [5] minus their sum, [6] the sum of the magnitudes.
    void Compute(const double (&M)[2][6][7], const KrvModel& model, const T_SignFile& signs);
    void RelationStage(const double (&M)[2][6][7], const KrvModel& model);
    void TrigramStage(const KrvModel& model, const T_SignFile& signs);
    // Everything read from trigramTable alone: column values, extremes, row pairs, doshas,
    // dosha pairs and acid-base rows. A stored table (with its signs applied) gives the
    // same values as the computation that stored it.
    void DeriveFromTrigramTable();
};

// The yang or yin share index of a sum of row magnitudes (6 gives 0, 23 gives 100).
double KrvSharePercent(double x);
