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
<context>
    <name>VezHexagram</name>
    <message>
        <source>Кунь</source>
        <comment>2</comment>
        <translation>坤</translation>
    </message>
    <message>
        <source>Фу</source>
        <comment>24</comment>
        <translation>复</translation>
    </message>
    <message>
        <source>Ши</source>
        <comment>7</comment>
        <translation>师</translation>
    </message>
    <message>
        <source>Линь</source>
        <comment>19</comment>
        <translation>临</translation>
    </message>
    <message>
        <source>Цянь</source>
        <comment>15</comment>
        <translation>谦</translation>
    </message>
    <message>
        <source>Мин и</source>
        <comment>36</comment>
        <translation>明夷</translation>
    </message>
    <message>
        <source>Шен</source>
        <comment>46</comment>
        <translation>升</translation>
    </message>
    <message>
        <source>Тай</source>
        <comment>11</comment>
        <translation>泰</translation>
    </message>
    <message>
        <source>Юй</source>
        <comment>16</comment>
        <translation>豫</translation>
    </message>
    <message>
        <source>Чжень</source>
        <comment>51</comment>
        <translation>震</translation>
    </message>
    <message>
        <source>Цзе</source>
        <comment>40</comment>
        <translation>解</translation>
    </message>
    <message>
        <source>Гуй мэй</source>
        <comment>54</comment>
        <translation>归妹</translation>
    </message>
    <message>
        <source>Сяо го</source>
        <comment>62</comment>
        <translation>小过</translation>
    </message>
    <message>
        <source>Фэн</source>
        <comment>55</comment>
        <translation>丰</translation>
    </message>
    <message>
        <source>Хен</source>
        <comment>32</comment>
        <translation>恒</translation>
    </message>
    <message>
        <source>Да чжуань</source>
        <comment>34</comment>
        <translation>大壮</translation>
    </message>
    <message>
        <source>Би</source>
        <comment>8</comment>
        <translation>比</translation>
    </message>
    <message>
        <source>Чжунь</source>
        <comment>3</comment>
        <translation>屯</translation>
    </message>
    <message>
        <source>Кань</source>
        <comment>29</comment>
        <translation>坎</translation>
    </message>
    <message>
        <source>Цзе</source>
        <comment>60</comment>
        <translation>节</translation>
    </message>
    <message>
        <source>Цзянь</source>
        <comment>39</comment>
        <translation>蹇</translation>
    </message>
    <message>
        <source>Цзи цзи</source>
        <comment>63</comment>
        <translation>既济</translation>
    </message>
    <message>
        <source>Цзин</source>
        <comment>48</comment>
        <translation>井</translation>
    </message>
    <message>
        <source>Сюй</source>
        <comment>5</comment>
        <translation>需</translation>
    </message>
    <message>
        <source>Цуй</source>
        <comment>45</comment>
        <translation>萃</translation>
    </message>
    <message>
        <source>Суй</source>
        <comment>17</comment>
        <translation>随</translation>
    </message>
    <message>
        <source>Кунь</source>
        <comment>47</comment>
        <translation>困</translation>
    </message>
    <message>
        <source>Дуй</source>
        <comment>58</comment>
        <translation>兑</translation>
    </message>
    <message>
        <source>Сянь</source>
        <comment>31</comment>
        <translation>咸</translation>
    </message>
    <message>
        <source>Ге</source>
        <comment>49</comment>
        <translation>革</translation>
    </message>
    <message>
        <source>Да го</source>
        <comment>28</comment>
        <translation>大过</translation>
    </message>
    <message>
        <source>Гуай</source>
        <comment>43</comment>
        <translation>夬</translation>
    </message>
    <message>
        <source>Бо</source>
        <comment>23</comment>
        <translation>剥</translation>
    </message>
    <message>
        <source>И</source>
        <comment>27</comment>
        <translation>颐</translation>
    </message>
    <message>
        <source>Мэн</source>
        <comment>4</comment>
        <translation>蒙</translation>
    </message>
    <message>
        <source>Сунь</source>
        <comment>41</comment>
        <translation>损</translation>
    </message>
    <message>
        <source>Гень</source>
        <comment>52</comment>
        <translation>艮</translation>
    </message>
    <message>
        <source>Би</source>
        <comment>22</comment>
        <translation>贲</translation>
    </message>
    <message>
        <source>Гу</source>
        <comment>18</comment>
        <translation>蛊</translation>
    </message>
    <message>
        <source>Да чу</source>
        <comment>26</comment>
        <translation>大畜</translation>
    </message>
    <message>
        <source>Цзинь</source>
        <comment>35</comment>
        <translation>晋</translation>
    </message>
    <message>
        <source>Ши хо</source>
        <comment>21</comment>
        <translation>噬嗑</translation>
    </message>
    <message>
        <source>Вей цзи</source>
        <comment>64</comment>
        <translation>未济</translation>
    </message>
    <message>
        <source>Куй</source>
        <comment>38</comment>
        <translation>睽</translation>
    </message>
    <message>
        <source>Люй</source>
        <comment>56</comment>
        <translation>旅</translation>
    </message>
    <message>
        <source>Ли</source>
        <comment>30</comment>
        <translation>离</translation>
    </message>
    <message>
        <source>Дин</source>
        <comment>50</comment>
        <translation>鼎</translation>
    </message>
    <message>
        <source>Да ю</source>
        <comment>14</comment>
        <translation>大有</translation>
    </message>
    <message>
        <source>Гуань</source>
        <comment>20</comment>
        <translation>观</translation>
    </message>
    <message>
        <source>И</source>
        <comment>42</comment>
        <translation>益</translation>
    </message>
    <message>
        <source>Хуань</source>
        <comment>59</comment>
        <translation>涣</translation>
    </message>
    <message>
        <source>Чжун фу</source>
        <comment>61</comment>
        <translation>中孚</translation>
    </message>
    <message>
        <source>Цзянь</source>
        <comment>53</comment>
        <translation>渐</translation>
    </message>
    <message>
        <source>Цзян жень</source>
        <comment>37</comment>
        <translation>家人</translation>
    </message>
    <message>
        <source>Сюнь</source>
        <comment>57</comment>
        <translation>巽</translation>
    </message>
    <message>
        <source>Сяо чу</source>
        <comment>9</comment>
        <translation>小畜</translation>
    </message>
    <message>
        <source>Пи</source>
        <comment>12</comment>
        <translation>否</translation>
    </message>
    <message>
        <source>У ван</source>
        <comment>25</comment>
        <translation>无妄</translation>
    </message>
    <message>
        <source>Сун</source>
        <comment>6</comment>
        <translation>讼</translation>
    </message>
    <message>
        <source>Ли</source>
        <comment>10</comment>
        <translation>履</translation>
    </message>
    <message>
        <source>Дунь</source>
        <comment>33</comment>
        <translation>遁</translation>
    </message>
    <message>
        <source>Тун жень</source>
        <comment>13</comment>
        <translation>同人</translation>
    </message>
    <message>
        <source>Гоу</source>
        <comment>44</comment>
        <translation>姤</translation>
    </message>
    <message>
        <source>Цянь</source>
        <comment>1</comment>
        <translation>乾</translation>
    </message>
</context>
<context>
    <name>VezMatrixPage</name>
    <message>
        <source>Копировать МС в буффер обмена</source>
        <translation>复制状态矩阵到剪贴板</translation>
    </message>
</context>
<context>
    <name>VezReport</name>
    <message>
        <source>Пациент</source>
        <translation>患者</translation>
    </message>
    <message>
        <source>Матрицы состояния</source>
        <translation>状态矩阵</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Устойчивость Ян</source>
        <translation>阳稳定性</translation>
    </message>
    <message>
        <source>Устойчивость Инь</source>
        <translation>阴稳定性</translation>
    </message>
    <message>
        <source>Ци стихий</source>
        <translation>五行之气</translation>
    </message>
    <message>
        <source>Ци Ян</source>
        <translation>阳气</translation>
    </message>
    <message>
        <source>Ци Инь</source>
        <translation>阴气</translation>
    </message>
    <message>
        <source>Везария V4</source>
        <translation>Vezaria V4</translation>
    </message>
    <message>
        <source>Пульсовые волны</source>
        <translation>脉搏波</translation>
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
        <source>Данные о пациенте:</source>
        <translation>患者资料：</translation>
    </message>
    <message>
        <source>Результаты анализа:</source>
        <translation>分析结果：</translation>
    </message>
</context>
</TS>
