<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TSensorForm</name>
    <message>
        <source>Управление датчиком пульса</source>
        <translation>Pulse sensor control</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>1. Датчик</source>
        <translation>1. Sensor</translation>
    </message>
    <message>
        <source>2. Сигнал</source>
        <translation>2. Signal</translation>
    </message>
    <message>
        <source>3. Пульс</source>
        <translation>3. Pulse</translation>
    </message>
    <message>
        <source>4. Журнал работы</source>
        <translation>4. Work log</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Тип датчика:</source>
        <translation>Sensor type:</translation>
    </message>
    <message>
        <source>Частота записи, Гц:</source>
        <translation>Recording rate, Hz:</translation>
    </message>
    <message>
        <source>Установленная</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Измеренная</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>Точность, %</source>
        <translation>Accuracy, %</translation>
    </message>
    <message>
        <source>Автокоррекция</source>
        <translation>Auto correction</translation>
    </message>
    <message>
        <source>Прочитать ID</source>
        <translation>Read ID</translation>
    </message>
    <message>
        <source>Фильтры</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Включить CFT</source>
        <translation>Enable CFT</translation>
    </message>
    <message>
        <source>Инверсия сигнала</source>
        <translation>Invert signal</translation>
    </message>
    <message>
        <source>Усиление</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Супер НЧ фильтры (СНЧ)</source>
        <translation>Super low-pass filters (SLP)</translation>
    </message>
    <message>
        <source>Усиление S1</source>
        <translation>Gain S1</translation>
    </message>
    <message>
        <source>Усиление S2</source>
        <translation>Gain S2</translation>
    </message>
    <message>
        <source>НЧ фильтры</source>
        <translation>Low-pass filters</translation>
    </message>
    <message>
        <source>ВЧ фильтры</source>
        <translation>High-pass filters</translation>
    </message>
    <message>
        <source>НЧ1</source>
        <translation>LP1</translation>
    </message>
    <message>
        <source>НЧ2</source>
        <translation>LP2</translation>
    </message>
    <message>
        <source>НЧ3</source>
        <translation>LP3</translation>
    </message>
    <message>
        <source>ВЧ1</source>
        <translation>HP1</translation>
    </message>
    <message>
        <source>ВЧ2</source>
        <translation>HP2</translation>
    </message>
    <message>
        <source>ВЧ3</source>
        <translation>HP3</translation>
    </message>
    <message>
        <source>Фильтрация</source>
        <translation>Filtering</translation>
    </message>
    <message>
        <source>Выключить</source>
        <translation>Switch off</translation>
    </message>
    <message>
        <source>Режим - ПУЛЬС</source>
        <translation>Mode - PULSE</translation>
    </message>
    <message>
        <source>Сохранить текущие настройки</source>
        <translation>Save current settings</translation>
    </message>
    <message>
        <source>Архив фильтров</source>
        <translation>Filter archive</translation>
    </message>
    <message>
        <source>Установить фильтры из архива</source>
        <translation>Set filters from the archive</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Изменено</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Создано</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Сенсор ID</source>
        <translation>Sensor ID</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Качество пульса</source>
        <translation>Pulse quality</translation>
    </message>
    <message>
        <source>Уверенность приема -P1, %</source>
        <translation>Reception confidence -P1, %</translation>
    </message>
    <message>
        <source>Стабильность серии -P2, %</source>
        <translation>Series stability -P2, %</translation>
    </message>
    <message>
        <source>Длина стабильной серии</source>
        <translation>Stable series length</translation>
    </message>
    <message>
        <source>Позиционирование , %</source>
        <translation>Positioning , %</translation>
    </message>
    <message>
        <source>Серия усреднения волны</source>
        <translation>Wave averaging series</translation>
    </message>
    <message>
        <source>Параметры расщепления пульса</source>
        <translation>Pulse splitting parameters</translation>
    </message>
    <message>
        <source>Режим расщепления</source>
        <translation>Splitting mode</translation>
    </message>
    <message>
        <source>Серия усреднения</source>
        <translation>Averaging series</translation>
    </message>
    <message>
        <source>Метод регистрации пульса</source>
        <translation>Pulse recording method</translation>
    </message>
    <message>
        <source> Це-Май (Китай) - с 12 позиций</source>
        <translation> Ce-May (China) - from 12 positions</translation>
    </message>
    <message>
        <source>Триграмм - с 1 позиции</source>
        <translation>Trigram - from 1 position</translation>
    </message>
</context>
</TS>
