#pragma once
// A Qi table with a few hand-picked rows, shared by the Qi view tests: organ 9 (a Wood
// organ) has deviations of both signs, the element rows 1..5 feed the whole person, and
// every other row is zero.

#include "core/qi/qiresults.h"

#include <QStringList>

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

// The syndrome text of object 9 ("Желчный пузырь") in Russian.
inline QStringList gallBladderSyndromeText() {
    return {
    "\t\t  Обьект: Желчный пузырь",
    " Влажность         \tЦи=   12.5        \tdЦи=    0.0",
    " Ветер         \tЦи=   26.2        \tdЦи=    1.2",
    " Холод         \tЦи=   13.4        \tdЦи=    0.9",
    " ",
    " Сухость         \tЦи=   10.5        \tdЦи=   -2.0",
    " Жар         \tЦи=   24.4        \tdЦи=   -0.6",
    " Огонь         \tЦи=   12.9        \tdЦи=    0.4",
    " ",
    " Инь                \tСухость+Холод+Огонь",
    " Ян                \tВетер+Жар+Влажность",
    " ",
    " Инь                \tЦи= 36.8        \tdЦи= 3.32",
    " Ян                \tЦи= 63.19        \tdЦи= 1.81",
    " ",
    "\t    26.39%  Синдром Ян",
    "\t    69.06%  Полнота Ян",
    "\t   0.4%  Жар (избыток Ци Огня)",
    "\t   1.23%  Ци Ветер max избыток",
    "\t   -2.01%  Ци Сухость max недостаток",
    "\t   94.87%  Стабильность обьекта",
    };
}

// The syndrome text of the whole person at the fixture's hour, in Russian.
inline QStringList personSyndromeText() {
    return {
    "\t\t  Обьект: Человек",
    " Сухость         \tЦи=   12.5        \tdЦи=    0.0",
    " Жар         \tЦи=   25.1        \tdЦи=    0.1",
    " Ветер         \tЦи=   12.7        \tdЦи=    0.2",
    " ",
    " Холод         \tЦи=   12.3        \tdЦи=   -0.2",
    " Влажность         \tЦи=   25.0        \tdЦи=    0.0",
    " Огонь         \tЦи=   12.3        \tdЦи=   -0.2",
    " ",
    " Инь                \tСухость+Холод+Огонь",
    " Ян                \tВетер+Жар+Влажность",
    " ",
    " Инь                \tЦи= 37.15        \tdЦи= 0.37",
    " Ян                \tЦи= 62.83        \tdЦи= 0.33",
    " ",
    "\t    25.68%  Синдром Ян",
    "\t   100.00%  Полнота Ян",
    "\t   -0.16%  Холод (недостаток Ци Огня)",
    "\t   0.19%  Ци Ветер max избыток",
    "\t   -0.2%  Ци Холод max недостаток",
    "\t   99.3%  Стабильность обьекта",
    };
}

