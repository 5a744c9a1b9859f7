<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>DatasetNavigator</name>
    <message>
        <source>Удалить запись?</source>
        <translation>删除记录？</translation>
    </message>
    <message>
        <source>Первая запись</source>
        <translation>第一条记录</translation>
    </message>
    <message>
        <source>Предыдущая запись</source>
        <translation>上一条记录</translation>
    </message>
    <message>
        <source>Следующая запись</source>
        <translation>下一条记录</translation>
    </message>
    <message>
        <source>Последняя запись</source>
        <translation>最后一条记录</translation>
    </message>
    <message>
        <source>Вставить запись</source>
        <translation>插入记录</translation>
    </message>
    <message>
        <source>Удалить запись</source>
        <translation>删除记录</translation>
    </message>
    <message>
        <source>Изменить запись</source>
        <translation>编辑记录</translation>
    </message>
    <message>
        <source>Сохранить изменения</source>
        <translation>保存更改</translation>
    </message>
    <message>
        <source>Отменить изменения</source>
        <translation>取消更改</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>无法写入文件 %1：%2</translation>
    </message>
    <message>
        <source>Экспорт отменён.</source>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <source>Не удалось начать печать.</source>
        <translation>无法开始打印。</translation>
    </message>
    <message>
        <source>Не удалось начать новую страницу.</source>
        <translation>无法开始新的一页。</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1: %2</source>
        <translation>无法创建文件 %1：%2</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1</source>
        <translation>无法创建文件 %1</translation>
    </message>
    <message>
        <source>Почтовая программа не найдена (нужна программа xdg-email). Отчёт сохранён в файл:
%1</source>
        <translation>未找到邮件程序（需要 xdg-email）。报告已保存到文件：
%1</translation>
    </message>
    <message>
        <source>Не удалось запустить почтовую программу. Отчёт сохранён в файл:
%1</source>
        <translation>无法启动邮件程序。报告已保存到文件：
%1</translation>
    </message>
    <message>
        <source>Отчёт передан почтовой программе: %1</source>
        <translation>报告已交给邮件程序：%1</translation>
    </message>
    <message>
        <source>Лист %1</source>
        <translation>工作表 %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>无法写入文件 %1</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>保存报告</translation>
    </message>
    <message>
        <source>Экспорт отчёта…</source>
        <translation>正在导出报告…</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>报告</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF 文档 (*.pdf)</translation>
    </message>
    <message>
        <source>Страница HTML (*.html)</source>
        <translation>HTML 网页 (*.html)</translation>
    </message>
    <message>
        <source>Книга Excel (*.xlsx)</source>
        <translation>Excel 工作簿 (*.xlsx)</translation>
    </message>
    <message>
        <source>Документ RTF (*.rtf)</source>
        <translation>RTF 文档 (*.rtf)</translation>
    </message>
    <message>
        <source>Почта</source>
        <translation>邮件</translation>
    </message>
    <message>
        <source>Подготовка письма…</source>
        <translation>正在准备邮件…</translation>
    </message>
</context>
</TS>
