#pragma once
// Qi results whose element tables have four flat quadrants, shared by the tests of the VEZ
// state matrix, its charts and its report.

#include "core/qi/qiresults.h"

// Elements table: quadrants 1 / -2 / 3 / -0.5 with the sums the analyser writes.
inline void fillQuadrants(double (&t)[8][8]) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            t[r][c] = 0.0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            t[r][c] = r < 3 ? (c < 3 ? 1.0 : -2.0) : (c < 3 ? 3.0 : -0.5);
    for (int r = 0; r < 6; ++r)
        t[r][6] = r < 3 ? 9.0 : 10.5;
    for (int c = 0; c < 6; ++c) {
        t[6][c] = c < 3 ? 12.0 : -7.5;
        t[7][c] = c < 3 ? 12.0 : 7.5;
    }
    t[6][6] = 58.5;
    t[7][7] = 13.5;
}

// Both tables of every type filled with the quadrants, every pair energy 1, stabilities
// 95 and 97.5.
inline QiResults quadrantResults() {
    QiResults r;
    for (int m = 0; m < 3; ++m) {
        fillQuadrants(r.baseTable[m]);
        fillQuadrants(r.stateTable[m]);
        for (double& e : r.pairEnergy[m])
            e = 1.0;
    }
    r.side[0].stability = 95.0;
    r.side[1].stability = 97.5;
    return r;
}
