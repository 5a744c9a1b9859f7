/*
 * Supplies the translatable names, captions and messages of the statistics window. The name and
 * caption tables are turned into fresh string lists at each call, while the heading and messages
 * go straight through the application's translator. Callers pick names by position, so the order
 * of the table entries matters as much as their wording.
 */
#include "views/statistics/krvstattexts.h"

#include "platform/translations/stringtable.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr const char* kContext = "TKrvStatForm";

const StringTable kMemoText(kContext, {
    QT_TRANSLATE_NOOP("TKrvStatForm", "Ветер"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Жар"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Влажность"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Сухость"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Холод"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Огонь"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Потоки/Ци"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Баланс Ци"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Баланс потоков"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Дерево"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Огонь"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Земля"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Металл"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Вода"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Огонь-министр"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Желчный пуз."),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Тонкий киш."),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Желудок"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Толстый киш."),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Моч. пуз."),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Три полости"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Печень"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Сердце"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Селезёнка"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Легкие"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Почки"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Перикард"),
});

// Each source text is also the lookup key, so even an invisible change of letter loses its
// translation.
const StringTable kTopCaptions(kContext, {
    QT_TRANSLATE_NOOP("TKrvStatForm", "Toп 10"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Топ 10 ABS"),
    QT_TRANSLATE_NOOP("TKrvStatForm", "Топ 10 S6"),
});

QStringList lines(const StringTable& table) {
    QStringList out;
    for (int i = 0; i < table.count(); ++i)
        out << table.line(i);
    return out;
}

} // namespace

QStringList krvStatMemoText() { return lines(kMemoText); }

QString krvStatReportHeading() {
    // The context is spelled out because Qt's extraction tool reads literals from the source and
    // does not evaluate kContext.
    return QCoreApplication::translate("TKrvStatForm", "КРВ статистика");
}

QStringList krvStatTopCaptions() { return lines(kTopCaptions); }

// Each arg() call replaces the lowest-numbered marker left. The count therefore goes in first and
// the folder last, so a "%1" inside a folder name is not taken for a marker.
QString krvStatMissingCellsMessage(int rows, const QString& folder) {
    return QCoreApplication::translate(
               "TKrvStatForm",
               "Не рассчитано записей: %1. Таблица ячеек КРВ для их типа и пола не задана или "
               "неполна. Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в "
               "редакторе таблиц окна КРВ.")
        .arg(rows)
        .arg(QDir::toNativeSeparators(folder));
}

QString krvStatNonFiniteMessage(int rows) {
    return QCoreApplication::translate(
               "TKrvStatForm",
               "Не рассчитано записей: %1. Расчёт КРВ дал бесконечные или неопределённые числа: "
               "значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики "
               "для расчёта. Результаты отклонены; исправьте таблицы.")
        .arg(rows);
}
