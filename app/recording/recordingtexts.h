#pragma once
// Texts of the recording window picked by index at run time (the form's hidden
// `MemoNameSin`): the position names that title the twelve position charts, the trigram
// title and the navigation hint. Each line is translated when it is read.

#include "platform/translations/stringtable.h"

namespace recordingtexts {

inline constexpr const char* kContext = "TRegForm";

inline const StringTable& positionNames() {
    static const StringTable table(kContext, {
        QT_TRANSLATE_NOOP("TRegForm", "Тонкий кишечник, Ig"),
        QT_TRANSLATE_NOOP("TRegForm", "Сердце, C"),
        QT_TRANSLATE_NOOP("TRegForm", "Желчный пузырь, Vb"),
        QT_TRANSLATE_NOOP("TRegForm", "Печень, F"),
        QT_TRANSLATE_NOOP("TRegForm", "Мочевой пузырь, V"),
        QT_TRANSLATE_NOOP("TRegForm", "Почки, R"),
        QT_TRANSLATE_NOOP("TRegForm", "Толстый кишечник, Gi"),
        QT_TRANSLATE_NOOP("TRegForm", "Легкие, P"),
        QT_TRANSLATE_NOOP("TRegForm", "Желудок, E"),
        QT_TRANSLATE_NOOP("TRegForm", "Селезенка, Rp"),
        QT_TRANSLATE_NOOP("TRegForm", "Три полости, Tr"),
        QT_TRANSLATE_NOOP("TRegForm", "Перикард, Mc"),
        QT_TRANSLATE_NOOP("TRegForm", "Пульс триграмм"),
        QT_TRANSLATE_NOOP("TRegForm", "Установите датчик в эту точку"),
    });
    return table;
}

} // namespace recordingtexts
