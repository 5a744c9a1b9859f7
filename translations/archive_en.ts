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
        <translation>The file is written in the old format; its waves cannot be read without the old format's mask table</translation>
    </message>
</context>
</TS>
