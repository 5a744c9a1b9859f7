#pragma once
// A Qi table with a few hand-picked rows, shared by the Qi view tests: organ 9 (a Wood
// organ) has deviations of both signs, the element rows 1..5 feed the whole person, and
// every other row is zero.

#include "core/qi/qiresults.h"

inline QiResults qiFixture() {
    QiResults r;
    const double rows[][7] = {
        {1, 0.4321, -0.1234, 0.0567, 0, -0.3071, -0.0583},
        {2, 1.1111, 0, -0.2222, -0.7777, 0, -0.1112},
        {3, 0, 0.3456, 0, 0.0789, -0.3, -0.1245},
        {4, -0.0432, 0, 0.6789, 0, 0, -0.6357},
        {5, -0.1212, 0, 0, 0.1717, 0, -0.0505},
        {9, 1.2345, -0.5678, 0.0299, -2.0101, 0.9123, 0.4012},
    };
    for (const auto& row : rows)
        for (int c = 0; c < 6; ++c)
            r.qiTable[static_cast<int>(row[0])][c] = row[c + 1];
    return r;
}

// The element of the fixture's record hour (12:00, Fire).
inline constexpr int kFixtureHourElement = 1;
