<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TKrvStatForm</name>
    <message>
        <source>Статистика КРВ</source>
        <translation>KRV statistics</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Список просмотра</source>
        <translation>Review list</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Все записи</source>
        <translation>All records</translation>
    </message>
    <message>
        <source>Добавить в список все регистрации пациента</source>
        <translation>Add all of the patient&apos;s registrations to the list</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Добавить в список текущую регистрацию</source>
        <translation>Add the current registration to the list</translation>
    </message>
    <message>
        <source>ФИО</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Дата рождения</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Изменено</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Файл списка «%1» не читается как список статистики (%2) и не может быть переименован. Окно работает с пустым списком в памяти, который не будет записан в этот файл.</source>
        <translation>The list file “%1” cannot be read as a statistics list (%2) and cannot be renamed. The window works on an empty list in memory, which will not be written to that file.</translation>
    </message>
    <message>
        <source>Файл списка «%1» не читается как список статистики (%2); он сохранён как «%3». Новый список не удалось записать: %4</source>
        <translation>The list file “%1” cannot be read as a statistics list (%2); it has been kept as “%3”. The new list could not be written: %4</translation>
    </message>
    <message>
        <source>Файл списка «%1» не читается как список статистики (%2); он сохранён как «%3», создан пустой список.</source>
        <translation>The list file “%1” cannot be read as a statistics list (%2); it has been kept as “%3” and an empty list has been created.</translation>
    </message>
    <message>
        <source>Файл списка «%1» не удалось создать: %2</source>
        <translation>The list file “%1” could not be created: %2</translation>
    </message>
    <message>
        <source>другой формат</source>
        <translation>another format</translation>
    </message>
    <message>
        <source>Список «%1» не записан: %2</source>
        <translation>The list “%1” was not written: %2</translation>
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
        <source>Потоки/Ци</source>
        <translation>Flows/Qi</translation>
    </message>
    <message>
        <source>Баланс Ци</source>
        <translation>Qi balance</translation>
    </message>
    <message>
        <source>Баланс потоков</source>
        <translation>Flow balance</translation>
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
        <translation>Gallbladder</translation>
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
        <translation>Bladder</translation>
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
    <message>
        <source>Toп 10</source>
        <translation>Top 10</translation>
    </message>
    <message>
        <source>Топ 10 ABS</source>
        <translation>Top 10 ABS</translation>
    </message>
    <message>
        <source>Топ 10 S6</source>
        <translation>Top 10 S6</translation>
    </message>
    <message>
        <source>КРВ статистика</source>
        <translation>KRV statistics</translation>
    </message>
    <message>
        <source>Не рассчитано записей: %1. Таблица ячеек КРВ для их типа и пола не задана или неполна. Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц окна КРВ.</source>
        <translation>Records not computed: %1. The KRV cell table for their type and gender is missing or incomplete. Put the file “DefaultChange.txt” into the folder %2 or enter the tables in the table editor of the KRV window.</translation>
    </message>
    <message>
        <source>Не рассчитано записей: %1. Расчёт КРВ дал бесконечные или неопределённые числа: значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Результаты отклонены; исправьте таблицы.</source>
        <translation>Records not computed: %1. The KRV computation gave infinite or undefined numbers: values of the KRV tables (“DefaultConst.txt”, “DefaultChange.txt”) are too large for the computation. The results were refused; correct the tables.</translation>
    </message>
</context>
</TS>
