<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Dataset</name>
    <message>
        <source>повреждён: у строк нет столбца одного из полей</source>
        <translation>damaged: its rows lack the column of one of its fields</translation>
    </message>
    <message>
        <source>не записывается: файл или его папка только для чтения или принадлежат другому пользователю</source>
        <translation>cannot be written: the file or its folder is read-only or belongs to another user</translation>
    </message>
    <message>
        <source>не записывается: в его папке ничего нельзя создать (папка только для чтения или диск заполнен)</source>
        <translation>cannot be written: nothing can be created in its folder (the folder is read-only or the disk is full)</translation>
    </message>
    <message>
        <source>не записывается: диск заполнен</source>
        <translation>cannot be written: the disk is full</translation>
    </message>
    <message>
        <source>не записывается: ошибка диска</source>
        <translation>cannot be written: a disk error</translation>
    </message>
    <message>
        <source>изменён другой программой после открытия; ничего не сохранено (откройте архив заново)</source>
        <translation>changed by another program since it was opened; nothing was saved (open the archive again)</translation>
    </message>
    <message>
        <source>Значение вне диапазона целого поля &apos;%1&apos;</source>
        <translation>Value out of range for integer field &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Поле &apos;%1&apos; не принимает число</source>
        <translation>Field &apos;%1&apos; does not take a number</translation>
    </message>
    <message>
        <source>Нет такого поля</source>
        <translation>No such field</translation>
    </message>
    <message>
        <source>%1: набор данных не в режиме правки или вставки</source>
        <translation>%1: dataset not in edit or insert mode</translation>
    </message>
    <message>
        <source>%1: строки %2 сохранённого порядка нет</source>
        <translation>%1: row %2 of the stored order is missing</translation>
    </message>
    <message>
        <source>%1: набор данных не открыт</source>
        <translation>%1: dataset not open</translation>
    </message>
    <message>
        <source>%1: ключевых полей %2, а значений %3</source>
        <translation>%1: %2 key fields but %3 values</translation>
    </message>
    <message>
        <source>%1: поле &apos;%2&apos; не найдено</source>
        <translation>%1: field &apos;%2&apos; not found</translation>
    </message>
    <message>
        <source>%1: правка отклонена</source>
        <translation>%1: edit refused</translation>
    </message>
    <message>
        <source>%1: сохранение записи отклонено</source>
        <translation>%1: post refused</translation>
    </message>
    <message>
        <source>%1: поле &apos;%2&apos; должно иметь значение</source>
        <translation>%1: field &apos;%2&apos; must have a value</translation>
    </message>
    <message>
        <source>%1: нет записи для удаления</source>
        <translation>%1: no record to delete</translation>
    </message>
    <message>
        <source>%1: удаление отклонено</source>
        <translation>%1: delete refused</translation>
    </message>
    <message>
        <source>номер строки %1 вне допустимого диапазона</source>
        <translation>row id %1 out of range</translation>
    </message>
    <message>
        <source>строка %1: в поле %2 значение %3, а не 32-битное целое</source>
        <translation>row %1: field %2 holds %3, not a 32-bit integer</translation>
    </message>
    <message>
        <source>повреждена строка %1</source>
        <translation>damaged row %1</translation>
    </message>
    <message>
        <source>не файл набора данных этой программы</source>
        <translation>not a dataset file of this program</translation>
    </message>
    <message>
        <source>повреждены описания полей</source>
        <translation>damaged field definitions</translation>
    </message>
    <message>
        <source>файл короче (%1 байт), чем сказано в его заголовке (%2 байт): он повреждён, вероятно обрезан; не открыт</source>
        <translation>the file is shorter (%1 bytes) than its header says (%2 bytes): it is damaged, probably cut short; not opened</translation>
    </message>
    <message>
        <source>файл не удаётся заменить</source>
        <translation>cannot replace the file</translation>
    </message>
    <message>
        <source>%1: нет имени файла</source>
        <translation>%1: no file name</translation>
    </message>
    <message>
        <source>не загружен этим набором данных; не перезаписан</source>
        <translation>not loaded by this dataset; not overwritten</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>заблокирован другой программой; ничего не сохранено, повторите, когда она закончит</source>
        <translation>locked by another program; nothing was saved, try again once it is done</translation>
    </message>
    <message>
        <source>%1: индекс &apos;%2&apos; не найден</source>
        <translation>%1: index &apos;%2&apos; not found</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>заблокирован другой программой; повторите, когда она закончит</source>
        <translation>locked by another program; try again once it is done</translation>
    </message>
    <message>
        <source>не файл набора данных</source>
        <translation>not a dataset file</translation>
    </message>
    <message>
        <source>прерванное сохранение оставило журнал, который нельзя откатить там, где лежит файл (только чтение); откройте его там, где его можно записать</source>
        <translation>a broken save left a journal that cannot be rolled back where the file lies (read-only); open it where it can be written</translation>
    </message>
    <message>
        <source>не записывается</source>
        <translation>cannot be written</translation>
    </message>
    <message>
        <source>диск заполнен</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>не читается</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>ошибка базы данных</source>
        <translation>database error</translation>
    </message>
    <message>
        <source>%1: повреждён: данные в нём испорчены (сообщение SQLite: %2)</source>
        <translation>%1: damaged: its data is corrupt (SQLite message: %2)</translation>
    </message>
    <message>
        <source>%1 (сообщение SQLite: %2)</source>
        <translation>%1 (SQLite message: %2)</translation>
    </message>
    <message>
        <source>повреждён: данные в нём испорчены</source>
        <translation>damaged: its data is corrupt</translation>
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
    <name>DateBox</name>
    <message>
        <source>гггг</source>
        <translation>yyyy</translation>
    </message>
    <message>
        <source>мм</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>дд</source>
        <translation>dd</translation>
    </message>
    <message>
        <source>«%1» — такой даты нет</source>
        <translation>“%1”: there is no such date</translation>
    </message>
    <message>
        <source>%1 — дата рождения не может быть позже сегодняшнего дня</source>
        <translation>%1: a birth date cannot be later than today</translation>
    </message>
    <message>
        <source>%1 — дата вне допустимого диапазона: от %2 до %3</source>
        <translation>%1: the date is outside the allowed range, %2 to %3</translation>
    </message>
    <message>
        <source>%1. Оставлена прежняя дата %2.</source>
        <translation>%1. The previous date %2 is kept.</translation>
    </message>
    <message>
        <source>%1. Дата не задана.</source>
        <translation>%1. No date is set.</translation>
    </message>
</context>
<context>
    <name>FormStorage</name>
    <message>
        <source>настройки не удаётся подготовить к записи</source>
        <translation>the settings cannot be prepared for writing</translation>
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
    <message>
        <source>файл подменён во время записи; не заменён</source>
        <translation>the file was swapped while it was being written; not replaced</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>%1: файл больше %2 байт, больше любого файла своего рода; не прочитан</source>
        <translation>%1: the file is larger than %2 bytes, larger than any file of its kind; not read</translation>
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
<context>
    <name>TextFile</name>
    <message>
        <source>Файл %1 записан в UTF-8, но %2 байт в нем не являются UTF-8: эти символы показаны знаком �. Проверьте прочитанные из него тексты.</source>
        <translation>The file %1 is in UTF-8, but %2 of its bytes are not UTF-8: those characters are shown as �. Check the texts read from it.</translation>
    </message>
</context>
</TS>
