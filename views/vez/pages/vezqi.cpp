/*
 * Computes the factor values of an object and shapes them into star nodes and two kinds of bars.
 * The element of the object decides the order: FactorColumn maps a position in that order to a
 * table column, which in turn gives name and colour. CalcObjectQi produces values by position, and
 * the node and bar functions take them in that same order, so they must be given the same element.
 */
#include "views/vez/pages/vezqi.h"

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
} // namespace

// Object 0 has no fixed element here and takes the hour's one as passed, unchecked.
int ObjectElement(int object, int hourElement) {
    if (!isObject(object)) return -1;
    if (object == 0) return hourElement;
    return analysisObjects()[at(object)].elementRow;
}

// Out-of-range arguments fall back to 0, so the -1 that ObjectElement gives for a bad object reads
// the first row.
int FactorColumn(int element, int position) {
    if (element < 0 || element >= kFactorCount) element = 0;
    if (position < 0 || position >= kFactorCount) position = 0;
    return QiMapping2[element][position];
}

QColor FactorColour(int column) {
    if (column < 0 || column >= kFactorCount) return QColor(Qt::white);
    return objectEndColour(FactorColourObject[at(column)]);
}

QString FactorName(int column) {
    return MemoTextSource().line(column);
}

double TruncateHundredths(double x) {
    const double scaled = 100.0 * x;
    // NaN and values beyond the 32-bit range are handled first, because casting them to an integer
    // is undefined. The cast drops digits toward zero: 1.239 becomes 123 and then 1.23.
    if (std::isnan(scaled)) return 0.0;
    std::int32_t whole = 0;
    if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        whole = std::numeric_limits<std::int32_t>::max();
    else if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        whole = std::numeric_limits<std::int32_t>::min();
    else
        whole = static_cast<std::int32_t>(scaled);
    // An int of 0 times 0.01 is +0: a truncated -0.005 never prints as "-0".
    return whole * 0.01;
}

bool CalcObjectQi(const QiResults& results, int object, int hourElement, FactorValues& qi,
                  FactorValues& dqi) {
    // A rejected object leaves both outputs untouched.
    if (!isObject(object)) return false;
    if (object == 0) {
        for (int j = 0; j < kFactorCount; ++j) {
            double sum = 0.0;
            for (int i = 1; i <= 6; ++i) {
                // The six objects are averaged by position, not by column: each one's own element
                // decides which column stands at position j. This mean is not truncated, unlike
                // the single-object values below.
                const int column = FactorColumn(ObjectElement(i, hourElement), j);
                sum += results.qiTable[i][column] + QiNorm[at(j)];
            }
            qi[j] = (1.0 / 6.0) * sum;
            dqi[j] = qi[j] - QiNorm[at(j)];
        }
        return true;
    }
    const int e = ObjectElement(object, hourElement);
    for (int j = 0; j < kFactorCount; ++j) {
        // The deviation is truncated before the norm is added, so qi and dqi differ by exactly the
        // value that is reported.
        dqi[j] = TruncateHundredths(results.qiTable[object][FactorColumn(e, j)]);
        qi[j] = QiNorm[at(j)] + dqi[j];
    }
    return true;
}

USinNodes USinNodeValues(const FactorValues& dqi, int element) {
    USinNodes n;
    n.selfElement = element == 5 ? 1 : element;
    std::array<double, kFactorCount> sign{};
    for (int j = 0; j < kFactorCount; ++j) {
        // Positions are rearranged into node order; the signed value is kept apart because the
        // node stores the magnitude.
        const std::size_t k = at(StarNodeOrder[at(j)]);
        n.value[k] = std::fabs(dqi[j]);
        sign[k] = dqi[j];
    }
    double m = *std::max_element(n.value.begin(), n.value.end());
    // With all deviations zero this avoids 0 / 0, and the nodes stay at 0.
    if (!(m > 0.0)) m = 1.0;
    for (std::size_t k = 0; k < n.value.size(); ++k) {
        n.value[k] /= m;
        // A zero deviation counts with the negative ones. With a largest magnitude of 8, a
        // deviation of -4 gives value 0.5 and fraction 0.1.
        n.fraction[k] = sign[k] > 0.0 ? 0.9 : 0.1;
    }
    return n;
}

std::array<QiBar, kFactorCount> QiCirculationBars(const FactorValues& qi, int element) {
    std::array<QiBar, kFactorCount> bars;
    for (int j = 0; j < kFactorCount; ++j) {
        const std::string number = numtext::formatFixedWidth(qi[j], 6, 1);
        // The height is the number the label shows, so bar and label always agree.
        const double shown = numtext::parseDoublePrefix(number);
        QiBar& b = bars[at(j)];
        b.label = QString::fromStdString(number) + QLatin1Char('%');
        // Positions 3..5 hang below the axis, while their labels keep the original sign.
        b.height = j >= 3 ? -shown : shown;
        b.colour = FactorColour(FactorColumn(element, j));
    }
    return bars;
}

std::vector<QiBar> QiCurvatureBars(FactorValues& dqi, int element) {
    std::array<int, kFactorCount> order{};
    for (int j = 0; j < kFactorCount; ++j) {
        // Overwrites the caller's array with percentages of the norm, so a second call on it would
        // scale twice. A deviation of -5 from a norm of 20 becomes -25.
        dqi[j] = dqi[j] / QiNorm[at(j)] * 100.0;
        order[at(j)] = j;
    }
    // Adjacent swaps of strictly smaller values only: equal values keep their order.
    for (int pass = 0; pass < kFactorCount; ++pass)
        for (int k = 1; k < kFactorCount; ++k)
            if (dqi[order[at(k)]] < dqi[order[at(k - 1)]]) std::swap(order[at(k)], order[at(k - 1)]);
    std::vector<QiBar> bars;
    bars.reserve(kFactorCount);
    // Sorting moved indices, not values, so j still names the original position, and the bars run
    // from smallest to largest.
    for (const int j : order) {
        const int column = FactorColumn(element, j);
        bars.push_back({FactorName(column), dqi[j], FactorColour(column)});
    }
    return bars;
}

} // namespace vez
