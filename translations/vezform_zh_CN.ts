<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>TVezForm</name>
    <message>
        <source>ВЕЗ анализ</source>
        <translation>VEZ 分析</translation>
    </message>
    <message>
        <source>Обьект</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>Вид анализа</source>
        <translation>分析视图</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>3М</source>
        <translation>3M</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>У-Син</source>
        <translation>五行</translation>
    </message>
    <message>
        <source>Устойчивость</source>
        <translation>稳定性</translation>
    </message>
    <message>
        <source>Уровень,%</source>
        <translation>水平,%</translation>
    </message>
    <message>
        <source>[Баланс]</source>
        <translation>[平衡]</translation>
    </message>
    <message>
        <source>Человек</source>
        <translation>人体</translation>
    </message>
    <message>
        <source>стихия Огонь</source>
        <translation>火行</translation>
    </message>
    <message>
        <source>стихия Дерево</source>
        <translation>木行</translation>
    </message>
    <message>
        <source>стихия Вода</source>
        <translation>水行</translation>
    </message>
    <message>
        <source>стихия Металл</source>
        <translation>金行</translation>
    </message>
    <message>
        <source>стихия Земля</source>
        <translation>土行</translation>
    </message>
    <message>
        <source>стихия Огонь-Министр</source>
        <translation>相火行</translation>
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
        <source>Пульсовая волна</source>
        <translation>脉搏波</translation>
    </message>
    <message>
        <source>Матрица состояния</source>
        <translation>状态矩阵</translation>
    </message>
    <message>
        <source>Циркуляция Ци</source>
        <translation>气循环</translation>
    </message>
    <message>
        <source>Искривление Ци</source>
        <translation>气偏移</translation>
    </message>
    <message>
        <source>Синдромы</source>
        <translation>证候</translation>
    </message>
    <message>
        <source>Гексаграмма ISFEMO</source>
        <translation>卦象 ISFEMO</translation>
    </message>
    <message>
        <source>Гексаграмма FIMESO</source>
        <translation>卦象 FIMESO</translation>
    </message>
    <message>
        <source>Сигнатура 4/6</source>
        <translation>特征 4/6</translation>
    </message>
    <message>
        <source>Сигнатура 2/8</source>
        <translation>特征 2/8</translation>
    </message>
    <message>
        <source>Сигнатура 1/16</source>
        <translation>特征 1/16</translation>
    </message>
    <message>
        <source>Баланс Инь Ян</source>
        <translation>阴阳平衡</translation>
    </message>
    <message>
        <source>Стихии</source>
        <translation>元素</translation>
    </message>
    <message>
        <source>Ян</source>
        <translation>阳</translation>
    </message>
    <message>
        <source>Инь</source>
        <translation>阴</translation>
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
        <source>Толстый киш.</source>
        <translation>大肠</translation>
    </message>
    <message>
        <source>Моч. пуз.</source>
        <translation>膀胱</translation>
    </message>
    <message>
        <source>Селезёнка</source>
        <translation>脾</translation>
    </message>
    <message>
        <source>копия от</source>
        <translation>副本于</translation>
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
        <source>Синдром</source>
        <translation>证候</translation>
    </message>
    <message>
        <source>Ци</source>
        <translation>气</translation>
    </message>
    <message>
        <source>Пустота</source>
        <translation>虚</translation>
    </message>
    <message>
        <source>Полнота</source>
        <translation>实</translation>
    </message>
    <message>
        <source>Жар (избыток Ци Огня)</source>
        <translation>热（火气过盛）</translation>
    </message>
    <message>
        <source>Холод (недостаток Ци Огня)</source>
        <translation>寒（火气不足）</translation>
    </message>
    <message>
        <source>Стабильность обьекта</source>
        <translation>对象稳定性</translation>
    </message>
    <message>
        <source>max избыток</source>
        <translation>最大过盛</translation>
    </message>
    <message>
        <source>max недостаток</source>
        <translation>最大不足</translation>
    </message>
    <message>
        <source>dЦи</source>
        <translation>d气</translation>
    </message>
</context>
</TS>
