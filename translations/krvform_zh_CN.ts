<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>TKrvForm</name>
    <message>
        <source>КРВ анализ</source>
        <translation>KRV 分析</translation>
    </message>
    <message>
        <source>Крэвиан V2.3</source>
        <translation>Kravian V2.3</translation>
    </message>
    <message>
        <source>Заключение</source>
        <translation>结论</translation>
    </message>
    <message>
        <source>Результаты анализа:</source>
        <translation>分析结果：</translation>
    </message>
    <message>
        <source>Инь Ян</source>
        <translation>阴阳</translation>
    </message>
    <message>
        <source>Доши</source>
        <translation>道夏</translation>
    </message>
    <message>
        <source>Ци</source>
        <translation>气</translation>
    </message>
    <message>
        <source>Матрица</source>
        <translation>矩阵</translation>
    </message>
    <message>
        <source>Пульсовые волны</source>
        <translation>脉搏波</translation>
    </message>
    <message>
        <source>Кислотно-щелочной баланс</source>
        <translation>酸碱平衡</translation>
    </message>
    <message>
        <source>Напряженность, баланс.</source>
        <translation>紧张度，平衡。</translation>
    </message>
    <message>
        <source>Напряженность</source>
        <translation>紧张度</translation>
    </message>
    <message>
        <source>Баланс</source>
        <translation>平衡</translation>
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
        <source>Тепло</source>
        <translation>暑</translation>
    </message>
    <message>
        <source>Полнота</source>
        <translation>充盈</translation>
    </message>
    <message>
        <source>Питта</source>
        <translation>皮塔</translation>
    </message>
    <message>
        <source>Капха</source>
        <translation>卡法</translation>
    </message>
    <message>
        <source>Вата</source>
        <translation>瓦塔</translation>
    </message>
    <message>
        <source>Положительные значения соответствуют pH&lt;7.0</source>
        <translation>正值对应 pH&lt;7.0</translation>
    </message>
    <message>
        <source>Напряженность           Баланс</source>
        <translation>紧张度           平衡</translation>
    </message>
    <message>
        <source>Инь</source>
        <translation>阴</translation>
    </message>
    <message>
        <source>Ян</source>
        <translation>阳</translation>
    </message>
    <message>
        <source>Состояние Доши меридианов (Пространство)</source>
        <translation>经络道夏状态（空间）</translation>
    </message>
    <message>
        <source>Суммарные Доши </source>
        <translation>道夏总和 </translation>
    </message>
    <message>
        <source>для Инь и Ян меридианов</source>
        <translation>阴经与阳经</translation>
    </message>
    <message>
        <source>Циркуляция Ци</source>
        <translation>气的循环</translation>
    </message>
    <message>
        <source>Инь - Ян Ци</source>
        <translation>阴阳之气</translation>
    </message>
    <message>
        <source>Баланс меридианов</source>
        <translation>经络平衡</translation>
    </message>
    <message>
        <source>Тонкий кишечник</source>
        <translation>小肠</translation>
    </message>
    <message>
        <source>Сердце</source>
        <translation>心</translation>
    </message>
    <message>
        <source>Желчный пузырь</source>
        <translation>胆</translation>
    </message>
    <message>
        <source>Печень</source>
        <translation>肝</translation>
    </message>
    <message>
        <source>Мочевой пузырь</source>
        <translation>膀胱</translation>
    </message>
    <message>
        <source>Почки</source>
        <translation>肾</translation>
    </message>
    <message>
        <source>Толстый кишечник</source>
        <translation>大肠</translation>
    </message>
    <message>
        <source>Легкие</source>
        <translation>肺</translation>
    </message>
    <message>
        <source>Желудок</source>
        <translation>胃</translation>
    </message>
    <message>
        <source>Селезенка</source>
        <translation>脾</translation>
    </message>
    <message>
        <source>Три полости</source>
        <translation>三焦</translation>
    </message>
    <message>
        <source>Перикард</source>
        <translation>心包</translation>
    </message>
    <message>
        <source>копия от</source>
        <translation>副本，日期</translation>
    </message>
    <message>
        <source>Идентификационный код</source>
        <translation>识别码</translation>
    </message>
    <message>
        <source>№</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>pH межклеточный</source>
        <translation>细胞间 pH</translation>
    </message>
    <message>
        <source>pH внутриклеточный</source>
        <translation>细胞内 pH</translation>
    </message>
    <message>
        <source>Мембранный потенциал</source>
        <translation>膜电位</translation>
    </message>
    <message>
        <source>pH крови</source>
        <translation>血液 pH</translation>
    </message>
    <message>
        <source>Напряженность и баланс не хранятся в списке статистики</source>
        <translation>统计列表中不保存紧张度和平衡</translation>
    </message>
    <message>
        <source>Таблицы ячеек КРВ не загружены или неполны (для этой записи не задано ячеек: %1 из 72). Незаданные ячейки считаются нулями, поэтому таблица триграмм и всё, что из неё выводится (Ци, Доши, кислотно-щелочной баланс, матрица Ци), неверно. Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц (Ctrl+1, затем двойной щелчок по графику циркуляции Ци).</source>
        <translation>KRV 单元表未加载或不完整（此记录未设置的单元：%1/72）。未设置的单元按零计算，因此三卦表及由其推导的一切（气、道夏、酸碱平衡、气矩阵）都不正确。请将文件“DefaultChange.txt”放入文件夹 %2，或在表格编辑器中输入表格（Ctrl+1，然后双击气的循环图）。</translation>
    </message>
    <message>
        <source>Матрица Ци</source>
        <translation>气矩阵</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Файл таблицы КРВ есть, но не прочитан: %1. Вместо него расчёт берёт встроенные значения; исправьте или замените файл.</source>
        <translation>KRV 表文件存在但未能读取：%1。计算改用内置数值；请修复或替换该文件。</translation>
    </message>
    <message>
        <source>Расчёт КРВ дал бесконечные или неопределённые числа: значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Результаты отклонены и показаны нулями; исправьте таблицы.</source>
        <translation>KRV 计算得到无穷大或未定义的数值：KRV 表（“DefaultConst.txt”、“DefaultChange.txt”）中的数值过大，无法计算。结果已被拒绝并显示为零；请修正这些表。</translation>
    </message>
</context>
</TS>
