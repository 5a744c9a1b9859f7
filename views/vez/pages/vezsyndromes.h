#pragma once
// The syndromes of one analysis object: the Qi of its six factors with truncated
// deviations, the Qi of the Yang and Yin sides and how full each side is, the heat or cold
// of its fire factor, its largest excess and deficit and its stability; the text the
// window and the report show, and the values of the syndrome chart.

#include "views/vez/pages/vezqi.h"

#include <QString>
#include <QStringList>

#include <array>

struct QiResults;

namespace vez {

struct SyndromeSide {
    double positive = 0.0; // sum of the side's excesses
    double negative = 0.0; // sum of the magnitudes of its deficits (and zeros)
    double absolute = 0.0; // sum of all magnitudes
};

struct Syndromes {
    int object = 0;
    int element = 0; // the element whose factor order the positions follow
    FactorValues qi{};
    FactorValues dqi{};
    double qiYang = 0.0;
    double qiYin = 0.0;
    SyndromeSide yang;
    SyndromeSide yin;
    double maxExcess = 0.0;
    int maxExcessColumn = 0;
    double maxDeficit = 0.0;
    int maxDeficitColumn = 0;
    double stability = 0.0;
    double difference = 0.0; // |QiYin - QiYang|

    // Equal sides count as Yin.
    bool yinSyndrome() const { return qiYin >= qiYang; }
};

// False (nothing computed) for an object outside 0..18.
bool ComputeSyndromes(const QiResults& results, int object, int hourElement, Syndromes& out);

// The 21 lines of the syndrome text in the active language: the object caption (label and
// name given), the six factors, the side groups, the side sums, then the six findings.
QStringList SyndromeText(const Syndromes& s, const QString& labelObject, const QString& objectName);
// The report's copy: " " and the six findings (the last six lines of the text).
QStringList SyndromeReportLines(const QStringList& text);

// The syndrome chart, index 0 Yang and 1 Yin: the side's Qi with its share in percent, the
// part of it that comes from excesses, and the rest.
struct SyndromeChart {
    std::array<double, 2> qi{};
    std::array<QString, 2> qiLabel;
    std::array<double, 2> full{};
    std::array<QString, 2> fullLabel;
    std::array<double, 2> rest{};
    std::array<QString, 2> restLabel;
};
SyndromeChart SyndromeChartValues(const Syndromes& s);

} // namespace vez
