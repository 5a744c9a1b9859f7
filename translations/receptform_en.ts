<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>HerbDataSet</name>
    <message>
        <source>Файл %1 не является базой ресурсов.</source>
        <translation>The file %1 is not a herb base.</translation>
    </message>
    <message>
        <source>База ресурсов %1 открыта в другом окне рецепта. Здесь ее можно просматривать и ранжировать; изменения не сохраняются.</source>
        <translation>The herb base %1 is open in another recipe window. Here it can be viewed and ranked; changes are not saved.</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2.</source>
        <translation>Cannot write the file %1: %2.</translation>
    </message>
</context>
<context>
    <name>TReceptForm</name>
    <message>
        <source>Корреляция к диагнозу</source>
        <translation>Correlation with the diagnosis</translation>
    </message>
    <message>
        <source>Сила действия рецепта</source>
        <translation>Strength of the recipe</translation>
    </message>
    <message>
        <source>Остаточные деформации</source>
        <translation>Residual deformations</translation>
    </message>
    <message>
        <source>Противопоказания D-</source>
        <translation>Contraindications D-</translation>
    </message>
    <message>
        <source>Показания D+</source>
        <translation>Indications D+</translation>
    </message>
    <message>
        <source>Эффективность</source>
        <translation>Effectiveness</translation>
    </message>
    <message>
        <source>Навеска (в долях)</source>
        <translation>Dose (fraction)</translation>
    </message>
    <message>
        <source>Краткое</source>
        <translation>Short name</translation>
    </message>
    <message>
        <source>полное название ресурса</source>
        <translation>Full name of the herb</translation>
    </message>
    <message>
        <source>Используют:</source>
        <translation>Parts used:</translation>
    </message>
    <message>
        <source>Вкус:</source>
        <translation>Taste:</translation>
    </message>
    <message>
        <source>Характер:</source>
        <translation>Nature:</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Ресурсы</source>
        <translation>Herbs</translation>
    </message>
    <message>
        <source>Корреляция</source>
        <translation>Correlation</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ресурсы из :</source>
        <translation>Herbs from:</translation>
    </message>
    <message>
        <source>Серая зона</source>
        <translation>Grey zone</translation>
    </message>
    <message>
        <source>Список ресурсов</source>
        <translation>Herb list</translation>
    </message>
    <message>
        <source>Диагноз</source>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>Ресурс</source>
        <translation>Herb</translation>
    </message>
    <message>
        <source>Остаточный диагноз</source>
        <translation>Residual diagnosis</translation>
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
        <source>Огонь</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Дерево</source>
        <translation>Wood</translation>
    </message>
    <message>
        <source>Земля</source>
        <translation>Earth</translation>
    </message>
    <message>
        <source>Металл</source>
        <translation>Metal</translation>
    </message>
    <message>
        <source>Вода</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Огонь-министр</source>
        <translation>Minister fire</translation>
    </message>
    <message>
        <source>Желчный пуз.</source>
        <translation>Gall bladder</translation>
    </message>
    <message>
        <source>Тонкий киш.</source>
        <translation>Small intestine</translation>
    </message>
    <message>
        <source>Желудок</source>
        <translation>Stomach</translation>
    </message>
    <message>
        <source>Толстый киш.</source>
        <translation>Large intestine</translation>
    </message>
    <message>
        <source>Моч. пуз.</source>
        <translation>Urinary bladder</translation>
    </message>
    <message>
        <source>Три полости</source>
        <translation>Three cavities</translation>
    </message>
    <message>
        <source>Печень</source>
        <translation>Liver</translation>
    </message>
    <message>
        <source>Сердце</source>
        <translation>Heart</translation>
    </message>
    <message>
        <source>Селезёнка</source>
        <translation>Spleen</translation>
    </message>
    <message>
        <source>Легкие</source>
        <translation>Lungs</translation>
    </message>
    <message>
        <source>Почки</source>
        <translation>Kidneys</translation>
    </message>
    <message>
        <source>Перикард</source>
        <translation>Pericardium</translation>
    </message>
    <message>
        <source>Диагноз из записи:</source>
        <translation>Diagnosis of the recording:</translation>
    </message>
    <message>
        <source>Ресурс рецепта:</source>
        <translation>Recipe herb:</translation>
    </message>
    <message>
        <source>Ост.деформ.%</source>
        <translation>Resid.deform.%</translation>
    </message>
    <message>
        <source>Корреляция.%</source>
        <translation>Correlation,%</translation>
    </message>
    <message>
        <source>Навеска,%</source>
        <translation>Dose,%</translation>
    </message>
    <message>
        <source>Показания +.%</source>
        <translation>Indications +,%</translation>
    </message>
    <message>
        <source>Показания -,%</source>
        <translation>Indications -,%</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Применяют:</source>
        <translation>Used:</translation>
    </message>
    <message>
        <source>Подбор ресурсов по данным КРВ</source>
        <translation>Herb selection from KRV data</translation>
    </message>
    <message>
        <source>Расчет корреляции ресурсов</source>
        <translation>Herb correlation</translation>
    </message>
    <message>
        <source>Рецепт:</source>
        <translation>Recipe:</translation>
    </message>
    <message>
        <source>Сеанс:</source>
        <translation>Session:</translation>
    </message>
    <message>
        <source>Расчет КРВ не завершен за отведенное время.</source>
        <translation>The KRV computation did not finish in the allotted time.</translation>
    </message>
    <message>
        <source>Расчет невозможен: таблица ячеек КРВ для типа и пола этой записи не задана или неполна (не задано %1 из 72 ячеек). Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц окна КРВ.</source>
        <translation>Cannot compute: the KRV cell table for this recording&apos;s type and gender is missing or incomplete (%1 of 72 cells not set). Put the file “DefaultChange.txt” into the folder %2 or enter the tables in the table editor of the KRV window.</translation>
    </message>
    <message>
        <source>Изменения базы ресурсов не сохранены. Закрыть окно без сохранения?</source>
        <translation>The changes of the herb base are not saved. Close the window without saving?</translation>
    </message>
    <message>
        <source>Удалить запись?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Фамилия Имя Отчество</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Дата рожд.</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Сеанс</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Тип записи</source>
        <translation>Recording type</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Полное название</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Навеска</source>
        <translation>Dose</translation>
    </message>
    <message>
        <source>Сила</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Сила (копия)</source>
        <translation>Strength (copy)</translation>
    </message>
    <message>
        <source>Ост. деформации</source>
        <translation>Residual deform.</translation>
    </message>
    <message>
        <source>Расчет невозможен: расчёт КРВ дал бесконечные или неопределённые числа, значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Ресурсы не подобраны; исправьте таблицы.</source>
        <translation>Cannot compute: the KRV computation gave infinite or undefined numbers, values of the KRV tables (“DefaultConst.txt”, “DefaultChange.txt”) are too large for the computation. No herbs were ranked; correct the tables.</translation>
    </message>
</context>
</TS>
