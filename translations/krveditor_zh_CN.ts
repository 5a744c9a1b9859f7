<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>TKrvForm</name>
    <message>
        <source>Text error</source>
        <translation>文本错误</translation>
    </message>
    <message>
        <source>Modify TabChange </source>
        <translation>TabChange 已修改 </translation>
    </message>
    <message>
        <source>Modify Const</source>
        <translation>Const 已修改</translation>
    </message>
    <message>
        <source>TabChange ERROR!</source>
        <translation>TabChange 错误！</translation>
    </message>
    <message>
        <source>ConstBase ERROR!</source>
        <translation>ConstBase 错误！</translation>
    </message>
    <message>
        <source>File TabChange ERROR!</source>
        <translation>TabChange 文件错误！</translation>
    </message>
    <message>
        <source>File ConstBase ERROR!</source>
        <translation>ConstBase 文件错误！</translation>
    </message>
    <message>
        <source>Не удалось записать файл
%1</source>
        <translation>无法写入文件
%1</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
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
        <translation>性别</translation>
    </message>
    <message>
        <source>Man</source>
        <translation>男</translation>
    </message>
    <message>
        <source>Woman</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>只读</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>保存到文件</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>计算</translation>
    </message>
</context>
</TS>
