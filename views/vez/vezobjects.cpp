/*
 * Holds the tables that number the window's objects, views, pages and matrix types, and answers
 * small questions about those numbers. A number is simply a row's position, so moving a row
 * changes what every caller's index means. The texts are stored untranslated, only marked for the
 * translation tools under the TVezForm context, and have to be translated where they are shown.
 */
#include "views/vez/vezobjects.h"

#include "core/krv/channelorder.h"

#include <QtGlobal>

namespace vez {

// Row 0 is the whole person, 1 to 6 the elements, 7 to 18 the organs. The organ rows must stay in
// step with ChannelOrder, which organChannel indexes by distance from the first organ.
const std::array<const char*, kObjectCount> ObjectTexts{
    QT_TRANSLATE_NOOP("TVezForm", "Человек"),
    QT_TRANSLATE_NOOP("TVezForm", "стихия Огонь"),
    QT_TRANSLATE_NOOP("TVezForm", "стихия Дерево"),
    QT_TRANSLATE_NOOP("TVezForm", "стихия Вода"),
    QT_TRANSLATE_NOOP("TVezForm", "стихия Металл"),
    QT_TRANSLATE_NOOP("TVezForm", "стихия Земля"),
    QT_TRANSLATE_NOOP("TVezForm", "стихия Огонь-Министр"),
    QT_TRANSLATE_NOOP("TVezForm", "Тонкий кишечник"),
    QT_TRANSLATE_NOOP("TVezForm", "Сердце"),
    QT_TRANSLATE_NOOP("TVezForm", "Желчный пузырь"),
    QT_TRANSLATE_NOOP("TVezForm", "Печень"),
    QT_TRANSLATE_NOOP("TVezForm", "Мочевой пузырь"),
    QT_TRANSLATE_NOOP("TVezForm", "Почки"),
    QT_TRANSLATE_NOOP("TVezForm", "Толстый кишечник"),
    QT_TRANSLATE_NOOP("TVezForm", "Легкие"),
    QT_TRANSLATE_NOOP("TVezForm", "Желудок"),
    QT_TRANSLATE_NOOP("TVezForm", "Селезенка"),
    QT_TRANSLATE_NOOP("TVezForm", "Три полости"),
    QT_TRANSLATE_NOOP("TVezForm", "Перикард"),
};

// The number after the operation tells apart views that share one: order 0 or 1 for the hexagrams,
// mode 2, 1 or 0 for the signatures. The next is the page, so view 11 shares page 2 with the state
// matrix.
const std::array<AnalysisView, kViewCount> AnalysisViews{{
    {QT_TRANSLATE_NOOP("TVezForm", "Пульсовая волна"), ViewOperation::PulseWave, 0, 0, 0},
    {QT_TRANSLATE_NOOP("TVezForm", "У-Син"), ViewOperation::USin, 0, 1, 1},
    {QT_TRANSLATE_NOOP("TVezForm", "Матрица состояния"), ViewOperation::StateMatrix, 0, 2, 2},
    {QT_TRANSLATE_NOOP("TVezForm", "Циркуляция Ци"), ViewOperation::QiCirculation, 0, 3, 3},
    {QT_TRANSLATE_NOOP("TVezForm", "Искривление Ци"), ViewOperation::QiCurvature, 0, 4, 4},
    {QT_TRANSLATE_NOOP("TVezForm", "Синдромы"), ViewOperation::Syndromes, 0, 5, 5},
    {QT_TRANSLATE_NOOP("TVezForm", "Гексаграмма ISFEMO"), ViewOperation::Hexagram, 0, 6, 6},
    {QT_TRANSLATE_NOOP("TVezForm", "Гексаграмма FIMESO"), ViewOperation::Hexagram, 1, 6, 6},
    {QT_TRANSLATE_NOOP("TVezForm", "Сигнатура 4/6"), ViewOperation::Signature, 2, 7, 7},
    {QT_TRANSLATE_NOOP("TVezForm", "Сигнатура 2/8"), ViewOperation::Signature, 1, 7, 7},
    {QT_TRANSLATE_NOOP("TVezForm", "Сигнатура 1/16"), ViewOperation::Signature, 0, 7, 7},
    {QT_TRANSLATE_NOOP("TVezForm", "Баланс Инь Ян"), ViewOperation::YinYangBalance, 0, 2, 8},
}};

const std::array<const char*, kPageCount> PageNames{
    "TabSheet1", "TabSheet9", "TabSheet3", "TabSheet10",
    "TabSheet2", "TabSheet4", "TabSheet6", "TabSheet8",
};

// Same order as the type in MatrixWindowPlace: 0 elements, 1 Yang, 2 Yin.
const std::array<const char*, 3> TypeTexts{
    QT_TRANSLATE_NOOP("TVezForm", "Стихии"),
    QT_TRANSLATE_NOOP("TVezForm", "Ян"),
    QT_TRANSLATE_NOOP("TVezForm", "Инь"),
};

// Only object 0 depends on the hour; other numbers come back unchanged and unchecked.
int colourObject(int object, int hourElement) {
    return object == 0 ? representativeOrgan(hourElement) : object;
}

QColor objectEndColour(int object) {
    if (!isObject(object)) return QColor(Qt::white);
    return analysisObjects()[static_cast<std::size_t>(object)].endColor;
}

// Returns -1 for the person, the elements and numbers out of range, so test the result before
// using it as an index.
int organChannel(int object) {
    if (object < kFirstOrganObject || object >= kObjectCount) return -1;
    return ChannelOrder[static_cast<std::size_t>(object - kFirstOrganObject)];
}

bool viewTakesObject(int view) {
    if (!isView(view)) return false;
    // The range check above has to come first, since the cast would turn a negative view into a
    // huge index.
    const ViewOperation op = AnalysisViews[static_cast<std::size_t>(view)].operation;
    return op != ViewOperation::StateMatrix && op != ViewOperation::YinYangBalance;
}

} // namespace vez
