/*
 * Draws an object's pulse wave by evaluating its transformed series point by point, then adds a
 * flat tail and an arrow labelled with the rate. ShowPulseWave clears the chart first and sets
 * title, foot and colours before checking the wave length, so a short wave still shows its texts.
 * DrawnPeriod supplies the period for both the code and the drawing, which keeps their rates
 * consistent. Transforms run on local copies.
 */
#include "views/vez/pages/vezpulsewave.h"

#include "core/text/numtext.h"
#include "core/wave/tedata.h"
#include "platform/charts/chartmodel.h"
#include "platform/charts/chartutils.h"
#include "views/vez/vezobjects.h"

#include <algorithm>
#include <cmath>

namespace vez {

void SetupPulseWaveChart(ChartModel& chart) {
    if (!chart.findSeries(QString::fromLatin1(kPulseLineSeries))) {
        ChartSeries* line = chart.addSeries(SeriesKind::Line, QString::fromLatin1(kPulseLineSeries));
        line->editStyle().color = QColor(0, 0, 160);
        line->editStyle().lineWidth = 2;
    }
    if (!chart.findSeries(QString::fromLatin1(kPulseArrowSeries))) {
        ChartSeries* arrow =
            chart.addSeries(SeriesKind::Arrow, QString::fromLatin1(kPulseArrowSeries));
        arrow->editStyle().color = QColor(160, 0, 0);
        arrow->editStyle().marksVisible = true;
    }
}

// Keeps the divisions of 60 by the period away from zero and negative values: a period of 0 is
// drawn as 60 bpm.
double DrawnPeriod(double period) {
    return period < 0.01 ? 1.0 : period;
}

QString IdentificationCode(const TEDATA& wave, double period) {
    // A period of 0.8 s gives 75 bpm and the code "4B"; 0.1 s would give 600, is capped at 254 and
    // becomes "FE".
    const double bpm = std::min(60.0 / DrawnPeriod(period), 254.0);
    const int b = static_cast<int>(bpm);
    QString code = b < 1 ? QStringLiteral("0")
                         : QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    TEDATA copy(kWaveSize);
    copy.Assign(wave);
    copy.Transform();
    code += QString::fromStdString(copy.SpectrumSignature(8));
    return code;
}

int ShowPulseWave(ChartModel& chart, int object, const TEDATA& wave, double period,
                  int hourElement, const PulseWaveTexts& texts) {
    ChartModel::Batch batch(chart);
    ClearAllSeries(chart);
    ChartAxis& left = chart.axis(AxisId::Left);
    left.setMinMax(-500.0, 500.0);
    left.automatic = true;
    ChartSettings& settings = chart.editSettings();
    settings.title.clear();
    if (!isObject(object)) return 0;

    const double t = DrawnPeriod(period);
    settings.title = QStringList{texts.title};
    settings.foot = QStringList{texts.codeCaption, IdentificationCode(wave, period)};
    applyAnalysisObjectGradient(settings.background, colourObject(object, hourElement));

    const int n = wave.count();
    if (n < kWaveSize) return 0;

    SetupPulseWaveChart(chart);
    ChartSeries* line = chart.findSeries(QString::fromLatin1(kPulseLineSeries));
    ChartSeries* arrows = chart.findSeries(QString::fromLatin1(kPulseArrowSeries));

    // The series is evaluated on a transformed copy: the caller's wave stays untouched.
    TEDATA series(kWaveSize);
    series.Assign(wave);
    series.Transform();
    // Milliseconds per sample: 0.8 s over 128 values gives 6.25.
    const double dt = t * 1000.0 / n;
    double largest = 0.0;
    line->reserve(n + kPulseTailPoints);
    for (int i = 0; i < n + kPulseTailPoints; ++i) {
        // Indices from n on are the tail and are not evaluated; they stay at zero.
        const double y = i < n ? series.EvaluateAt(i).LastValue() : 0.0;
        largest = std::max(largest, std::fabs(y));
        line->add(i * dt, y);
    }
    // A nearly flat wave gets a fixed scale, so the arrow still has a visible length: m becomes
    // 120 and the arrow starts at 40.
    if (largest < 1.0) {
        largest = 100.0;
        left.setMinMax(-100.0, 100.0);
    }
    const double m = largest * 1.2;

    arrows->clear();
    chart.axis(AxisId::Bottom).setMinMax(0.0, (n + kPulseTailPoints) * dt);
    // The arrow points down to zero at the last wave sample, before the tail: 127 * 6.25 = 793.75
    // ms in the example above.
    const double lastX = (n - 1) * dt;
    const QString label =
        QString::fromStdString(numtext::formatFixedWidth(60.0 / t, 6, 1)) + QStringLiteral(" bpm");
    arrows->addArrow(lastX, m / 3.0, lastX, 0.0, label);
    return 1;
}

} // namespace vez
