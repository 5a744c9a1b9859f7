<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ArchiveData</name>
    <message>
        <source>Архив в папке %1 открыт другой программой; изменения в нём не сохраняются</source>
        <translation>The archive in folder %1 is open in another program; changes to it are not saved</translation>
    </message>
    <message>
        <source>Файл архива повреждён: %1. Изменения архива не сохраняются, чтобы не умножить повреждение; восстановите файл из резервной копии</source>
        <translation>Archive file damaged: %1. Changes to the archive are not saved, so as not to spread the damage; restore the file from a backup</translation>
    </message>
    <message>
        <source>Файл архива %1 не найден; он создан заново, пустым</source>
        <translation>Archive file %1 not found; it has been created anew, empty</translation>
    </message>
    <message>
        <source>%1: поля не те, что у архива</source>
        <translation>%1: the fields are not those of the archive</translation>
    </message>
    <message>
        <source>нет прав на запись в папку или на файл блокировки %1</source>
        <translation>no permission to write to the folder or to open its lock file %1</translation>
    </message>
    <message>
        <source>папка находится на носителе только для чтения</source>
        <translation>the folder is on read-only media</translation>
    </message>
    <message>
        <source>на месте файла блокировки %1 находится не обычный файл</source>
        <translation>the lock file %1 is not a regular file</translation>
    </message>
    <message>
        <source>файл блокировки %1 не создаётся (%2)</source>
        <translation>the lock file %1 cannot be created (%2)</translation>
    </message>
    <message>
        <source>Архив в папке %1 открыт только для чтения: %2; изменения в нём не сохраняются</source>
        <translation>The archive in the folder %1 is open read-only: %2; changes to it are not saved</translation>
    </message>
    <message>
        <source>Папка архива %1 не найдена</source>
        <translation>The archive folder %1 was not found</translation>
    </message>
    <message>
        <source>Архив в папке %1 не создан: %2</source>
        <translation>No archive was created in the folder %1: %2</translation>
    </message>
    <message>
        <source>нет прав на запись в %1</source>
        <translation>no permission to write to %1</translation>
    </message>
</context>
<context>
    <name>OlderArchiveImport</name>
    <message>
        <source>DB file not found: </source>
        <translation>DB file not found: </translation>
    </message>
    <message>
        <source>Архив не открыт</source>
        <translation>The archive is not open</translation>
    </message>
    <message>
        <source>Файл старого архива не читается: %1</source>
        <translation>A file of the older archive cannot be read: %1</translation>
    </message>
    <message>
        <source>В файле %1 нет поля %2</source>
        <translation>The file %1 has no field %2</translation>
    </message>
    <message>
        <source>Пациент %1 исчез из архива во время импорта</source>
        <translation>Patient %1 disappeared from the archive during the import</translation>
    </message>
    <message>
        <source>Архив исчерпал номера пациентов</source>
        <translation>The archive has run out of patient numbers</translation>
    </message>
    <message>
        <source>Ошибка преобразования: файл %1, строка ID %2, поле %3, значение &quot;%4&quot;</source>
        <translation>Conversion error: file %1, row ID %2, field %3, value &quot;%4&quot;</translation>
    </message>
    <message>
        <source>Архив исчерпал номера регистраций</source>
        <translation>The archive has run out of registration numbers</translation>
    </message>
    <message>
        <source>Архив исчерпал номера страниц истории</source>
        <translation>The archive has run out of history page numbers</translation>
    </message>
</context>
<context>
    <name>RecordingStore</name>
    <message>
        <source>Архив занят импортом; запись не сохранена, повторите позже</source>
        <translation>The archive is busy with an import; the recording was not saved, try again later</translation>
    </message>
    <message>
        <source>Архив не открыт; запись не сохранена</source>
        <translation>The archive is not open; the recording was not saved</translation>
    </message>
    <message>
        <source>Пациент %1 не найден в архиве; запись не сохранена</source>
        <translation>Patient %1 not found in the archive; the recording was not saved</translation>
    </message>
    <message>
        <source>Архив исчерпал номера регистраций; запись не сохранена</source>
        <translation>The archive has run out of registration numbers; the recording was not saved</translation>
    </message>
</context>
<context>
    <name>RegistrationText</name>
    <message>
        <source>Строка %1: &quot;%2&quot; не целое число</source>
        <translation>Line %1: &quot;%2&quot; is not a whole number</translation>
    </message>
    <message>
        <source>В файле нет ни одной строки регистрации</source>
        <translation>The file contains no registration line</translation>
    </message>
    <message>
        <source>Файл записан в старом формате; его волны нельзя прочитать без таблицы маски старого формата</source>
        <translation>The file is written in the old format; its waves cannot be read without the old format&apos;s mask table</translation>
    </message>
    <message>
        <source>Строка %1: поле %2 = &quot;%3&quot; не является датой (числом дней от 30.12.1899 в пределах лет 1800–9999)</source>
        <translation>Line %1: the field %2 = &quot;%3&quot; is not a date (a number of days from 30.12.1899 within the years 1800–9999)</translation>
    </message>
    <message>
        <source>Файл неполон: в нем нет строк волн %1. Вероятно, файл обрезан.</source>
        <translation>The file is incomplete: it lacks the wave lines %1. The file was probably cut short.</translation>
    </message>
</context>
</TS>
