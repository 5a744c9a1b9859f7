/*
 * Derives an object's syndrome figures from the Qi table and presents them as text and as chart
 * values. ComputeSyndromes fills a Syndromes record, which SyndromeText and SyndromeChartValues
 * only read, and SyndromeReportLines cuts the closing findings out of the finished text. Two
 * orders of the six factors meet here: by position in the element's own list, used for display and
 * the extremes, and by table column, where 0..2 are Yang and 3..5 Yin.
 */
#include "views/vez/pages/vezsyndromes.h"

#include "core/qi/qiresults.h"
#include "core/text/numtext.h"
#include "views/vez/vezobjects.h"
#include "views/vez/veztexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vez {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The words of the syndrome texts (MemoLangSindrom lines).
enum Word {
    WordSyndrome = 0,
    WordYin = 1,
    WordYang = 2,
    WordQi = 3,
    WordEmptiness = 4,
    WordFullness = 5,
    WordHeat = 6,
    WordCold = 7,
    WordStability = 8,
    WordMaxExcess = 9,
    WordMaxDeficit = 10,
    WordDeltaQi = 11,
};

QString word(Word w) {
    // The enum value is the line number in MemoLangSindrom, so the two must keep the same order.
    return MemoLangSindrom().line(w);
}

QString q1(double v) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 6, 1));
}
QString q2(double v) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 6, 2));
}
QString g(double v) {
    return QString::fromStdString(numtext::formatGeneral15(v));
}

// trunc toward zero into an int; NaN gives 0, the rest saturates.
int truncInt(double v) {
    // Converting NaN or a number outside the range of int is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Adds one deviation to the side's totals, keeping absolute equal to positive plus negative. A
// zero takes the negative branch and changes nothing.
void addToSide(SyndromeSide& side, double w) {
    const double a = std::fabs(w);
    if (w > 0.0)
        side.positive += a;
    else
        side.negative += a;
    side.absolute += a;
}

} // namespace

bool ComputeSyndromes(const QiResults& results, int object, int hourElement, Syndromes& s) {
    if (!isObject(object)) return false;
    // Clears the results of an earlier object, since the side sums below are built up with +=. An
    // invalid object has returned by now and leaves the record untouched.
    s = Syndromes{};
    s.object = object;
    const int e = ObjectElement(object, hourElement);
    s.element = e;

    FactorValues d{};
    FactorValues raw{};
    for (int j = 0; j < kFactorCount; ++j) {
        if (object >= 1) {
            d[j] = results.qiTable[object][FactorColumn(e, j)];
        } else {
            double sum = 0.0;
            // Position j means a different column for each element, so each of the six objects is
            // read through its own factor order before the mean is taken.
            for (int i = 1; i <= 6; ++i)
                sum += results.qiTable[i][FactorColumn(ObjectElement(i, hourElement), j)];
            d[j] = sum / 6.0;
        }
    }
    // Unlike d, raw is indexed by column. The whole person has no row of its own here, so its
    // means are written back to the columns they belong to.
    for (int c = 0; c < kFactorCount; ++c)
        raw[c] = object >= 1 ? results.qiTable[object][c] : 0.0;
    if (object == 0)
        for (int j = 0; j < kFactorCount; ++j)
            raw[FactorColumn(e, j)] = d[j];

    double sumAbs = 0.0;
    for (int j = 0; j < kFactorCount; ++j) {
        // Truncation comes first, so the Qi, the extremes and the stability all rest on the same
        // hundredths. A deviation of 3.456 becomes 3.45 and, with a norm of 12.5, a Qi of 15.95.
        s.dqi[j] = TruncateHundredths(d[j]);
        s.qi[j] = s.dqi[j] + QiNorm[at(j)];
        sumAbs += std::fabs(s.dqi[j]);
    }
    // The fire factor (position 5) never counts as the largest excess or deficit.
    s.maxExcess = s.maxDeficit = s.dqi[0];
    s.maxExcessColumn = s.maxDeficitColumn = FactorColumn(e, 0);
    // The comparisons are strict, so of equal deviations the earliest position is named. With no
    // positive deviation the largest excess is simply the least negative one.
    for (int j = 1; j <= 4; ++j) {
        if (s.dqi[j] > s.maxExcess) {
            s.maxExcess = s.dqi[j];
            s.maxExcessColumn = FactorColumn(e, j);
        }
        if (s.dqi[j] < s.maxDeficit) {
            s.maxDeficit = s.dqi[j];
            s.maxDeficitColumn = FactorColumn(e, j);
        }
    }
    // Deviations whose sizes add up to 30 leave a stability of 70; a sum above 100 makes it
    // negative.
    s.stability = 100.0 - sumAbs;

    for (int j = 0; j < kFactorCount; ++j) {
        // The side follows the factor's column, not its position, so the same factor counts for
        // the same side whatever the element.
        if (FactorColumn(e, j) < 3)
            s.qiYang += s.qi[j];
        else
            s.qiYin += s.qi[j];
    }
    for (int c = 0; c < kFactorCount; ++c)
        addToSide(c < 3 ? s.yang : s.yin, TruncateHundredths(raw[c]));
    s.difference = std::fabs(s.qiYin - s.qiYang);
    return true;
}

QStringList SyndromeText(const Syndromes& s, const QString& labelObject,
                         const QString& objectName) {
    const QString finding = QStringLiteral("\t   ");
    const QString blank = QStringLiteral(" ");
    const QString qiIs = word(WordQi) + QStringLiteral("= ");
    const QString dqiIs = word(WordDeltaQi) + QStringLiteral("= ");
    const QString sideGap = QStringLiteral("                \t");
    const QString valueGap = QStringLiteral("        \t");
    const auto factor = [](int column) { return FactorName(column); };

    QStringList lines;
    lines << QStringLiteral("\t\t  ") + labelObject + QStringLiteral(": ") + objectName;
    for (int j = 0; j < kFactorCount; ++j) {
        if (j == 3) lines << blank;
        lines << blank + factor(FactorColumn(s.element, j)) + QStringLiteral("         \t") + qiIs +
                     q1(s.qi[j]) + valueGap + dqiIs + q1(s.dqi[j]);
    }
    lines << blank;
    // Names the factors of each side, and has to match the split by column in ComputeSyndromes.
    lines << blank + word(WordYin) + sideGap + factor(3) + QLatin1Char('+') + factor(4) +
                 QLatin1Char('+') + factor(5);
    lines << blank + word(WordYang) + sideGap + factor(0) + QLatin1Char('+') + factor(1) +
                 QLatin1Char('+') + factor(2);
    lines << blank;
    lines << blank + word(WordYin) + sideGap + qiIs + g(s.qiYin) + valueGap + dqiIs +
                 g(s.yin.absolute);
    lines << blank + word(WordYang) + sideGap + qiIs + g(s.qiYang) + valueGap + dqiIs +
                 g(s.yang.absolute);
    lines << blank;

    const bool yin = s.yinSyndrome();
    const QString sideWord = word(yin ? WordYin : WordYang);
    // From here on exactly six findings are added, the ones SyndromeReportLines takes from the
    // end. Adding or removing one means changing the count there.
    lines << finding + q2(s.difference) + QStringLiteral("%  ") + word(WordSyndrome) + blank +
                 sideWord;
    // The share is that of the larger part: 6 positive and 2 negative give 75% fullness. Equal
    // parts give 50% and read as emptiness.
    const SyndromeSide& side = yin ? s.yin : s.yang;
    // A side whose deviations all truncate to 0 has no share to show: it reads as empty.
    const double fullness = side.absolute > 0.0
                                ? std::max(side.positive, side.negative) / side.absolute * 100.0
                                : 0.0;
    lines << finding + q2(fullness) + QStringLiteral("%  ") +
                 word(side.positive > side.negative ? WordFullness : WordEmptiness) + blank +
                 sideWord;
    lines << finding + g(s.dqi[5]) + QStringLiteral("%  ") +
                 word(s.dqi[5] > 0.0 ? WordHeat : WordCold);
    lines << finding + g(s.maxExcess) + QStringLiteral("%  ") + word(WordQi) + blank +
                 factor(s.maxExcessColumn) + blank + word(WordMaxExcess);
    lines << finding + g(s.maxDeficit) + QStringLiteral("%  ") + word(WordQi) + blank +
                 factor(s.maxDeficitColumn) + blank + word(WordMaxDeficit);
    lines << finding + g(s.stability) + QStringLiteral("%  ") + word(WordStability);
    return lines;
}

QStringList SyndromeReportLines(const QStringList& text) {
    QStringList lines{QStringLiteral(" ")};
    // The lower bound of 0 lets a text of fewer than six lines through whole.
    lines << text.mid(std::max<qsizetype>(0, text.size() - 6));
    return lines;
}

SyndromeChart SyndromeChartValues(const Syndromes& s) {
    SyndromeChart c;
    const double total = s.qiYang + s.qiYin;
    // About 100 by construction; anything else would divide by zero or give no number.
    const int p = total > 0.0 && std::isfinite(total) ? truncInt(s.qiYang / total * 100.0) : 0;
    c.qi = {s.qiYang, s.qiYin};
    c.qiLabel = {word(WordYang) + QLatin1Char(' ') + QString::number(p) + QLatin1Char('%'),
                 word(WordYin) + QLatin1Char(' ') + QString::number(100 - p) + QLatin1Char('%')};
    const SyndromeSide* sides[2] = {&s.yang, &s.yin};
    for (std::size_t k = 0; k < 2; ++k) {
        const SyndromeSide& side = *sides[k];
        // The excess share of the side's deviations. For a Qi of 60 with 3 positive out of 4
        // absolute, f is 75, the excess bar 45 and the rest 15. A side without deviations counts
        // as all excess, which leaves a rest of 0.
        const double f = side.absolute > 0.0 ? side.positive / side.absolute * 100.0 : 100.0;
        const double v = c.qi[k];
        const int shown = truncInt(f);
        c.full[k] = v * f * 0.01;
        c.fullLabel[k] = QString::number(shown) + QLatin1Char('%');
        c.rest[k] = v - v * f * 0.01;
        c.restLabel[k] = QString::number(100 - shown) + QLatin1Char('%');
    }
    return c;
}

} // namespace vez
