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
<context>
    <name>VezHexagram</name>
    <message>
        <source>Кунь</source>
        <comment>2</comment>
        <translation>Kun</translation>
    </message>
    <message>
        <source>Фу</source>
        <comment>24</comment>
        <translation>Fu</translation>
    </message>
    <message>
        <source>Ши</source>
        <comment>7</comment>
        <translation>Shi</translation>
    </message>
    <message>
        <source>Линь</source>
        <comment>19</comment>
        <translation>Lin</translation>
    </message>
    <message>
        <source>Цянь</source>
        <comment>15</comment>
        <translation>Qian</translation>
    </message>
    <message>
        <source>Мин и</source>
        <comment>36</comment>
        <translation>Ming Yi</translation>
    </message>
    <message>
        <source>Шен</source>
        <comment>46</comment>
        <translation>Sheng</translation>
    </message>
    <message>
        <source>Тай</source>
        <comment>11</comment>
        <translation>Tai</translation>
    </message>
    <message>
        <source>Юй</source>
        <comment>16</comment>
        <translation>Yu</translation>
    </message>
    <message>
        <source>Чжень</source>
        <comment>51</comment>
        <translation>Zhen</translation>
    </message>
    <message>
        <source>Цзе</source>
        <comment>40</comment>
        <translation>Jie</translation>
    </message>
    <message>
        <source>Гуй мэй</source>
        <comment>54</comment>
        <translation>Gui Mei</translation>
    </message>
    <message>
        <source>Сяо го</source>
        <comment>62</comment>
        <translation>Xiao Guo</translation>
    </message>
    <message>
        <source>Фэн</source>
        <comment>55</comment>
        <translation>Feng</translation>
    </message>
    <message>
        <source>Хен</source>
        <comment>32</comment>
        <translation>Heng</translation>
    </message>
    <message>
        <source>Да чжуань</source>
        <comment>34</comment>
        <translation>Da Zhuang</translation>
    </message>
    <message>
        <source>Би</source>
        <comment>8</comment>
        <translation>Bi</translation>
    </message>
    <message>
        <source>Чжунь</source>
        <comment>3</comment>
        <translation>Zhun</translation>
    </message>
    <message>
        <source>Кань</source>
        <comment>29</comment>
        <translation>Kan</translation>
    </message>
    <message>
        <source>Цзе</source>
        <comment>60</comment>
        <translation>Jie</translation>
    </message>
    <message>
        <source>Цзянь</source>
        <comment>39</comment>
        <translation>Jian</translation>
    </message>
    <message>
        <source>Цзи цзи</source>
        <comment>63</comment>
        <translation>Ji Ji</translation>
    </message>
    <message>
        <source>Цзин</source>
        <comment>48</comment>
        <translation>Jing</translation>
    </message>
    <message>
        <source>Сюй</source>
        <comment>5</comment>
        <translation>Xu</translation>
    </message>
    <message>
        <source>Цуй</source>
        <comment>45</comment>
        <translation>Cui</translation>
    </message>
    <message>
        <source>Суй</source>
        <comment>17</comment>
        <translation>Sui</translation>
    </message>
    <message>
        <source>Кунь</source>
        <comment>47</comment>
        <translation>Kun</translation>
    </message>
    <message>
        <source>Дуй</source>
        <comment>58</comment>
        <translation>Dui</translation>
    </message>
    <message>
        <source>Сянь</source>
        <comment>31</comment>
        <translation>Xian</translation>
    </message>
    <message>
        <source>Ге</source>
        <comment>49</comment>
        <translation>Ge</translation>
    </message>
    <message>
        <source>Да го</source>
        <comment>28</comment>
        <translation>Da Guo</translation>
    </message>
    <message>
        <source>Гуай</source>
        <comment>43</comment>
        <translation>Guai</translation>
    </message>
    <message>
        <source>Бо</source>
        <comment>23</comment>
        <translation>Bo</translation>
    </message>
    <message>
        <source>И</source>
        <comment>27</comment>
        <translation>Yi</translation>
    </message>
    <message>
        <source>Мэн</source>
        <comment>4</comment>
        <translation>Meng</translation>
    </message>
    <message>
        <source>Сунь</source>
        <comment>41</comment>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Гень</source>
        <comment>52</comment>
        <translation>Gen</translation>
    </message>
    <message>
        <source>Би</source>
        <comment>22</comment>
        <translation>Bi</translation>
    </message>
    <message>
        <source>Гу</source>
        <comment>18</comment>
        <translation>Gu</translation>
    </message>
    <message>
        <source>Да чу</source>
        <comment>26</comment>
        <translation>Da Chu</translation>
    </message>
    <message>
        <source>Цзинь</source>
        <comment>35</comment>
        <translation>Jin</translation>
    </message>
    <message>
        <source>Ши хо</source>
        <comment>21</comment>
        <translation>Shi He</translation>
    </message>
    <message>
        <source>Вей цзи</source>
        <comment>64</comment>
        <translation>Wei Ji</translation>
    </message>
    <message>
        <source>Куй</source>
        <comment>38</comment>
        <translation>Kui</translation>
    </message>
    <message>
        <source>Люй</source>
        <comment>56</comment>
        <translation>Lü</translation>
    </message>
    <message>
        <source>Ли</source>
        <comment>30</comment>
        <translation>Li</translation>
    </message>
    <message>
        <source>Дин</source>
        <comment>50</comment>
        <translation>Ding</translation>
    </message>
    <message>
        <source>Да ю</source>
        <comment>14</comment>
        <translation>Da You</translation>
    </message>
    <message>
        <source>Гуань</source>
        <comment>20</comment>
        <translation>Guan</translation>
    </message>
    <message>
        <source>И</source>
        <comment>42</comment>
        <translation>Yi</translation>
    </message>
    <message>
        <source>Хуань</source>
        <comment>59</comment>
        <translation>Huan</translation>
    </message>
    <message>
        <source>Чжун фу</source>
        <comment>61</comment>
        <translation>Zhong Fu</translation>
    </message>
    <message>
        <source>Цзянь</source>
        <comment>53</comment>
        <translation>Jian</translation>
    </message>
    <message>
        <source>Цзян жень</source>
        <comment>37</comment>
        <translation>Jia Ren</translation>
    </message>
    <message>
        <source>Сюнь</source>
        <comment>57</comment>
        <translation>Xun</translation>
    </message>
    <message>
        <source>Сяо чу</source>
        <comment>9</comment>
        <translation>Xiao Chu</translation>
    </message>
    <message>
        <source>Пи</source>
        <comment>12</comment>
        <translation>Pi</translation>
    </message>
    <message>
        <source>У ван</source>
        <comment>25</comment>
        <translation>Wu Wang</translation>
    </message>
    <message>
        <source>Сун</source>
        <comment>6</comment>
        <translation>Song</translation>
    </message>
    <message>
        <source>Ли</source>
        <comment>10</comment>
        <translation>Lü</translation>
    </message>
    <message>
        <source>Дунь</source>
        <comment>33</comment>
        <translation>Dun</translation>
    </message>
    <message>
        <source>Тун жень</source>
        <comment>13</comment>
        <translation>Tong Ren</translation>
    </message>
    <message>
        <source>Гоу</source>
        <comment>44</comment>
        <translation>Gou</translation>
    </message>
    <message>
        <source>Цянь</source>
        <comment>1</comment>
        <translation>Qian</translation>
    </message>
</context>
<context>
    <name>VezMatrixPage</name>
    <message>
        <source>Копировать МС в буффер обмена</source>
        <translation>Copy state matrices to clipboard</translation>
    </message>
</context>
<context>
    <name>VezReport</name>
    <message>
        <source>Пациент</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Матрицы состояния</source>
        <translation>State matrices</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Устойчивость Ян</source>
        <translation>Yang stability</translation>
    </message>
    <message>
        <source>Устойчивость Инь</source>
        <translation>Yin stability</translation>
    </message>
    <message>
        <source>Ци стихий</source>
        <translation>Qi of the elements</translation>
    </message>
    <message>
        <source>Ци Ян</source>
        <translation>Yang Qi</translation>
    </message>
    <message>
        <source>Ци Инь</source>
        <translation>Yin Qi</translation>
    </message>
    <message>
        <source>Везария V4</source>
        <translation>Vezaria V4</translation>
    </message>
    <message>
        <source>Пульсовые волны</source>
        <translation>Pulse waves</translation>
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
        <source>Данные о пациенте:</source>
        <translation>Patient data:</translation>
    </message>
    <message>
        <source>Результаты анализа:</source>
        <translation>Analysis results:</translation>
    </message>
</context>
</TS>
