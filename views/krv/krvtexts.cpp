/*
 * Holds Russian source strings as indexed tables and turns them, when asked, into plain string
 * lists, either translated or as written. Callers pick a line by its number, so a string's
 * position is part of its meaning: inserting or removing one shifts the lines after it. Both
 * variants go through the same helpers, which keeps their indices equal. The notices are separate
 * strings translated at each call, so they follow a change of language.
 */
#include "views/krv/krvtexts.h"

#include "platform/translations/stringtable.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Lookups use this context, while the QT_TRANSLATE_NOOP marks repeat it as a literal because
// lupdate reads the source without running it. The two must stay equal, or the translation is not
// found and the Russian text appears.
constexpr const char* kContext = "TKrvForm";

const StringTable kMemoPrt(kContext, {
    QT_TRANSLATE_NOOP("TKrvForm", "КРВ анализ"),
    QT_TRANSLATE_NOOP("TKrvForm", "Крэвиан V2.3"),
    QT_TRANSLATE_NOOP("TKrvForm", "Заключение"),
    QT_TRANSLATE_NOOP("TKrvForm", "Результаты анализа:"),
    QT_TRANSLATE_NOOP("TKrvForm", "Инь Ян"),
    QT_TRANSLATE_NOOP("TKrvForm", "Доши"),
    QT_TRANSLATE_NOOP("TKrvForm", "Ци"),
    QT_TRANSLATE_NOOP("TKrvForm", "Матрица"),
    QT_TRANSLATE_NOOP("TKrvForm", "Пульсовые волны"),
    QT_TRANSLATE_NOOP("TKrvForm", "Кислотно-щелочной баланс"),
    QT_TRANSLATE_NOOP("TKrvForm", "Напряженность, баланс."),
    QT_TRANSLATE_NOOP("TKrvForm", "Напряженность"),
    QT_TRANSLATE_NOOP("TKrvForm", "Баланс"),
});

const StringTable kMemo5(kContext, {
    QT_TRANSLATE_NOOP("TKrvForm", "Ветер"),
    QT_TRANSLATE_NOOP("TKrvForm", "Жар"),
    QT_TRANSLATE_NOOP("TKrvForm", "Влажность"),
    QT_TRANSLATE_NOOP("TKrvForm", "Сухость"),
    QT_TRANSLATE_NOOP("TKrvForm", "Холод"),
    QT_TRANSLATE_NOOP("TKrvForm", "Тепло"),
    QT_TRANSLATE_NOOP("TKrvForm", "Полнота"),
    QT_TRANSLATE_NOOP("TKrvForm", "Питта"),
    QT_TRANSLATE_NOOP("TKrvForm", "Капха"),
    QT_TRANSLATE_NOOP("TKrvForm", "Вата"),
    QT_TRANSLATE_NOOP("TKrvForm", "Кислотно-щелочной баланс"),
    QT_TRANSLATE_NOOP("TKrvForm", "Положительные значения соответствуют pH<7.0"),
    QT_TRANSLATE_NOOP("TKrvForm", "Напряженность           Баланс"),
    QT_TRANSLATE_NOOP("TKrvForm", "Баланс"),
    QT_TRANSLATE_NOOP("TKrvForm", "Инь"),
    QT_TRANSLATE_NOOP("TKrvForm", "Ян"),
    QT_TRANSLATE_NOOP("TKrvForm", "Состояние Доши меридианов (Пространство)"),
    QT_TRANSLATE_NOOP("TKrvForm", "Суммарные Доши "),
    QT_TRANSLATE_NOOP("TKrvForm", "для Инь и Ян меридианов"),
    QT_TRANSLATE_NOOP("TKrvForm", "Циркуляция Ци"),
    QT_TRANSLATE_NOOP("TKrvForm", "Инь - Ян Ци"),
    QT_TRANSLATE_NOOP("TKrvForm", "Баланс меридианов"),
});

const StringTable kMemo6(kContext, {
    QT_TRANSLATE_NOOP("TKrvForm", "Тонкий кишечник"),
    QT_TRANSLATE_NOOP("TKrvForm", "Сердце"),
    QT_TRANSLATE_NOOP("TKrvForm", "Желчный пузырь"),
    QT_TRANSLATE_NOOP("TKrvForm", "Печень"),
    QT_TRANSLATE_NOOP("TKrvForm", "Мочевой пузырь"),
    QT_TRANSLATE_NOOP("TKrvForm", "Почки"),
    QT_TRANSLATE_NOOP("TKrvForm", "Толстый кишечник"),
    QT_TRANSLATE_NOOP("TKrvForm", "Легкие"),
    QT_TRANSLATE_NOOP("TKrvForm", "Желудок"),
    QT_TRANSLATE_NOOP("TKrvForm", "Селезенка"),
    QT_TRANSLATE_NOOP("TKrvForm", "Три полости"),
    QT_TRANSLATE_NOOP("TKrvForm", "Перикард"),
});

const StringTable kMemoLang3(kContext, {
    QT_TRANSLATE_NOOP("TKrvForm", "копия от"),
    QT_TRANSLATE_NOOP("TKrvForm", "Идентификационный код"),
    QT_TRANSLATE_NOOP("TKrvForm", "№"),
});

// One line for each of the rows X, Y, Z and W, in the order drawKrvViews gives them to
// Series1..Series4.
const StringTable kAcidBase(kContext, {
    QT_TRANSLATE_NOOP("TKrvForm", "pH межклеточный"),
    QT_TRANSLATE_NOOP("TKrvForm", "pH внутриклеточный"),
    QT_TRANSLATE_NOOP("TKrvForm", "Мембранный потенциал"),
    QT_TRANSLATE_NOOP("TKrvForm", "pH крови"),
});

const char* const kTensionNotStored =
    QT_TRANSLATE_NOOP("TKrvForm", "Напряженность и баланс не хранятся в списке статистики");

const char* const kCellNotice = QT_TRANSLATE_NOOP(
    "TKrvForm",
    "Таблицы ячеек КРВ не загружены или неполны (для этой записи не задано ячеек: %1 из 72). "
    "Незаданные ячейки считаются нулями, поэтому таблица триграмм и всё, что из неё "
    "выводится (Ци, Доши, кислотно-щелочной баланс, матрица Ци), неверно. Поместите файл "
    "«DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц (Ctrl+1, затем "
    "двойной щелчок по графику циркуляции Ци).");

const char* const kTableReadNotice = QT_TRANSLATE_NOOP(
    "TKrvForm",
    "Файл таблицы КРВ есть, но не прочитан: %1. Вместо него расчёт берёт встроенные "
    "значения; исправьте или замените файл.");

const char* const kNonFiniteNotice = QT_TRANSLATE_NOOP(
    "TKrvForm", "Расчёт КРВ дал бесконечные или неопределённые числа: значения таблиц КРВ "
                "(«DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Результаты "
                "отклонены и показаны нулями; исправьте таблицы.");

// QT_TRANSLATE_NOOP only marks a literal, so the lookup happens here on each call, and a list
// already returned keeps its language until it is fetched again.
QStringList table(const StringTable& lines, bool translated) {
    QStringList out;
    out.reserve(lines.count());
    for (int i = 0; i < lines.count(); ++i)
        out << (translated ? lines.line(i) : QString::fromUtf8(lines.source(i)));
    return out;
}

KrvTexts texts(bool translated) {
    KrvTexts t;
    t.memoPrt = table(kMemoPrt, translated);
    t.memo5 = table(kMemo5, translated);
    t.memo6 = table(kMemo6, translated);
    t.memoLang3 = table(kMemoLang3, translated);
    t.acidBase = table(kAcidBase, translated);
    t.tensionNotStored = translated ? QCoreApplication::translate(kContext, kTensionNotStored)
                                    : QString::fromUtf8(kTensionNotStored);
    return t;
}

} // namespace

KrvTexts currentKrvTexts() { return texts(true); }
KrvTexts sourceKrvTexts() { return texts(false); }

// The list is built on the first call and shared afterwards, so the reference stays valid between
// calls.
const QStringList& krvEnglishLabels() {
    // Lines 11 and 12 are the pH note and the tension/balance title in English.
    static const QStringList lines{
        QStringLiteral("Wind"),
        QStringLiteral("Heat"),
        QStringLiteral("Dampness"),
        QStringLiteral("Dryness"),
        QStringLiteral("Cold"),
        QStringLiteral("Warmth"),
        QStringLiteral("Fulness"),
        QStringLiteral("Pitta"),
        QStringLiteral("Kapha"),
        QStringLiteral("Vata"),
        QStringLiteral("Acid-Base Balance"),
        QStringLiteral("Positive values correspond to pH<7.0"),
        QStringLiteral("Tension           Balance"),
        QStringLiteral("Balance"),
        QStringLiteral("Yin"),
        QStringLiteral("Yang"),
        QStringLiteral("TriDoshas status in Meridians"),
        QStringLiteral("Summarized Doshas "),
        QStringLiteral(" for Yin and Yang Meridians"),
        QStringLiteral("Qi circulation"),
        QStringLiteral("Yang-Yin Qi"),
        QStringLiteral("The absolute value of Qi distortion"),
    };
    return lines;
}

// Empty parts are skipped, so a trailing line break adds no notice: two errors and a final break
// give two lines, and an empty input gives an empty string.
QString krvTableReadNotice(const QString& readErrors) {
    QStringList lines;
    for (const QString& e : readErrors.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << QCoreApplication::translate(kContext, kTableReadNotice).arg(e);
    return lines.join(QLatin1Char('\n'));
}

QString krvNonFiniteNotice() {
    return QCoreApplication::translate(kContext, kNonFiniteNotice);
}

// The count must go in first: each arg fills the lowest numbered marker left, so the folder lands
// in %2. A percent sign in the folder's name is not taken for a marker, because nothing is
// substituted after it.
QString krvCellNotice(int missingCells, const QString& folder) {
    return QCoreApplication::translate(kContext, kCellNotice)
        .arg(missingCells)
        .arg(QDir::toNativeSeparators(folder));
}
