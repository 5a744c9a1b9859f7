<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>HerbEditorPages</name>
    <message>
        <source>Матрица</source>
        <translation>矩阵</translation>
    </message>
    <message>
        <source>Лента</source>
        <translation>曲线带</translation>
    </message>
    <message>
        <source>Ресурс</source>
        <translation>药材</translation>
    </message>
    <message>
        <source>Диагноз</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>+Диагноз</source>
        <translation>+诊断</translation>
    </message>
    <message>
        <source>Инверсия</source>
        <translation>反转</translation>
    </message>
    <message>
        <source>Совместить с диагнозом</source>
        <translation>与诊断对齐</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>HerbEditors</name>
    <message>
        <source>Ветер</source>
        <translation>风</translation>
    </message>
    <message>
        <source>Жар</source>
        <translation>热</translation>
    </message>
    <message>
        <source>Влажность</source>
        <translation>湿</translation>
    </message>
    <message>
        <source>Сухость</source>
        <translation>燥</translation>
    </message>
    <message>
        <source>Холод</source>
        <translation>寒</translation>
    </message>
    <message>
        <source>Огонь</source>
        <translation>火</translation>
    </message>
    <message>
        <source>Дерево</source>
        <translation>木</translation>
    </message>
    <message>
        <source>Земля</source>
        <translation>土</translation>
    </message>
    <message>
        <source>Металл</source>
        <translation>金</translation>
    </message>
    <message>
        <source>Вода</source>
        <translation>水</translation>
    </message>
    <message>
        <source>Огонь-министр</source>
        <translation>相火</translation>
    </message>
    <message>
        <source>Желчный пуз.</source>
        <translation>胆</translation>
    </message>
    <message>
        <source>Тонкий киш.</source>
        <translation>小肠</translation>
    </message>
    <message>
        <source>Желудок</source>
        <translation>胃</translation>
    </message>
    <message>
        <source>Толстый киш.</source>
        <translation>大肠</translation>
    </message>
    <message>
        <source>Моч. пуз.</source>
        <translation>膀胱</translation>
    </message>
    <message>
        <source>Три полости</source>
        <translation>三焦</translation>
    </message>
    <message>
        <source>Печень</source>
        <translation>肝</translation>
    </message>
    <message>
        <source>Сердце</source>
        <translation>心</translation>
    </message>
    <message>
        <source>Селезёнка</source>
        <translation>脾</translation>
    </message>
    <message>
        <source>Легкие</source>
        <translation>肺</translation>
    </message>
    <message>
        <source>Почки</source>
        <translation>肾</translation>
    </message>
    <message>
        <source>Перикард</source>
        <translation>心包</translation>
    </message>
</context>
<context>
    <name>HerbExchange</name>
    <message>
        <source>В файле %1 не найдено ни одного ресурса. База не изменена.</source>
        <translation>文件 %1 中未找到任何药材。药材库未更改。</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2.</source>
        <translation>无法写入文件 %1：%2。</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>文件 %1 已存在。是否替换？</translation>
    </message>
    <message>
        <source>Файл %1 открыт в другом окне рецепта.</source>
        <translation>文件 %1 已在另一个处方窗口中打开。</translation>
    </message>
    <message>
        <source>Файл %1 не является базой ресурсов.</source>
        <translation>文件 %1 不是药材库。</translation>
    </message>
    <message>
        <source>База ресурсов не открыта.</source>
        <translation>未打开药材库。</translation>
    </message>
    <message>
        <source>Не удается прочитать файл ресурсов: %1.</source>
        <translation>无法读取药材文件：%1。</translation>
    </message>
    <message>
        <source>Файл %1 не является файлом ресурсов: строка %2 не описывает ресурс. База не изменена.</source>
        <translation>文件 %1 不是药材文件：第 %2 行不是药材。药材库未更改。</translation>
    </message>
    <message>
        <source>В файле %1 больше %2 ресурсов, больше, чем в любой базе ресурсов. База не изменена.</source>
        <translation>文件 %1 含有超过 %2 种药材，多于任何药材库。药材库未更改。</translation>
    </message>
</context>
<context>
    <name>HerbExchangeMenu</name>
    <message>
        <source>Текст (*.txt)</source>
        <translation>文本 (*.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>База ресурсов (*.cds)</source>
        <translation>药材库 (*.cds)</translation>
    </message>
    <message>
        <source>Загрузить файл ресурсов</source>
        <translation>加载药材库文件</translation>
    </message>
    <message>
        <source>Экспорт в файл</source>
        <translation>导出到文件</translation>
    </message>
    <message>
        <source>Импорт из файла</source>
        <translation>从文件导入</translation>
    </message>
    <message>
        <source>Добавить из файла</source>
        <translation>从文件添加</translation>
    </message>
</context>
</TS>
