<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>Dataset</name>
    <message>
        <source>повреждён: у строк нет столбца одного из полей (%1)</source>
        <translation>已损坏：数据行缺少某个字段的列（%1）</translation>
    </message>
    <message>
        <source>не записывается: файл или его папка только для чтения или принадлежат другому пользователю (%1)</source>
        <translation>无法写入：文件或其文件夹为只读，或属于其他用户（%1）</translation>
    </message>
    <message>
        <source>не записывается: в его папке ничего нельзя создать (папка только для чтения или диск заполнен) (%1)</source>
        <translation>无法写入：无法在其文件夹中创建任何文件（文件夹为只读或磁盘已满）（%1）</translation>
    </message>
    <message>
        <source>не записывается: диск заполнен (%1)</source>
        <translation>无法写入：磁盘已满（%1）</translation>
    </message>
    <message>
        <source>не записывается: ошибка диска (%1)</source>
        <translation>无法写入：磁盘错误（%1）</translation>
    </message>
    <message>
        <source>изменён другой программой после открытия; ничего не сохранено (откройте архив заново)</source>
        <translation>打开后已被其他程序修改；未保存任何内容（请重新打开档案）</translation>
    </message>
</context>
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
    <name>RegularFile</name>
    <message>
        <source>ссылка на несуществующий файл; на её месте ничего не создано</source>
        <translation>指向不存在文件的链接；未在其位置创建任何文件</translation>
    </message>
    <message>
        <source>не файл (папка, канал или устройство); не открыт</source>
        <translation>不是文件（文件夹、管道或设备）；未打开</translation>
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
