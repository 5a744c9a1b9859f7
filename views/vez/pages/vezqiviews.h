#pragma once
// The charts of the U-Sin, Qi circulation, Qi curvature and syndrome views described as
// data: the series each chart is made of, and how a view's values go onto them. Every
// view titles its chart with the object and takes the colours of its colour object.

#include "views/vez/pages/vezqi.h"
#include "views/vez/pages/vezsyndromes.h"

#include <QString>

#include <array>
#include <vector>

class ChartModel;

namespace vez {

class TSTARXY;

// UsinChart: the node pies in slots 0..5 and the arrows (slot 6).
inline constexpr std::array<const char*, 6> kStarPieSeries{"Series13", "Series18", "Series19",
                                                           "Series20", "Series21", "Series22"};
inline constexpr const char* kStarArrowSeries = "Series17";
inline constexpr const char* kCirculationSeries = "Series16"; // Chart14
inline constexpr const char* kCurvatureSeries = "Series7";    // Chart1
// Chart3: the sides' Qi, its excess share and the rest; point 0 Yang, point 1 Yin.
inline constexpr std::array<const char*, 3> kSyndromeSeries{"Series10", "Series11", "Series12"};

// Builds the star's chart (no title, hidden axes 0..1 filling it, so the pies' pixels and
// the arrows' fractions meet) and attaches the star to it.
void SetupUSinChart(ChartModel& chart, TSTARXY& star);
void SetupQiCirculationChart(ChartModel& chart);
void SetupQiCurvatureChart(ChartModel& chart);
void SetupSyndromeChart(ChartModel& chart);

// The star of an object: its element at the top and the six nodes; only the last node
// redraws the arrows.
void DrawUSin(ChartModel& chart, TSTARXY& star, const USinNodes& nodes, int colourObject);
void DrawQiCirculation(ChartModel& chart, const std::array<QiBar, kFactorCount>& bars,
                       const QString& title, int colourObject);
void DrawQiCurvature(ChartModel& chart, const std::vector<QiBar>& bars, const QString& title,
                     int colourObject);
void DrawSyndromeChart(ChartModel& chart, const SyndromeChart& values, const QString& title,
                       int colourObject);

} // namespace vez
