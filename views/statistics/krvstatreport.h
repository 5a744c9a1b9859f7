#pragma once
// The statistics report: three pages, one top-10 chart each, with a heading, a footer and a
// subtitle naming the current list row.

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class ChartModel;
class Report;

std::unique_ptr<Report> makeKrvStatReport();

struct KrvStatReportInput {
    QString heading;           // "КРВ статистика"
    QString footer;            // the product and version text
    QStringList pageCaptions;  // the three chart pages' captions
    QString fio, dateText;     // the current list row
};

void fillKrvStatReport(Report& report, const std::array<const ChartModel*, 3>& charts,
                       const KrvStatReportInput& input);
