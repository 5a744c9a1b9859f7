<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>TKrvStatForm</name>
    <message>
        <source>Статистика КРВ</source>
        <translation>KRV 统计</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Список просмотра</source>
        <translation>查看列表</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Все записи</source>
        <translation>全部记录</translation>
    </message>
    <message>
        <source>Добавить в список все регистрации пациента</source>
        <translation>将患者的全部记录加入列表</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Добавить в список текущую регистрацию</source>
        <translation>将当前记录加入列表</translation>
    </message>
    <message>
        <source>ФИО</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Дата рождения</source>
        <translation>出生日期</translation>
    </message>
    <message>
        <source>Изменено</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>№</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Файл списка «%1» не читается как список статистики (%2) и не может быть переименован. Окно работает с пустым списком в памяти, который не будет записан в этот файл.</source>
        <translation>列表文件“%1”无法作为统计列表读取（%2），且无法重命名。窗口使用内存中的空列表，该列表不会写入此文件。</translation>
    </message>
    <message>
        <source>Файл списка «%1» не читается как список статистики (%2); он сохранён как «%3». Новый список не удалось записать: %4</source>
        <translation>列表文件“%1”无法作为统计列表读取（%2）；已保存为“%3”。无法写入新列表：%4</translation>
    </message>
    <message>
        <source>Файл списка «%1» не читается как список статистики (%2); он сохранён как «%3», создан пустой список.</source>
        <translation>列表文件“%1”无法作为统计列表读取（%2）；已保存为“%3”，并已创建空列表。</translation>
    </message>
    <message>
        <source>Файл списка «%1» не удалось создать: %2</source>
        <translation>无法创建列表文件“%1”：%2</translation>
    </message>
    <message>
        <source>другой формат</source>
        <translation>格式不同</translation>
    </message>
    <message>
        <source>Список «%1» не записан: %2</source>
        <translation>列表“%1”未写入：%2</translation>
    </message>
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
        <source>Потоки/Ци</source>
        <translation>流/气</translation>
    </message>
    <message>
        <source>Баланс Ци</source>
        <translation>气平衡</translation>
    </message>
    <message>
        <source>Баланс потоков</source>
        <translation>流平衡</translation>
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
    <message>
        <source>Toп 10</source>
        <translation>前 10</translation>
    </message>
    <message>
        <source>Топ 10 ABS</source>
        <translation>前 10 ABS</translation>
    </message>
    <message>
        <source>Топ 10 S6</source>
        <translation>前 10 S6</translation>
    </message>
    <message>
        <source>КРВ статистика</source>
        <translation>KRV 统计</translation>
    </message>
    <message>
        <source>Не рассчитано записей: %1. Таблица ячеек КРВ для их типа и пола не задана или неполна. Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц окна КРВ.</source>
        <translation>未计算的记录：%1。其类型和性别的 KRV 单元表未设置或不完整。请将文件“DefaultChange.txt”放入文件夹 %2，或在 KRV 窗口的表格编辑器中输入表格。</translation>
    </message>
    <message>
        <source>Не рассчитано записей: %1. Расчёт КРВ дал бесконечные или неопределённые числа: значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Результаты отклонены; исправьте таблицы.</source>
        <translation>未计算的记录：%1。KRV 计算得到无穷大或未定义的数值：KRV 表（“DefaultConst.txt”、“DefaultChange.txt”）中的数值过大，无法计算。结果已被拒绝；请修正这些表。</translation>
    </message>
</context>
</TS>
