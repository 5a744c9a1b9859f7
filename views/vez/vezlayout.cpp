/*
 * Turns an available height into a stacking plan, and a key press or chart double-click into a
 * decision, without touching any window, so the form carries out the results.
 */
#include "views/vez/vezlayout.h"

#include <QStringList>

namespace vez {

// The thresholds count whole heights without the overlap: 600 gives r of about 2.83 and two
// windows, 636 gives three at tops 0, 192 and 384. Even a height of 0 yields the first entry.
std::vector<MatrixWindowPlace> PlanThreeMatrices(int availableHeight) {
    const double r = static_cast<double>(availableHeight) / kMinimumHeight;
    const int step = kMinimumHeight - kLayoutOverlap;
    std::vector<MatrixWindowPlace> plan;
    plan.push_back({false, 0, r >= 3 ? 0 : 1});
    if (r >= 2) plan.push_back({true, step, r >= 3 ? 1 : 2});
    if (r >= 3) plan.push_back({true, 2 * step, 2});
    return plan;
}

bool IsThreeMatricesKey(int key, Qt::KeyboardModifiers modifiers, bool inLevelEdit) {
    if ((key == Qt::Key_M || key == kKeySoftSign) && (modifiers & Qt::AltModifier))
        return true;
    // Alt+M was settled above, so it also works inside the level edit; the keypad's 3 falls
    // through to false.
    if (key == Qt::Key_3 && !(modifiers & Qt::KeypadModifier)) return !inLevelEdit;
    return false;
}

ChartAction RouteChartDoubleClick(const QString& chart, Qt::KeyboardModifiers modifiers) {
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Must precede the chart tests: otherwise Alt+Ctrl on a matrix chart would copy.
    if (alt && ctrl) return ChartAction::None;
    static const QStringList matrixCharts{QStringLiteral("Chart6"), QStringLiteral("Chart7"),
                                          QStringLiteral("Chart8"), QStringLiteral("Chart9"),
                                          QStringLiteral("Chart11")};
    if (matrixCharts.contains(chart))
        return alt ? ChartAction::CopyMatrices : ChartAction::ToggleBalanceAndShow;
    if (chart == QLatin1String("Chart12")) return ChartAction::ToggleSignatureTimer;
    return ChartAction::None;
}

} // namespace vez
