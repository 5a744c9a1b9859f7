<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TKrvForm</name>
    <message>
        <source>Text error</source>
        <translation>Text error</translation>
    </message>
    <message>
        <source>Modify TabChange </source>
        <translation>Modify TabChange </translation>
    </message>
    <message>
        <source>Modify Const</source>
        <translation>Modify Const</translation>
    </message>
    <message>
        <source>TabChange ERROR!</source>
        <translation>TabChange ERROR!</translation>
    </message>
    <message>
        <source>ConstBase ERROR!</source>
        <translation>ConstBase ERROR!</translation>
    </message>
    <message>
        <source>File TabChange ERROR!</source>
        <translation>File TabChange ERROR!</translation>
    </message>
    <message>
        <source>File ConstBase ERROR!</source>
        <translation>File ConstBase ERROR!</translation>
    </message>
    <message>
        <source>Не удалось записать файл
%1</source>
        <translation>Could not write the file
%1</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Ce-My</source>
        <translation>Ce-My</translation>
    </message>
    <message>
        <source>Trigramm</source>
        <translation>Trigramm</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Man</source>
        <translation>Man</translation>
    </message>
    <message>
        <source>Woman</source>
        <translation>Woman</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Read Only</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Solve</translation>
    </message>
</context>
</TS>
