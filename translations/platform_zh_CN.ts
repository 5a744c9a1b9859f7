<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>Dataset</name>
    <message>
        <source>повреждён: у строк нет столбца одного из полей</source>
        <translation>已损坏：数据行缺少某个字段的列</translation>
    </message>
    <message>
        <source>не записывается: файл или его папка только для чтения или принадлежат другому пользователю</source>
        <translation>无法写入：文件或其文件夹为只读，或属于其他用户</translation>
    </message>
    <message>
        <source>не записывается: в его папке ничего нельзя создать (папка только для чтения или диск заполнен)</source>
        <translation>无法写入：无法在其文件夹中创建任何文件（文件夹为只读或磁盘已满）</translation>
    </message>
    <message>
        <source>не записывается: диск заполнен</source>
        <translation>无法写入：磁盘已满</translation>
    </message>
    <message>
        <source>не записывается: ошибка диска</source>
        <translation>无法写入：磁盘错误</translation>
    </message>
    <message>
        <source>изменён другой программой после открытия; ничего не сохранено (откройте архив заново)</source>
        <translation>打开后已被其他程序修改；未保存任何内容（请重新打开档案）</translation>
    </message>
    <message>
        <source>Значение вне диапазона целого поля &apos;%1&apos;</source>
        <translation>值超出整数字段“%1”的范围</translation>
    </message>
    <message>
        <source>Поле &apos;%1&apos; не принимает число</source>
        <translation>字段“%1”不接受数字</translation>
    </message>
    <message>
        <source>Нет такого поля</source>
        <translation>没有该字段</translation>
    </message>
    <message>
        <source>%1: набор данных не в режиме правки или вставки</source>
        <translation>%1：数据集不处于编辑或插入状态</translation>
    </message>
    <message>
        <source>%1: строки %2 сохранённого порядка нет</source>
        <translation>%1：保存的顺序中的第 %2 行不存在</translation>
    </message>
    <message>
        <source>%1: набор данных не открыт</source>
        <translation>%1：数据集未打开</translation>
    </message>
    <message>
        <source>%1: ключевых полей %2, а значений %3</source>
        <translation>%1：有 %2 个关键字段，但有 %3 个值</translation>
    </message>
    <message>
        <source>%1: поле &apos;%2&apos; не найдено</source>
        <translation>%1：未找到字段“%2”</translation>
    </message>
    <message>
        <source>%1: правка отклонена</source>
        <translation>%1：编辑被拒绝</translation>
    </message>
    <message>
        <source>%1: сохранение записи отклонено</source>
        <translation>%1：记录保存被拒绝</translation>
    </message>
    <message>
        <source>%1: поле &apos;%2&apos; должно иметь значение</source>
        <translation>%1：字段“%2”必须有值</translation>
    </message>
    <message>
        <source>%1: нет записи для удаления</source>
        <translation>%1：没有可删除的记录</translation>
    </message>
    <message>
        <source>%1: удаление отклонено</source>
        <translation>%1：删除被拒绝</translation>
    </message>
    <message>
        <source>номер строки %1 вне допустимого диапазона</source>
        <translation>行号 %1 超出范围</translation>
    </message>
    <message>
        <source>строка %1: в поле %2 значение %3, а не 32-битное целое</source>
        <translation>第 %1 行：字段 %2 的值为 %3，不是 32 位整数</translation>
    </message>
    <message>
        <source>повреждена строка %1</source>
        <translation>第 %1 行已损坏</translation>
    </message>
    <message>
        <source>не файл набора данных этой программы</source>
        <translation>不是本程序的数据集文件</translation>
    </message>
    <message>
        <source>повреждены описания полей</source>
        <translation>字段定义已损坏</translation>
    </message>
    <message>
        <source>файл короче (%1 байт), чем сказано в его заголовке (%2 байт): он повреждён, вероятно обрезан; не открыт</source>
        <translation>文件（%1 字节）比其文件头所述（%2 字节）短：文件已损坏，可能被截断；未打开</translation>
    </message>
    <message>
        <source>файл не удаётся заменить</source>
        <translation>无法替换文件</translation>
    </message>
    <message>
        <source>%1: нет имени файла</source>
        <translation>%1：没有文件名</translation>
    </message>
    <message>
        <source>не загружен этим набором данных; не перезаписан</source>
        <translation>未被此数据集加载；未覆盖</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>заблокирован другой программой; ничего не сохранено, повторите, когда она закончит</source>
        <translation>被其他程序锁定；未保存任何内容，请在其完成后重试</translation>
    </message>
    <message>
        <source>%1: индекс &apos;%2&apos; не найден</source>
        <translation>%1：未找到索引“%2”</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>заблокирован другой программой; повторите, когда она закончит</source>
        <translation>被其他程序锁定；请在其完成后重试</translation>
    </message>
    <message>
        <source>не файл набора данных</source>
        <translation>不是数据集文件</translation>
    </message>
    <message>
        <source>прерванное сохранение оставило журнал, который нельзя откатить там, где лежит файл (только чтение); откройте его там, где его можно записать</source>
        <translation>中断的保存留下了无法在文件所在位置（只读）回滚的日志；请在可写的位置打开它</translation>
    </message>
    <message>
        <source>не записывается</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>диск заполнен</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>не читается</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>ошибка базы данных</source>
        <translation>数据库错误</translation>
    </message>
    <message>
        <source>%1: повреждён: данные в нём испорчены (сообщение SQLite: %2)</source>
        <translation>%1：已损坏：其中的数据已被破坏（SQLite 消息：%2）</translation>
    </message>
    <message>
        <source>%1 (сообщение SQLite: %2)</source>
        <translation>%1（SQLite 消息：%2）</translation>
    </message>
    <message>
        <source>повреждён: данные в нём испорчены</source>
        <translation>已损坏：其中的数据已被破坏</translation>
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
    <name>DateBox</name>
    <message>
        <source>гггг</source>
        <translation>年</translation>
    </message>
    <message>
        <source>мм</source>
        <translation>月</translation>
    </message>
    <message>
        <source>дд</source>
        <translation>日</translation>
    </message>
    <message>
        <source>«%1» — такой даты нет</source>
        <translation>“%1”：没有这个日期</translation>
    </message>
    <message>
        <source>%1 — дата рождения не может быть позже сегодняшнего дня</source>
        <translation>%1：出生日期不能晚于今天</translation>
    </message>
    <message>
        <source>%1 — дата вне допустимого диапазона: от %2 до %3</source>
        <translation>%1：日期超出允许范围（%2 至 %3）</translation>
    </message>
    <message>
        <source>%1. Оставлена прежняя дата %2.</source>
        <translation>%1。保留原日期 %2。</translation>
    </message>
    <message>
        <source>%1. Дата не задана.</source>
        <translation>%1。未设置日期。</translation>
    </message>
</context>
<context>
    <name>FormStorage</name>
    <message>
        <source>настройки не удаётся подготовить к записи</source>
        <translation>无法准备写入设置</translation>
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
    <message>
        <source>файл подменён во время записи; не заменён</source>
        <translation>文件在写入期间被替换；未覆盖</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>%1: файл больше %2 байт, больше любого файла своего рода; не прочитан</source>
        <translation>%1：文件大于 %2 字节，超过任何同类文件；未读取</translation>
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
<context>
    <name>TextFile</name>
    <message>
        <source>Файл %1 записан в UTF-8, но %2 байт в нем не являются UTF-8: эти символы показаны знаком �. Проверьте прочитанные из него тексты.</source>
        <translation>文件 %1 为 UTF-8 编码，但其中 %2 个字节不是 UTF-8：这些字符显示为 �。请检查从中读取的文本。</translation>
    </message>
</context>
</TS>
