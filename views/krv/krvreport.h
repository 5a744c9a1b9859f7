#pragma once
// The KRV report: a six-page template (summary, acid-base balance, doshas, Qi, Qi matrix,
// pulse waves) and its filling from the window's charts and texts.

#include "views/krv/krvtexts.h"

#include <functional>
#include <memory>

class Report;
struct KrvCharts;

// The template, every object named as the filling expects it, design-time texts empty.
std::unique_ptr<Report> makeKrvReport();

// Report chart names of the pulse waves of curves 7..18, in curve order.
extern const char* const kKrvWaveChartNames[12];

struct KrvReportInput {
    QString caption;
    QString notes;  // the registration's notes; nothing is set when empty
    QString notice; // the missing-cell notice; nothing is set when empty
    // Chinese prints the English labels (the window's own come back at the next drawing).
    bool englishLabels = false;
    // Draws curve i on charts.chart14.
    std::function<void(int i)> drawPulseWave;
};

// Copies the charts and texts into the report in the order the window always filled it.
void fillKrvReport(Report& report, KrvCharts& charts, const KrvTexts& texts,
                   const KrvReportInput& input);
