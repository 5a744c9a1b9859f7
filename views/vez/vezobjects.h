#pragma once
// The VEZ analysis window's objects and views: the object texts of its list (kinds,
// element rows and colours are the shared table of views/common/analysisobjects.h), and the
// twelve views with their operations, pages and size keys.

#include "views/common/analysisobjects.h"

#include <QColor>

#include <array>

namespace vez {

inline constexpr int kObjectCount = kAnalysisObjectCount; // objects 0..18
inline constexpr int kObjectSlots = 20;                   // the window keeps one spare wave
inline constexpr int kViewCount = 12;
inline constexpr int kPageCount = 8;
inline constexpr int kWaveSize = 128;

// ObjectList items (Russian source texts, context "TVezForm").
extern const std::array<const char*, kObjectCount> ObjectTexts;

// False outside 0..18.
inline bool isObject(int object) {
    return object >= 0 && object < kObjectCount;
}
// The Yang organ that stands for an element (a view showing the whole person takes its
// colours from it).
inline int representativeOrgan(int element) {
    if (element < 0 || element > 5) element = 0;
    return ElementObject[static_cast<std::size_t>(element)] * 2 + kFirstOrganObject;
}
// The object whose colours a view of `object` takes: the representative organ of the
// hour's element for the whole person, the object itself otherwise.
int colourObject(int object, int hourElement);
// Gradient end colour of an object; white for an index outside 0..18.
QColor objectEndColour(int object);
// The recording slot an organ object takes its wave from; -1 for the other objects.
int organChannel(int object);

enum class ViewOperation {
    PulseWave,
    USin,
    StateMatrix,
    QiCirculation,
    QiCurvature,
    Syndromes,
    Hexagram,
    Signature,
    YinYangBalance,
};

struct AnalysisView {
    const char* text; // PlaneList item (Russian source text, context "TVezForm")
    ViewOperation operation;
    int argument; // hexagram table 0/1, signature mode 2/1/0; 0 for the others
    int page;     // page brought to front
    int sizeKey;  // suffix of the size rows "X"k and "Y"k
};

extern const std::array<AnalysisView, kViewCount> AnalysisViews;

inline bool isView(int view) {
    return view >= 0 && view < kViewCount;
}
// Views of the state-matrix page, which read the type instead of the object.
inline bool isTypeView(int view) {
    return view == 2 || view == 11;
}
// Views whose operation reads the object.
bool viewTakesObject(int view);

// Object names of the pages (TabSheet1 .. TabSheet8) in page order.
extern const std::array<const char*, kPageCount> PageNames;

// TypeBox items: 0 elements, 1 Yang, 2 Yin.
extern const std::array<const char*, 3> TypeTexts;
// The type a TypeBox index stands for: clamped to 0..2.
inline int clampType(int index) {
    return index < 0 ? 0 : (index > 2 ? 2 : index);
}

} // namespace vez
