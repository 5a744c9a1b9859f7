<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>THelpForm</name>
    <message>
        <source>Закрыть Справку</source>
        <translation>Close Help</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Страница не найдена</source>
        <translation>Page not found</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Detecting sensor</source>
        <translation>Detecting sensor</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>Авторегистрация</source>
        <translation>Auto registration</translation>
    </message>
    <message>
        <source>Автоусиление пульса</source>
        <translation>Automatic pulse gain</translation>
    </message>
    <message>
        <source>Английский</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Закрыть все окна анализа</source>
        <translation>Close all analysis windows</translation>
    </message>
    <message>
        <source>Запись пульса</source>
        <translation>Record pulse</translation>
    </message>
    <message>
        <source>Китайский</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>Коррекция женской позиции</source>
        <translation>Female position correction</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Обновление</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Основное</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Ошибка ! Информация датчика не определена.</source>
        <translation>Error! The sensor information is not determined.</translation>
    </message>
    <message>
        <source>Пульс монитор</source>
        <translation>Pulse monitor</translation>
    </message>
    <message>
        <source>Режим авто</source>
        <translation>Automatic mode</translation>
    </message>
    <message>
        <source>Режим ручной</source>
        <translation>Manual mode</translation>
    </message>
    <message>
        <source>Рецепт</source>
        <translation>Recipe</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Справка [F1]</source>
        <translation>Help [F1]</translation>
    </message>
    <message>
        <source>Старт/Стоп датчик</source>
        <translation>Start/Stop sensor</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Французский</source>
        <translation>French</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>TSplashForm</name>
    <message>
        <source>F1: справка</source>
        <translation>F1: help</translation>
    </message>
    <message>
        <source>Пульсовая диагностика</source>
        <translation>Pulse diagnosis</translation>
    </message>
    <message>
        <source>Сборка %1</source>
        <translation>Build %1</translation>
    </message>
</context>
</TS>
