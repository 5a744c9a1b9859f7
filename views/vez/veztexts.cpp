/*
 * Holds the word tables that are read by line number. Each is built on its first call and the same
 * table is returned from then on, so references to it stay valid. The order of the lines is part
 * of the contract with the readers, and the Russian texts are the translation keys: rewording one
 * loses its translation until the translation files follow.
 */
#include "views/vez/veztexts.h"

namespace vez {

const StringTable& MemoTextSource() {
    static const StringTable table("TVezForm", {
        QT_TRANSLATE_NOOP("TVezForm", "Ветер"),
        QT_TRANSLATE_NOOP("TVezForm", "Жар"),
        QT_TRANSLATE_NOOP("TVezForm", "Влажность"),
        QT_TRANSLATE_NOOP("TVezForm", "Сухость"),
        QT_TRANSLATE_NOOP("TVezForm", "Холод"),
        QT_TRANSLATE_NOOP("TVezForm", "Огонь"),
        QT_TRANSLATE_NOOP("TVezForm", "Потоки/Ци"),
        QT_TRANSLATE_NOOP("TVezForm", "Баланс Ци"),
        QT_TRANSLATE_NOOP("TVezForm", "Баланс потоков"),
        QT_TRANSLATE_NOOP("TVezForm", "Дерево"),
        QT_TRANSLATE_NOOP("TVezForm", "Огонь"),
        QT_TRANSLATE_NOOP("TVezForm", "Земля"),
        QT_TRANSLATE_NOOP("TVezForm", "Металл"),
        QT_TRANSLATE_NOOP("TVezForm", "Вода"),
        QT_TRANSLATE_NOOP("TVezForm", "Огонь-министр"),
        QT_TRANSLATE_NOOP("TVezForm", "Желчный пуз."),
        QT_TRANSLATE_NOOP("TVezForm", "Тонкий киш."),
        QT_TRANSLATE_NOOP("TVezForm", "Желудок"),
        QT_TRANSLATE_NOOP("TVezForm", "Толстый киш."),
        QT_TRANSLATE_NOOP("TVezForm", "Моч. пуз."),
        QT_TRANSLATE_NOOP("TVezForm", "Три полости"),
        QT_TRANSLATE_NOOP("TVezForm", "Печень"),
        QT_TRANSLATE_NOOP("TVezForm", "Сердце"),
        QT_TRANSLATE_NOOP("TVezForm", "Селезёнка"),
        QT_TRANSLATE_NOOP("TVezForm", "Легкие"),
        QT_TRANSLATE_NOOP("TVezForm", "Почки"),
        QT_TRANSLATE_NOOP("TVezForm", "Перикард"),
    });
    return table;
}

const StringTable& MemoLang3() {
    static const StringTable table("TVezForm", {
        QT_TRANSLATE_NOOP("TVezForm", "копия от"),
        QT_TRANSLATE_NOOP("TVezForm", "Идентификационный код"),
        QT_TRANSLATE_NOOP("TVezForm", "№"),
    });
    return table;
}

// Yin comes before Yang here, the reverse of the organ blocks in MemoTextSource, so an index can't
// be carried over from one table to the other.
const StringTable& MemoLangSindrom() {
    static const StringTable table("TVezForm", {
        QT_TRANSLATE_NOOP("TVezForm", "Синдром"),
        QT_TRANSLATE_NOOP("TVezForm", "Инь"),
        QT_TRANSLATE_NOOP("TVezForm", "Ян"),
        QT_TRANSLATE_NOOP("TVezForm", "Ци"),
        QT_TRANSLATE_NOOP("TVezForm", "Пустота"),
        QT_TRANSLATE_NOOP("TVezForm", "Полнота"),
        QT_TRANSLATE_NOOP("TVezForm", "Жар (избыток Ци Огня)"),
        QT_TRANSLATE_NOOP("TVezForm", "Холод (недостаток Ци Огня)"),
        QT_TRANSLATE_NOOP("TVezForm", "Стабильность обьекта"),
        QT_TRANSLATE_NOOP("TVezForm", "max избыток"),
        QT_TRANSLATE_NOOP("TVezForm", "max недостаток"),
        QT_TRANSLATE_NOOP("TVezForm", "dЦи"),
    });
    return table;
}

} // namespace vez
