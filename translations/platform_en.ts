<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
