<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Dataset</name>
    <message>
        <source>повреждён: у строк нет столбца одного из полей (%1)</source>
        <translation>damaged: its rows lack the column of one of its fields (%1)</translation>
    </message>
    <message>
        <source>не записывается: файл или его папка только для чтения или принадлежат другому пользователю (%1)</source>
        <translation>cannot be written: the file or its folder is read-only or belongs to another user (%1)</translation>
    </message>
    <message>
        <source>не записывается: в его папке ничего нельзя создать (папка только для чтения или диск заполнен) (%1)</source>
        <translation>cannot be written: nothing can be created in its folder (the folder is read-only or the disk is full) (%1)</translation>
    </message>
    <message>
        <source>не записывается: диск заполнен (%1)</source>
        <translation>cannot be written: the disk is full (%1)</translation>
    </message>
    <message>
        <source>не записывается: ошибка диска (%1)</source>
        <translation>cannot be written: a disk error (%1)</translation>
    </message>
    <message>
        <source>изменён другой программой после открытия; ничего не сохранено (откройте архив заново)</source>
        <translation>changed by another program since it was opened; nothing was saved (open the archive again)</translation>
    </message>
</context>
<context>
    <name>DatasetNavigator</name>
    <message>
        <source>Удалить запись?</source>
        <translation>Delete record?</translation>
    </message>
    <message>
        <source>Первая запись</source>
        <translation>First record</translation>
    </message>
    <message>
        <source>Предыдущая запись</source>
        <translation>Prior record</translation>
    </message>
    <message>
        <source>Следующая запись</source>
        <translation>Next record</translation>
    </message>
    <message>
        <source>Последняя запись</source>
        <translation>Last record</translation>
    </message>
    <message>
        <source>Вставить запись</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>Удалить запись</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>Изменить запись</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>Сохранить изменения</source>
        <translation>Post changes</translation>
    </message>
    <message>
        <source>Отменить изменения</source>
        <translation>Cancel changes</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>ссылка на несуществующий файл; на её месте ничего не создано</source>
        <translation>a link to a file that does not exist; nothing was created in its place</translation>
    </message>
    <message>
        <source>не файл (папка, канал или устройство); не открыт</source>
        <translation>not a file (a folder, pipe or device); not opened</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Экспорт отменён.</source>
        <translation>Export cancelled.</translation>
    </message>
    <message>
        <source>Не удалось начать печать.</source>
        <translation>Could not start printing.</translation>
    </message>
    <message>
        <source>Не удалось начать новую страницу.</source>
        <translation>Could not start a new page.</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1: %2</source>
        <translation>Could not create the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1</source>
        <translation>Could not create the file %1</translation>
    </message>
    <message>
        <source>Почтовая программа не найдена (нужна программа xdg-email). Отчёт сохранён в файл:
%1</source>
        <translation>No mail program found (xdg-email is needed). The report was saved to the file:
%1</translation>
    </message>
    <message>
        <source>Не удалось запустить почтовую программу. Отчёт сохранён в файл:
%1</source>
        <translation>Could not start the mail program. The report was saved to the file:
%1</translation>
    </message>
    <message>
        <source>Отчёт передан почтовой программе: %1</source>
        <translation>The report was handed to the mail program: %1</translation>
    </message>
    <message>
        <source>Лист %1</source>
        <translation>Sheet %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Экспорт отчёта…</source>
        <translation>Exporting the report…</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Страница HTML (*.html)</source>
        <translation>HTML page (*.html)</translation>
    </message>
    <message>
        <source>Книга Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Документ RTF (*.rtf)</source>
        <translation>RTF document (*.rtf)</translation>
    </message>
    <message>
        <source>Почта</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>Подготовка письма…</source>
        <translation>Preparing the mail…</translation>
    </message>
</context>
</TS>
