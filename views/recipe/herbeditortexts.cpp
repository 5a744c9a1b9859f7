/*
 * Keeps the names shown for the herb grid in one translatable table and joins two of them, picked
 * by line number, into a cell's label.
 */
#include "views/recipe/herbeditortexts.h"

#include "core/herbs/herbgrid.h"

const StringTable& herbMemoTextSource() {
    // Built on the first call and shared by later ones. Position is the key: herbCellName uses
    // herbgrid's results as indexes into this order, so no line may be moved or dropped. "Огонь"
    // stands at both 5 and 7, so the text itself can't serve as a key.
    static const StringTable table("HerbEditors", {
        QT_TRANSLATE_NOOP("HerbEditors", "Ветер"),
        QT_TRANSLATE_NOOP("HerbEditors", "Жар"),
        QT_TRANSLATE_NOOP("HerbEditors", "Влажность"),
        QT_TRANSLATE_NOOP("HerbEditors", "Сухость"),
        QT_TRANSLATE_NOOP("HerbEditors", "Холод"),
        QT_TRANSLATE_NOOP("HerbEditors", "Огонь"),
        QT_TRANSLATE_NOOP("HerbEditors", "Дерево"),
        QT_TRANSLATE_NOOP("HerbEditors", "Огонь"),
        QT_TRANSLATE_NOOP("HerbEditors", "Земля"),
        QT_TRANSLATE_NOOP("HerbEditors", "Металл"),
        QT_TRANSLATE_NOOP("HerbEditors", "Вода"),
        QT_TRANSLATE_NOOP("HerbEditors", "Огонь-министр"),
        QT_TRANSLATE_NOOP("HerbEditors", "Желчный пуз."),
        QT_TRANSLATE_NOOP("HerbEditors", "Тонкий киш."),
        QT_TRANSLATE_NOOP("HerbEditors", "Желудок"),
        QT_TRANSLATE_NOOP("HerbEditors", "Толстый киш."),
        QT_TRANSLATE_NOOP("HerbEditors", "Моч. пуз."),
        QT_TRANSLATE_NOOP("HerbEditors", "Три полости"),
        QT_TRANSLATE_NOOP("HerbEditors", "Печень"),
        QT_TRANSLATE_NOOP("HerbEditors", "Сердце"),
        QT_TRANSLATE_NOOP("HerbEditors", "Селезёнка"),
        QT_TRANSLATE_NOOP("HerbEditors", "Легкие"),
        QT_TRANSLATE_NOOP("HerbEditors", "Почки"),
        QT_TRANSLATE_NOOP("HerbEditors", "Перикард"),
    });
    return table;
}

QString herbCellName(int x, int z) {
    const StringTable& names = herbMemoTextSource();
    return names.line(herbgrid::organLineAt(x, z)) + QStringLiteral(" - ") +
           names.line(herbgrid::factorLineAt(x));
}
