<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>HerbDataSet</name>
    <message>
        <source>Файл %1 не является базой ресурсов.</source>
        <translation>文件 %1 不是药材库。</translation>
    </message>
    <message>
        <source>База ресурсов %1 открыта в другом окне рецепта. Здесь ее можно просматривать и ранжировать; изменения не сохраняются.</source>
        <translation>药材库 %1 已在另一个处方窗口中打开。此处可以查看和排序，但更改不会保存。</translation>
    </message>
    <message>
        <source>Не удается записать файл %1: %2.</source>
        <translation>无法写入文件 %1：%2。</translation>
    </message>
</context>
<context>
    <name>TReceptForm</name>
    <message>
        <source>Корреляция к диагнозу</source>
        <translation>与诊断的相关性</translation>
    </message>
    <message>
        <source>Сила действия рецепта</source>
        <translation>处方作用强度</translation>
    </message>
    <message>
        <source>Остаточные деформации</source>
        <translation>残余变形</translation>
    </message>
    <message>
        <source>Противопоказания D-</source>
        <translation>禁忌 D-</translation>
    </message>
    <message>
        <source>Показания D+</source>
        <translation>适应 D+</translation>
    </message>
    <message>
        <source>Эффективность</source>
        <translation>有效性</translation>
    </message>
    <message>
        <source>Навеска (в долях)</source>
        <translation>剂量（比例）</translation>
    </message>
    <message>
        <source>Краткое</source>
        <translation>简称</translation>
    </message>
    <message>
        <source>полное название ресурса</source>
        <translation>药材全称</translation>
    </message>
    <message>
        <source>Используют:</source>
        <translation>使用部位：</translation>
    </message>
    <message>
        <source>Вкус:</source>
        <translation>味：</translation>
    </message>
    <message>
        <source>Характер:</source>
        <translation>性：</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>档案</translation>
    </message>
    <message>
        <source>Ресурсы</source>
        <translation>药材</translation>
    </message>
    <message>
        <source>Корреляция</source>
        <translation>相关性</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Ресурсы из :</source>
        <translation>药材来自：</translation>
    </message>
    <message>
        <source>Серая зона</source>
        <translation>灰区</translation>
    </message>
    <message>
        <source>Список ресурсов</source>
        <translation>药材列表</translation>
    </message>
    <message>
        <source>Диагноз</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>Ресурс</source>
        <translation>药材</translation>
    </message>
    <message>
        <source>Остаточный диагноз</source>
        <translation>残余诊断</translation>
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
        <source>Диагноз из записи:</source>
        <translation>记录的诊断：</translation>
    </message>
    <message>
        <source>Ресурс рецепта:</source>
        <translation>处方药材：</translation>
    </message>
    <message>
        <source>Ост.деформ.%</source>
        <translation>残余变形%</translation>
    </message>
    <message>
        <source>Корреляция.%</source>
        <translation>相关性%</translation>
    </message>
    <message>
        <source>Навеска,%</source>
        <translation>剂量%</translation>
    </message>
    <message>
        <source>Показания +.%</source>
        <translation>适应 +%</translation>
    </message>
    <message>
        <source>Показания -,%</source>
        <translation>适应 -%</translation>
    </message>
    <message>
        <source>Примечание:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>Применяют:</source>
        <translation>使用：</translation>
    </message>
    <message>
        <source>Подбор ресурсов по данным КРВ</source>
        <translation>基于 KRV 数据的药材选择</translation>
    </message>
    <message>
        <source>Расчет корреляции ресурсов</source>
        <translation>药材相关性计算</translation>
    </message>
    <message>
        <source>Рецепт:</source>
        <translation>处方：</translation>
    </message>
    <message>
        <source>Сеанс:</source>
        <translation>会话：</translation>
    </message>
    <message>
        <source>Расчет КРВ не завершен за отведенное время.</source>
        <translation>KRV 计算未在规定时间内完成。</translation>
    </message>
    <message>
        <source>Расчет невозможен: таблица ячеек КРВ для типа и пола этой записи не задана или неполна (не задано %1 из 72 ячеек). Поместите файл «DefaultChange.txt» в папку %2 или введите таблицы в редакторе таблиц окна КРВ.</source>
        <translation>无法计算：此记录类型和性别的 KRV 单元表缺失或不完整（72 个单元中有 %1 个未设置）。请将文件“DefaultChange.txt”放入文件夹 %2，或在 KRV 窗口的表编辑器中输入表格。</translation>
    </message>
    <message>
        <source>Изменения базы ресурсов не сохранены. Закрыть окно без сохранения?</source>
        <translation>药材库的更改尚未保存。不保存就关闭窗口吗？</translation>
    </message>
    <message>
        <source>Удалить запись?</source>
        <translation>删除该记录？</translation>
    </message>
    <message>
        <source>Фамилия Имя Отчество</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Дата рожд.</source>
        <translation>出生日期</translation>
    </message>
    <message>
        <source>Сеанс</source>
        <translation>会话</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Тип записи</source>
        <translation>记录类型</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>Полное название</source>
        <translation>全称</translation>
    </message>
    <message>
        <source>Навеска</source>
        <translation>用量</translation>
    </message>
    <message>
        <source>Сила</source>
        <translation>作用强度</translation>
    </message>
    <message>
        <source>Сила (копия)</source>
        <translation>作用强度（副本）</translation>
    </message>
    <message>
        <source>Ост. деформации</source>
        <translation>残余变形</translation>
    </message>
    <message>
        <source>Расчет невозможен: расчёт КРВ дал бесконечные или неопределённые числа, значения таблиц КРВ («DefaultConst.txt», «DefaultChange.txt») слишком велики для расчёта. Ресурсы не подобраны; исправьте таблицы.</source>
        <translation>无法计算：KRV 计算得到无穷大或未定义的数值，KRV 表（“DefaultConst.txt”、“DefaultChange.txt”）中的数值过大，无法计算。未对药材进行排序；请修正这些表。</translation>
    </message>
</context>
</TS>
