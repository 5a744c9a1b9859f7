/*
 * Holds the recipe window's and report's texts in two forms: indexed tables for callers that pick
 * a line by number, and functions that translate one message at each call. The tables are built
 * once, on first use, and keep the source strings together with the translation context. Positions
 * in the tables are part of the interface, so entries may be reworded but not moved or removed.
 */
#include "views/recipe/recipetexts.h"

#include <QCoreApplication>
#include <QDir>

namespace recipetexts {

namespace {
// Must equal the literal context in the QT_TRANSLATE_NOOP marks. The macro only marks a string for
// extraction and needs a literal, so the name cannot be shared with it; a mismatch would leave the
// lookup without its translation.
constexpr const char* kContext = "TReceptForm";
} // namespace

// The repeated word at indexes 5 and 7 is intended: the first closes the factor names, the second
// is an element name. Dropping one would shift the organ names that follow.
const StringTable& textSource() {
    static const StringTable table(
        kContext,
        {QT_TRANSLATE_NOOP("TReceptForm", "Ветер"), QT_TRANSLATE_NOOP("TReceptForm", "Жар"),
         QT_TRANSLATE_NOOP("TReceptForm", "Влажность"), QT_TRANSLATE_NOOP("TReceptForm", "Сухость"),
         QT_TRANSLATE_NOOP("TReceptForm", "Холод"), QT_TRANSLATE_NOOP("TReceptForm", "Огонь"),
         QT_TRANSLATE_NOOP("TReceptForm", "Дерево"),
         QT_TRANSLATE_NOOP("TReceptForm", "Огонь"),
         QT_TRANSLATE_NOOP("TReceptForm", "Земля"), QT_TRANSLATE_NOOP("TReceptForm", "Металл"),
         QT_TRANSLATE_NOOP("TReceptForm", "Вода"),
         QT_TRANSLATE_NOOP("TReceptForm", "Огонь-министр"),
         QT_TRANSLATE_NOOP("TReceptForm", "Желчный пуз."),
         QT_TRANSLATE_NOOP("TReceptForm", "Тонкий киш."),
         QT_TRANSLATE_NOOP("TReceptForm", "Желудок"),
         QT_TRANSLATE_NOOP("TReceptForm", "Толстый киш."),
         QT_TRANSLATE_NOOP("TReceptForm", "Моч. пуз."),
         QT_TRANSLATE_NOOP("TReceptForm", "Три полости"),
         QT_TRANSLATE_NOOP("TReceptForm", "Печень"), QT_TRANSLATE_NOOP("TReceptForm", "Сердце"),
         QT_TRANSLATE_NOOP("TReceptForm", "Селезёнка"),
         QT_TRANSLATE_NOOP("TReceptForm", "Легкие"), QT_TRANSLATE_NOOP("TReceptForm", "Почки"),
         QT_TRANSLATE_NOOP("TReceptForm", "Перикард")});
    return table;
}

// fillRecipeReport reads this table by fixed index. The empty entry keeps place 12, so that the
// title stays at 13.
const StringTable& frxPrint() {
    static const StringTable table(
        kContext,
        {QT_TRANSLATE_NOOP("TReceptForm", "Диагноз из записи:"),
         QT_TRANSLATE_NOOP("TReceptForm", "Ресурс рецепта:"),
         QT_TRANSLATE_NOOP("TReceptForm", "Ост.деформ.%"),
         QT_TRANSLATE_NOOP("TReceptForm", "Корреляция.%"),
         QT_TRANSLATE_NOOP("TReceptForm", "Навеска,%"),
         QT_TRANSLATE_NOOP("TReceptForm", "Показания +.%"),
         QT_TRANSLATE_NOOP("TReceptForm", "Показания -,%"),
         QT_TRANSLATE_NOOP("TReceptForm", "Примечание:"),
         QT_TRANSLATE_NOOP("TReceptForm", "Применяют:"),
         QT_TRANSLATE_NOOP("TReceptForm", "Характер:"),
         QT_TRANSLATE_NOOP("TReceptForm", "Вкус:"),
         QT_TRANSLATE_NOOP("TReceptForm", "Подбор ресурсов по данным КРВ"),
         "",
         QT_TRANSLATE_NOOP("TReceptForm", "Расчет корреляции ресурсов")});
    return table;
}

QString captionLabel() {
    return QCoreApplication::translate("TReceptForm", "Рецепт:");
}

QString sessionLabel() {
    return QCoreApplication::translate("TReceptForm", "Сеанс:");
}

QString timeLimitPassed() {
    return QCoreApplication::translate("TReceptForm", "Расчет КРВ не завершен за отведенное время.");
}

// Takes no arguments; the two file names are part of the translated sentence, so a translation has
// to keep them.
QString krvNonFinite() {
    return QCoreApplication::translate(
        "TReceptForm",
        "Расчет невозможен: расчёт КРВ дал бесконечные или неопределённые числа, значения "
        "таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. "
        "Ресурсы не подобраны; исправьте таблицы.");
}

// The number is put in first and the folder last, so a folder name that itself contains a percent
// sign and a digit is not taken for a placeholder. With 5 missing cells the text reads "5 из 72",
// followed by the folder in the platform's own separators.
QString cellsIncomplete(int missing, const QString& folder) {
    return QCoreApplication::translate(
                  "TReceptForm",
                  "Расчет невозможен: таблица ячеек КРВ для типа и пола этой записи не задана "
                  "или неполна (не задано %1 из 72 ячеек). Поместите файл «DefaultChange.txt» в "
                  "папку %2 или введите таблицы в редакторе таблиц окна КРВ.")
        .arg(missing)
        .arg(QDir::toNativeSeparators(folder));
}

QString unsavedOnClose() {
    return QCoreApplication::translate("TReceptForm", "Изменения базы ресурсов не сохранены. Закрыть окно без сохранения?");
}

QString deleteQuestion() {
    return QCoreApplication::translate("TReceptForm", "Удалить запись?");
}

} // namespace recipetexts
