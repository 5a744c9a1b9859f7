#pragma once
// Texts of the recording window picked by index at run time: the position names (the
// titles of the twelve position charts), the trigram title and the navigation hint.
// They are translated in the window's context when read.

#include <QtGlobal>

#include <array>

namespace recordingtexts {

inline constexpr const char* kContext = "TRegForm";

inline constexpr std::array<const char*, 14> kPositionNames{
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
};

} // namespace recordingtexts
