/*
 * Turns six values of an analyzer matrix into a hexagram and describes it as number, name and bars
 * to draw. HexagramSourceOf() chooses which matrix row an object reads, HexagramBits() packs the
 * signs of its values into a row index from 0 to 63, and the number and name tables are looked up
 * by that index. Both tables must therefore keep the same order.
 */
#include "views/vez/pages/vezhexagram.h"

#include "core/qi/qimatrix.h"
#include "views/vez/vezobjects.h"

#include <QCoreApplication>

#include <array>

namespace vez {

namespace {
// King Wen numbers by row.
constexpr std::array<int, kHexagramCount> kNumbers = {
    2, 24, 7, 19, 15, 36, 46, 11, 16, 51, 40, 54, 62, 55, 32, 34, 8, 3, 29, 60, 39, 63, 48, 5, 45, 17, 47, 58, 31, 49, 28, 43, 23, 27, 4, 41, 52, 22, 18, 26, 35, 21, 64, 38, 56, 30, 50, 14, 20, 42, 59, 61, 53, 37, 57, 9, 12, 25, 6, 10, 33, 13, 44, 1};
// Element rows of the element objects 1..6 and of the organ objects 7..18.
constexpr std::array<int, 6> kElementRows = {1, 0, 4, 3, 2, 5};
// Organs come in pairs that share an element row, so each row number stands twice in succession.
constexpr std::array<int, 12> kOrganRows = {1, 1, 0, 0, 4, 4, 3, 3, 2, 2, 5, 5};
} // namespace

// Row 0 gives 2 and row 63 gives 1. Since no hexagram is numbered 0, that value marks an index out
// of range, such as the -1 from HexagramBits().
int HexagramNumber(int b) {
    return b >= 0 && b < kHexagramCount ? kNumbers[static_cast<std::size_t>(b)] : 0;
}

namespace {
// Names by row; the hexagram's number tells apart the names that repeat (Кунь, Цзе, ...).
struct HexagramText {
    const char* source;
    // The number is kept as text because it serves as the translator's disambiguation and must
    // match the second argument of the lookup exactly.
    const char* comment;
};
// Entry b belongs to kNumbers[b]: entries 0 and 26 are both "Кунь", but carry "2" and "47" and can
// be translated differently.
constexpr HexagramText kNames[kHexagramCount] = {
    QT_TRANSLATE_NOOP3("VezHexagram", "Кунь", "2"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Фу", "24"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Ши", "7"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Линь", "19"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цянь", "15"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Мин и", "36"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Шен", "46"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Тай", "11"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Юй", "16"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Чжень", "51"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзе", "40"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Гуй мэй", "54"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сяо го", "62"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Фэн", "55"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Хен", "32"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Да чжуань", "34"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Би", "8"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Чжунь", "3"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Кань", "29"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзе", "60"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзянь", "39"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзи цзи", "63"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзин", "48"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сюй", "5"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цуй", "45"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Суй", "17"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Кунь", "47"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Дуй", "58"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сянь", "31"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Ге", "49"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Да го", "28"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Гуай", "43"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Бо", "23"),
    QT_TRANSLATE_NOOP3("VezHexagram", "И", "27"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Мэн", "4"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сунь", "41"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Гень", "52"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Би", "22"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Гу", "18"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Да чу", "26"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзинь", "35"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Ши хо", "21"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Вей цзи", "64"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Куй", "38"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Люй", "56"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Ли", "30"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Дин", "50"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Да ю", "14"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Гуань", "20"),
    QT_TRANSLATE_NOOP3("VezHexagram", "И", "42"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Хуань", "59"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Чжун фу", "61"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзянь", "53"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цзян жень", "37"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сюнь", "57"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сяо чу", "9"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Пи", "12"),
    QT_TRANSLATE_NOOP3("VezHexagram", "У ван", "25"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Сун", "6"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Ли", "10"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Дунь", "33"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Тун жень", "13"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Гоу", "44"),
    QT_TRANSLATE_NOOP3("VezHexagram", "Цянь", "1"),
};
} // namespace

// Looks the name up in the current translation at each call, so a language change shows at the
// next call. An index out of range gives an empty string.
QString HexagramName(int b) {
    if (b < 0 || b >= kHexagramCount) return {};
    const HexagramText& t = kNames[b];
    return QCoreApplication::translate("VezHexagram", t.source, t.comment);
}

// Returns the untranslated literal, which lives as long as the program and must not be freed; out
// of range it is null.
const char* HexagramSourceName(int b) {
    return b >= 0 && b < kHexagramCount ? kNames[b].source : nullptr;
}

// Objects fall into three groups: 0 reads row 6 with the given hour element, 1 to 6 read an
// element row, and higher ones read an organ row. On false the source is left as it was, so
// callers must check the result.
bool HexagramSourceOf(int object, int hourElement, HexagramSource& source) {
    if (!isObject(object)) return false;
    if (object == 0) {
        // This is the one case that uses hourElement; the other two put -1 in its place.
        source = {6, 0, hourElement};
    } else if (object <= 6) {
        source = {kElementRows[static_cast<std::size_t>(object - 1)], 0, -1};
    } else {
        const int k = object - 7;
        // The organs alternate between types 1 and 2. Object 10 gives k = 3, hence row 0 and type
        // 2.
        source = {kOrganRows[static_cast<std::size_t>(k)], k % 2 == 0 ? 1 : 2, -1};
    }
    return true;
}

int HexagramBits(const TMatrixCi& analyzer, int object, int order, int hourElement) {
    HexagramSource s;
    // Failure has to be -1, because 0 is a valid result: the hexagram with no positive value.
    if (!HexagramSourceOf(object, hourElement, s)) return -1;
    int b = 0;
    for (int k = 0; k < 6; ++k)
        if (analyzer.GetMapped(s.row, k, s.type, order, s.element) > 0.0) b |= 1 << k;
    return b;
}

// With "№" and b = 7 the title reads "№11 - " followed by the name. An index out of range still
// gives a title, with 0 and no name.
QString HexagramTitle(const QString& numberSign, int b) {
    return numberSign + QString::number(HexagramNumber(b)) + QStringLiteral(" - ") +
           HexagramName(b);
}

// Looks at the six low bits, lowest first, placing them at y = 10, 25 and so on up to 85. A set
// bit gives one bar and a clear bit two, so b = 7 yields 3 + 6 = 9 bars.
std::vector<HexagramBar> HexagramBars(int b) {
    std::vector<HexagramBar> bars;
    for (int k = 0; k < 6; ++k) {
        const double y = 10.0 + 15.0 * k;
        if (b & (1 << k)) {
            bars.push_back({y, 30.0, 70.0});
        } else {
            // The two halves are 16 wide each and leave a gap of 8 in the middle, within the same
            // 30 to 70 span as a whole bar.
            bars.push_back({y, 30.0, 46.0});
            bars.push_back({y, 54.0, 70.0});
        }
    }
    return bars;
}

} // namespace vez
