#pragma once
// The 19 analysis objects shared by the analysis windows: the whole person (0), the six
// elements (1..6) and the twelve organs (7..18, in pairs of a yang and a yin organ). A
// chart that shows an object takes its colours from here: a gradient from white to the
// object's end colour, with no middle colour.

#include "platform/charts/chartmodel.h"

#include <QColor>
#include <array>

enum class AnalysisObjectKind { Person, Element, Organ };

struct AnalysisObject {
    AnalysisObjectKind kind;
    // The element row of the Qi analyser's tables (0 Wood, 1 Fire, 2 Earth, 3 Metal,
    // 4 Water, 5 Minister Fire); -1 for the person, whose element is that of the hour.
    int elementRow;
    QColor endColor;
};

inline constexpr int kAnalysisObjectCount = 19;
inline constexpr int kFirstOrganObject = 7;

inline const std::array<AnalysisObject, kAnalysisObjectCount>& analysisObjects() {
    using K = AnalysisObjectKind;
    static const std::array<AnalysisObject, kAnalysisObjectCount> table{{
        {K::Person, -1, QColor(255, 210, 255)},
        {K::Element, 1, QColor(255, 111, 111)},
        {K::Element, 0, QColor(0, 179, 45)},
        {K::Element, 4, QColor(94, 94, 255)},
        {K::Element, 3, QColor(0, 208, 208)},
        {K::Element, 2, QColor(255, 255, 128)},
        {K::Element, 5, QColor(255, 128, 255)},
        {K::Organ, 1, QColor(255, 183, 183)},
        {K::Organ, 1, QColor(255, 111, 111)},
        {K::Organ, 0, QColor(179, 255, 198)},
        {K::Organ, 0, QColor(0, 179, 45)},
        {K::Organ, 4, QColor(159, 207, 255)},
        {K::Organ, 4, QColor(94, 94, 255)},
        {K::Organ, 3, QColor(208, 255, 255)},
        {K::Organ, 3, QColor(0, 208, 208)},
        {K::Organ, 2, QColor(255, 255, 196)},
        {K::Organ, 2, QColor(255, 255, 128)},
        {K::Organ, 5, QColor(255, 210, 255)},
        {K::Organ, 5, QColor(255, 128, 255)},
    }};
    return table;
}

// Element row r is shown by object 1 + ElementObject[r]; element object k has the row
// ElementObject[k - 1] (the table is its own inverse).
inline constexpr std::array<int, 6> ElementObject{1, 0, 4, 3, 2, 5};

// The chart background of an object's view: white at the start, the object's colour at the
// end. An index outside the table leaves the background as it is.
inline void applyAnalysisObjectGradient(ChartBackground& background, int object) {
    if (object < 0 || object >= kAnalysisObjectCount) return;
    background.style = BackgroundStyle::Gradient;
    background.gradientStart = Qt::white;
    background.gradientMiddle = QColor();
    background.gradientEnd = analysisObjects()[static_cast<std::size_t>(object)].endColor;
}
