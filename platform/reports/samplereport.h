#pragma once
// A two-page report with every kind of object, filled the way the analysis windows
// fill theirs: used by the report preview tool, the report checks and the benchmark.

#include "platform/reports/report.h"

#include <memory>

class SampleReport {
public:
    SampleReport();
    Report& report() { return report_; }

    // The window-side charts the report copies from.
    ChartModel waveChart; // a pulse wave with its arrow, as the analysis windows draw it
    ChartModel barChart;  // Yin/Yang bars with a pie the report does not take
    ChartModel gridChart; // a 12 x 7 colour grid
    ChartModel radarChart;

    // Texts the sample puts in its memos.
    static QStringList expectedTexts();

private:
    void declare();
    void fill();
    Report report_;
    ReportRowSource rows_;
    ReportCallbackSource cells_;
    int cellRecord_ = 0;
};

// One pulse-wave chart of 148 points (128 samples and 20 of rest) like the KRV
// report's organ charts.
void drawSampleWave(ChartModel& chart, int organ, double periodSeconds);
