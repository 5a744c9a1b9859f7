<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>HerbEditorPages</name>
    <message>
        <source>Матрица</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Лента</source>
        <translation>Tape</translation>
    </message>
    <message>
        <source>Ресурс</source>
        <translation>Herb</translation>
    </message>
    <message>
        <source>Диагноз</source>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>+Диагноз</source>
        <translation>+Diagnosis</translation>
    </message>
    <message>
        <source>Инверсия</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Совместить с диагнозом</source>
        <translation>Match the diagnosis</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>HerbEditors</name>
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
        <translation>Minister Fire</translation>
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
        <translation>Triple burner</translation>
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
</context>
<context>
    <name>HerbExchange</name>
    <message>
        <source>В файле %1 не найдено ни одного ресурса. База не изменена.</source>
        <translation>No herb was found in the file %1. The base was not changed.</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2.</source>
        <translation>Cannot write the file %1: %2.</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Файл %1 открыт в другом окне рецепта.</source>
        <translation>The file %1 is open in another recipe window.</translation>
    </message>
    <message>
        <source>Файл %1 не является базой ресурсов.</source>
        <translation>The file %1 is not a herb base.</translation>
    </message>
    <message>
        <source>База ресурсов не открыта.</source>
        <translation>No herb base is open.</translation>
    </message>
    <message>
        <source>Не удается прочитать файл ресурсов: %1.</source>
        <translation>Cannot read the herb file: %1.</translation>
    </message>
    <message>
        <source>Файл %1 не является файлом ресурсов: строка %2 не описывает ресурс. База не изменена.</source>
        <translation>The file %1 is not a herb file: line %2 describes no herb. The base was not changed.</translation>
    </message>
    <message>
        <source>В файле %1 больше %2 ресурсов, больше, чем в любой базе ресурсов. База не изменена.</source>
        <translation>The file %1 holds more than %2 herbs, more than any herb base. The base was not changed.</translation>
    </message>
</context>
<context>
    <name>HerbExchangeMenu</name>
    <message>
        <source>Текст (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>База ресурсов (*.cds)</source>
        <translation>Herb base (*.cds)</translation>
    </message>
    <message>
        <source>Загрузить файл ресурсов</source>
        <translation>Load a herb base file</translation>
    </message>
    <message>
        <source>Экспорт в файл</source>
        <translation>Export to a file</translation>
    </message>
    <message>
        <source>Импорт из файла</source>
        <translation>Import from a file</translation>
    </message>
    <message>
        <source>Добавить из файла</source>
        <translation>Add from a file</translation>
    </message>
</context>
</TS>
