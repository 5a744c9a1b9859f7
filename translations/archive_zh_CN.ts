<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>ArchiveData</name>
    <message>
        <source>Архив в папке %1 открыт другой программой; изменения в нём не сохраняются</source>
        <translation>文件夹 %1 中的档案已被另一个程序打开；对它的更改不会保存</translation>
    </message>
    <message>
        <source>Файл архива повреждён: %1. Изменения архива не сохраняются, чтобы не умножить повреждение; восстановите файл из резервной копии</source>
        <translation>档案文件已损坏：%1。为避免损坏扩大，对档案的更改不会保存；请从备份恢复该文件</translation>
    </message>
    <message>
        <source>Файл архива %1 не найден; он создан заново, пустым</source>
        <translation>未找到档案文件 %1；已重新创建一个空文件</translation>
    </message>
    <message>
        <source>%1: поля не те, что у архива</source>
        <translation>%1：字段与档案的字段不一致</translation>
    </message>
    <message>
        <source>нет прав на запись в папку или на файл блокировки %1</source>
        <translation>无权写入该文件夹或打开锁文件 %1</translation>
    </message>
    <message>
        <source>папка находится на носителе только для чтения</source>
        <translation>该文件夹位于只读介质上</translation>
    </message>
    <message>
        <source>на месте файла блокировки %1 находится не обычный файл</source>
        <translation>锁文件 %1 不是普通文件</translation>
    </message>
    <message>
        <source>файл блокировки %1 не создаётся (%2)</source>
        <translation>无法创建锁文件 %1（%2）</translation>
    </message>
    <message>
        <source>Архив в папке %1 открыт только для чтения: %2; изменения в нём не сохраняются</source>
        <translation>文件夹 %1 中的档案以只读方式打开：%2；对其所作的更改不会保存</translation>
    </message>
    <message>
        <source>Папка архива %1 не найдена</source>
        <translation>未找到档案文件夹 %1</translation>
    </message>
    <message>
        <source>Архив в папке %1 не создан: %2</source>
        <translation>未能在文件夹 %1 中创建档案：%2</translation>
    </message>
    <message>
        <source>нет прав на запись в %1</source>
        <translation>没有写入 %1 的权限</translation>
    </message>
</context>
<context>
    <name>OlderArchiveImport</name>
    <message>
        <source>DB file not found: </source>
        <translation>未找到数据库文件：</translation>
    </message>
    <message>
        <source>Архив не открыт</source>
        <translation>档案未打开</translation>
    </message>
    <message>
        <source>Файл старого архива не читается: %1</source>
        <translation>无法读取旧档案文件：%1</translation>
    </message>
    <message>
        <source>В файле %1 нет поля %2</source>
        <translation>文件 %1 中没有字段 %2</translation>
    </message>
    <message>
        <source>Пациент %1 исчез из архива во время импорта</source>
        <translation>导入期间患者 %1 已从档案中消失</translation>
    </message>
    <message>
        <source>Архив исчерпал номера пациентов</source>
        <translation>档案的患者编号已用尽</translation>
    </message>
    <message>
        <source>Ошибка преобразования: файл %1, строка ID %2, поле %3, значение &quot;%4&quot;</source>
        <translation>转换错误：文件 %1，行 ID %2，字段 %3，值 &quot;%4&quot;</translation>
    </message>
    <message>
        <source>Архив исчерпал номера регистраций</source>
        <translation>档案的记录编号已用尽</translation>
    </message>
    <message>
        <source>Архив исчерпал номера страниц истории</source>
        <translation>档案的病史页编号已用尽</translation>
    </message>
</context>
<context>
    <name>RecordingStore</name>
    <message>
        <source>Архив занят импортом; запись не сохранена, повторите позже</source>
        <translation>档案正在导入中；记录未保存，请稍后重试</translation>
    </message>
    <message>
        <source>Архив не открыт; запись не сохранена</source>
        <translation>档案未打开；记录未保存</translation>
    </message>
    <message>
        <source>Пациент %1 не найден в архиве; запись не сохранена</source>
        <translation>档案中未找到患者 %1；记录未保存</translation>
    </message>
    <message>
        <source>Архив исчерпал номера регистраций; запись не сохранена</source>
        <translation>档案的登记编号已用尽；记录未保存</translation>
    </message>
</context>
<context>
    <name>RegistrationText</name>
    <message>
        <source>Строка %1: &quot;%2&quot; не целое число</source>
        <translation>第 %1 行：&quot;%2&quot; 不是整数</translation>
    </message>
    <message>
        <source>В файле нет ни одной строки регистрации</source>
        <translation>文件中没有任何登记行</translation>
    </message>
    <message>
        <source>Файл записан в старом формате; его волны нельзя прочитать без таблицы маски старого формата</source>
        <translation>该文件为旧格式；没有旧格式的掩码表就无法读取其中的波形</translation>
    </message>
    <message>
        <source>Строка %1: поле %2 = &quot;%3&quot; не является датой (числом дней от 30.12.1899 в пределах лет 1800–9999)</source>
        <translation>第 %1 行：字段 %2 = &quot;%3&quot; 不是日期（自 1899-12-30 起的天数，年份在 1800–9999 之间）</translation>
    </message>
    <message>
        <source>Файл неполон: в нем нет строк волн %1. Вероятно, файл обрезан.</source>
        <translation>文件不完整：缺少波形行 %1。文件可能被截断。</translation>
    </message>
</context>
</TS>
