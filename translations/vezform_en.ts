<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TVezForm</name>
    <message>
        <source>ВЕЗ анализ</source>
        <translation>VEZ analysis</translation>
    </message>
    <message>
        <source>Обьект</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>Вид анализа</source>
        <translation>Analysis view</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>3М</source>
        <translation>3M</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>У-Син</source>
        <translation>Wu Xing</translation>
    </message>
    <message>
        <source>Устойчивость</source>
        <translation>Stability</translation>
    </message>
    <message>
        <source>Уровень,%</source>
        <translation>Level,%</translation>
    </message>
    <message>
        <source>[Баланс]</source>
        <translation>[Balance]</translation>
    </message>
    <message>
        <source>Человек</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>стихия Огонь</source>
        <translation>Fire element</translation>
    </message>
    <message>
        <source>стихия Дерево</source>
        <translation>Wood element</translation>
    </message>
    <message>
        <source>стихия Вода</source>
        <translation>Water element</translation>
    </message>
    <message>
        <source>стихия Металл</source>
        <translation>Metal element</translation>
    </message>
    <message>
        <source>стихия Земля</source>
        <translation>Earth element</translation>
    </message>
    <message>
        <source>стихия Огонь-Министр</source>
        <translation>Minister Fire element</translation>
    </message>
    <message>
        <source>Тонкий кишечник</source>
        <translation>Small intestine</translation>
    </message>
    <message>
        <source>Сердце</source>
        <translation>Heart</translation>
    </message>
    <message>
        <source>Желчный пузырь</source>
        <translation>Gallbladder</translation>
    </message>
    <message>
        <source>Печень</source>
        <translation>Liver</translation>
    </message>
    <message>
        <source>Мочевой пузырь</source>
        <translation>Bladder</translation>
    </message>
    <message>
        <source>Почки</source>
        <translation>Kidneys</translation>
    </message>
    <message>
        <source>Толстый кишечник</source>
        <translation>Large intestine</translation>
    </message>
    <message>
        <source>Легкие</source>
        <translation>Lungs</translation>
    </message>
    <message>
        <source>Желудок</source>
        <translation>Stomach</translation>
    </message>
    <message>
        <source>Селезенка</source>
        <translation>Spleen</translation>
    </message>
    <message>
        <source>Три полости</source>
        <translation>Triple burner</translation>
    </message>
    <message>
        <source>Перикард</source>
        <translation>Pericardium</translation>
    </message>
    <message>
        <source>Пульсовая волна</source>
        <translation>Pulse wave</translation>
    </message>
    <message>
        <source>Матрица состояния</source>
        <translation>State matrix</translation>
    </message>
    <message>
        <source>Циркуляция Ци</source>
        <translation>Qi circulation</translation>
    </message>
    <message>
        <source>Искривление Ци</source>
        <translation>Qi curvature</translation>
    </message>
    <message>
        <source>Синдромы</source>
        <translation>Syndromes</translation>
    </message>
    <message>
        <source>Гексаграмма ISFEMO</source>
        <translation>Hexagram ISFEMO</translation>
    </message>
    <message>
        <source>Гексаграмма FIMESO</source>
        <translation>Hexagram FIMESO</translation>
    </message>
    <message>
        <source>Сигнатура 4/6</source>
        <translation>Signature 4/6</translation>
    </message>
    <message>
        <source>Сигнатура 2/8</source>
        <translation>Signature 2/8</translation>
    </message>
    <message>
        <source>Сигнатура 1/16</source>
        <translation>Signature 1/16</translation>
    </message>
    <message>
        <source>Баланс Инь Ян</source>
        <translation>Yin Yang balance</translation>
    </message>
    <message>
        <source>Стихии</source>
        <translation>Elements</translation>
    </message>
    <message>
        <source>Ян</source>
        <translation>Yang</translation>
    </message>
    <message>
        <source>Инь</source>
        <translation>Yin</translation>
    </message>
    <message>
        <source>Ветер</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Жар</source>
        <translation>Heat</translation>
    </message>
    <message>
        <source>Влажность</source>
        <translation>Dampness</translation>
    </message>
    <message>
        <source>Сухость</source>
        <translation>Dryness</translation>
    </message>
    <message>
        <source>Холод</source>
        <translation>Cold</translation>
    </message>
    <message>
        <source>Огонь</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Потоки/Ци</source>
        <translation>Flows/Qi</translation>
    </message>
    <message>
        <source>Баланс Ци</source>
        <translation>Qi balance</translation>
    </message>
    <message>
        <source>Баланс потоков</source>
        <translation>Flow balance</translation>
    </message>
    <message>
        <source>Дерево</source>
        <translation>Wood</translation>
    </message>
    <message>
        <source>Земля</source>
        <translation>Earth</translation>
    </message>
    <message>
        <source>Металл</source>
        <translation>Metal</translation>
    </message>
    <message>
        <source>Вода</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Огонь-министр</source>
        <translation>Minister Fire</translation>
    </message>
    <message>
        <source>Желчный пуз.</source>
        <translation>Gallbladder</translation>
    </message>
    <message>
        <source>Тонкий киш.</source>
        <translation>Small int.</translation>
    </message>
    <message>
        <source>Толстый киш.</source>
        <translation>Large int.</translation>
    </message>
    <message>
        <source>Моч. пуз.</source>
        <translation>Bladder</translation>
    </message>
    <message>
        <source>Селезёнка</source>
        <translation>Spleen</translation>
    </message>
    <message>
        <source>копия от</source>
        <translation>copy of</translation>
    </message>
    <message>
        <source>Идентификационный код</source>
        <translation>Identification code</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Синдром</source>
        <translation>Syndrome</translation>
    </message>
    <message>
        <source>Ци</source>
        <translation>Qi</translation>
    </message>
    <message>
        <source>Пустота</source>
        <translation>Emptiness</translation>
    </message>
    <message>
        <source>Полнота</source>
        <translation>Fullness</translation>
    </message>
    <message>
        <source>Жар (избыток Ци Огня)</source>
        <translation>Heat (excess of Fire Qi)</translation>
    </message>
    <message>
        <source>Холод (недостаток Ци Огня)</source>
        <translation>Cold (deficiency of Fire Qi)</translation>
    </message>
    <message>
        <source>Стабильность обьекта</source>
        <translation>Object stability</translation>
    </message>
    <message>
        <source>max избыток</source>
        <translation>max excess</translation>
    </message>
    <message>
        <source>max недостаток</source>
        <translation>max deficiency</translation>
    </message>
    <message>
        <source>dЦи</source>
        <translation>dQi</translation>
    </message>
</context>
</TS>
