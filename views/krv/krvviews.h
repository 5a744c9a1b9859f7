#pragma once
// What the KRV window draws, as chart models: the four view pages, the pulse-wave chart
// the report prints, and the caption. Everything is drawn from the engine's result alone,
// so a drawing can be repeated any number of times.

#include "platform/charts/chartmodel.h"
#include "views/krv/krvtexts.h"

class TEDATA;
class TKRV2_3;
class TPulsWavePacket;
struct TDataKRV;

// Meridian labels by meridian index 0..11 (never translated).
extern const char* const kKrvMeridians[12];

struct KrvCharts {
    KrvCharts(); // the charts as designed: series, design-time points, axes, colours

    ChartModel chart11; // acid-base rows (Series1..Series4)
    ChartModel chart7;  // tension and balance (Series9 yang, Series8 yin, Series10 balance)
    ChartModel chart6;  // dosha rows (Series12..Series14, Series11 fullness)
    ChartModel chart1;  // summarised doshas (Series16 first, Series15 second)
    ChartModel chart9;  // Qi circulation (Series24..Series29, Series23 fullness)
    ChartModel chart8;  // Yin-Yang Qi (Series38 yang, Series37 yin)
    ChartModel chart13; // meridian balance (Series7)
    ChartModel chart2;  // Qi matrix colour grid (ColorGridSeries1)
    ChartModel chart3;  // row names beside the grid (Series6)
    ChartModel chart14; // pulse wave (Series30, arrow Series43)
};

// The hidden balance calculator edits of the original: both always 1.0.
inline constexpr double kKuTension = 1.0;
inline constexpr double kKuBalance = 1.0;

// Draws the four view pages from the result. tensionKnown is false for a stored result,
// whose tension and balance were never kept: Chart7 then draws no bars and says so.
void drawKrvViews(KrvCharts& charts, const TKRV2_3& results, const KrvTexts& texts,
                  bool tensionKnown = true);

// The point labels that name factors, doshas and sides: the window's own (memo5) or the
// English ones the Chinese report prints.
void setKrvPointLabels(KrvCharts& charts, const QStringList& labels);

// Draws curve i (7..18 the organs) on the pulse-wave chart: wave is the curve's wave (a copy
// is transformed for the identification code), period and samples come from the record. An
// index outside 0..18 leaves the chart empty.
void drawKrvPulseWave(ChartModel& chart14, int i, const TDataKRV& live, const TEDATA& wave,
                      const KrvTexts& texts);

// "КРВ анализ <version>-dd.mm.yyyy hh:nn  - FIO-Age UserID/RegID": the time and the IDs of the
// recording the engine holds, the name and age of the window's recording.
QString krvCaption(const KrvTexts& texts, const QString& version, const TPulsWavePacket& engineRecording,
                   const TPulsWavePacket& windowRecording);
// The caption of a window showing a stored result: the row's name ("..." when empty) and date.
QString storedKrvCaption(const QString& fio, double dateT);
// The caption a window opened on an unsaved recording carries before its first result.
QString unsavedKrvCaption(double created);
