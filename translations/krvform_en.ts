<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TKrvForm</name>
    <message>
        <source>КРВ анализ</source>
        <translation>KRV analysis</translation>
    </message>
    <message>
        <source>Крэвиан V2.3</source>
        <translation>Kravian V2.3</translation>
    </message>
    <message>
        <source>Заключение</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>Результаты анализа:</source>
        <translation>Analysis results: </translation>
    </message>
    <message>
        <source>Инь Ян</source>
        <translation>Yin Yang</translation>
    </message>
    <message>
        <source>Доши</source>
        <translation>Doshas</translation>
    </message>
    <message>
        <source>Ци</source>
        <translation>Qi</translation>
    </message>
    <message>
        <source>Матрица</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Пульсовые волны</source>
        <translation>Pulse waves</translation>
    </message>
    <message>
        <source>Кислотно-щелочной баланс</source>
        <translation>Acid-base balance</translation>
    </message>
    <message>
        <source>Напряженность, баланс.</source>
        <translation>Tension, balance.</translation>
    </message>
    <message>
        <source>Напряженность</source>
        <translation>Tension</translation>
    </message>
    <message>
        <source>Баланс</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Ветер</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Жар</source>
        <translation>Heat</translation>
    </message>
    <message>
        <source>Влажность</source>
        <translation>Dampness</translation>
    </message>
    <message>
        <source>Сухость</source>
        <translation>Dryness</translation>
    </message>
    <message>
        <source>Холод</source>
        <translation>Cold</translation>
    </message>
    <message>
        <source>Тепло</source>
        <translation>Warmth</translation>
    </message>
    <message>
        <source>Полнота</source>
        <translation>Fulness</translation>
    </message>
    <message>
        <source>Питта</source>
        <translation>Pitta</translation>
    </message>
    <message>
        <source>Капха</source>
        <translation>Kapha</translation>
    </message>
    <message>
        <source>Вата</source>
        <translation>Vata</translation>
    </message>
    <message>
        <source>Положительные значения соответствуют pH&lt;7.0</source>
        <translation>Positive values correspond to pH&lt;7.0</translation>
    </message>
    <message>
        <source>Напряженность           Баланс</source>
        <translation>Tension           Balance</translation>
    </message>
    <message>
        <source>Инь</source>
        <translation>Yin</translation>
    </message>
    <message>
        <source>Ян</source>
        <translation>Yang</translation>
    </message>
    <message>
        <source>Состояние Доши меридианов (Пространство)</source>
        <translation>TriDoshas status in meridians (Space)</translation>
    </message>
    <message>
        <source>Суммарные Доши </source>
        <translation>Summarized doshas </translation>
    </message>
    <message>
        <source>для Инь и Ян меридианов</source>
        <translation>for Yin and Yang meridians</translation>
    </message>
    <message>
        <source>Циркуляция Ци</source>
        <translation>Qi circulation</translation>
    </message>
    <message>
        <source>Инь - Ян Ци</source>
        <translation>Yang-Yin Qi</translation>
    </message>
    <message>
        <source>Баланс меридианов</source>
        <translation>Meridian balance</translation>
    </message>
    <message>
        <source>Тонкий кишечник</source>
        <translation>Small intestine</translation>
    </message>
    <message>
        <source>Сердце</source>
        <translation>Heart</translation>
    </message>
    <message>
        <source>Желчный пузырь</source>
        <translation>Gallbladder</translation>
    </message>
    <message>
        <source>Печень</source>
        <translation>Liver</translation>
    </message>
    <message>
        <source>Мочевой пузырь</source>
        <translation>Bladder</translation>
    </message>
    <message>
        <source>Почки</source>
        <translation>Kidneys</translation>
    </message>
    <message>
        <source>Толстый кишечник</source>
        <translation>Large intestine</translation>
    </message>
    <message>
        <source>Легкие</source>
        <translation>Lungs</translation>
    </message>
    <message>
        <source>Желудок</source>
        <translation>Stomach</translation>
    </message>
    <message>
        <source>Селезенка</source>
        <translation>Spleen</translation>
    </message>
    <message>
        <source>Три полости</source>
        <translation>Triple burner</translation>
    </message>
    <message>
        <source>Перикард</source>
        <translation>Pericardium</translation>
    </message>
    <message>
        <source>копия от</source>
        <translation>copy of</translation>
    </message>
    <message>
        <source>Идентификационный код</source>
        <translation>Identification code</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>pH межклеточный</source>
        <translation>Intercellular pH</translation>
    </message>
    <message>
        <source>pH внутриклеточный</source>
        <translation>Intracellular pH</translation>
    </message>
    <message>
        <source>Мембранный потенциал</source>
        <translation>Membrane potential</translation>
    </message>
    <message>
        <source>pH крови</source>
        <translation>Blood pH</translation>
    </message>
    <message>
        <source>Напряженность и баланс не хранятся в списке статистики</source>
        <translation>Tension and balance are not kept in the statistics list</translation>
    </message>
    <message>
        <source>Таблицы ячеек КРВ не загружены или неполны (для этой записи не задано ячеек: %1 из 72). Незаданные ячейки считаются нулями, поэтому таблица триграмм и всё, что из неё выводится (Ци, Доши, кислотно-щелочной баланс, матрица Ци), неверно. Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц (Ctrl+1, затем двойной щелчок по графику циркуляции Ци).</source>
        <translation>The KRV cell tables are not loaded or are incomplete (cells not set for this recording: %1 of 72). Cells that are not set count as zeros, so the trigram table and everything derived from it (Qi, doshas, acid-base balance, Qi matrix) is wrong. Put the file “DefaultChange.txt” into the folder %2 or enter the tables in the table editor (Ctrl+1, then a double click on the Qi circulation chart).</translation>
    </message>
    <message>
        <source>Матрица Ци</source>
        <translation>Qi matrix</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Файл таблицы КРВ есть, но не прочитан: %1. Вместо него расчёт берёт встроенные значения; исправьте или замените файл.</source>
        <translation>A KRV table file is present but was not read: %1. The computation uses the built-in values instead; repair or replace the file.</translation>
    </message>
    <message>
        <source>Расчёт КРВ дал бесконечные или неопределённые числа: значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Результаты отклонены и показаны нулями; исправьте таблицы.</source>
        <translation>The KRV computation gave infinite or undefined numbers: values of the KRV tables (“DefaultConst.txt”, “DefaultChange.txt”) are too large for the computation. The results were refused and are shown as zeros; correct the tables.</translation>
    </message>
</context>
</TS>
