#pragma once
// The VEZ report: a four-page template (the three state matrices with level and
// stabilities, the organ pulse waves, the organ Qi curvature and the organ syndromes), the
// three matrix feeders it reads, and its texts.

#include "core/qi/qiresults.h"
#include "platform/reports/report.h"
#include "platform/translations/stringtable.h"
#include "views/vez/vezreportfeed.h"

#include <array>
#include <memory>

namespace vez {

// Report object names by organ k = object - 7 (k = 0..11).
extern const std::array<const char*, 12> kReportWaveCharts;
extern const std::array<const char*, 12> kReportCurvatureCharts;
extern const std::array<const char*, 12> kReportSyndromeCharts;
extern const std::array<const char*, 12> kReportSyndromeMemos;
// The row-caption charts of the three matrix tables, by type.
extern const std::array<const char*, 3> kReportRowCaptionCharts;
// The data sources of the three matrix tables, by type.
extern const std::array<const char*, 3> kReportMatrixSources;

// "Пациент", "Матрицы состояния", "Уровень", "Устойчивость Ян", "Устойчивость Инь",
// "Ци стихий", "Ци Ян", "Ци Инь", "Везария V4", "Пульсовые волны", "Искривление Ци",
// "Синдромы".
const StringTable& MemoPrint1();

// A report with everything it reads: the results value the feeders answer from is the
// report's own copy, so it lays out the same however often and whenever it is shown.
struct VezReport {
    std::unique_ptr<Report> report;
    QiResults results;
    std::array<ReportCallbackSource, 3> sources;
    std::array<TPrintColorGrid, 3> feeders;
};

// The template in the active language, its matrix tables bound to the three sources.
std::unique_ptr<VezReport> MakeVezReport();

// Copies the results the report shows and sets the feeders up on them.
void BindVezReportMatrices(VezReport& r, const QiResults& results);

struct VezReportTexts {
    double level = 100.0;
    QString caption; // the window's caption: patient and recording
    QString date;    // the day of printing, written out
};
// The level and stability boxes, the headings and footers, the caption and the date.
void FillVezReportTexts(VezReport& r, const VezReportTexts& texts);

} // namespace vez
