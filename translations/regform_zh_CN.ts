<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>TRegForm</name>
    <message>
        <source>Метод триграмм</source>
        <translation>三元法</translation>
    </message>
    <message>
        <source>Запись пульса</source>
        <translation>脉搏记录</translation>
    </message>
    <message>
        <source>Позиции пульса пациента %1 не сохранены. Сохраните или очистите запись, прежде чем записывать пациента %2.</source>
        <translation>患者 %1 的脉位尚未保存。请先保存或清除该记录，再记录患者 %2。</translation>
    </message>
    <message>
        <source>Тонкий кишечник, Ig</source>
        <translation>小肠, Ig</translation>
    </message>
    <message>
        <source>Сердце, C</source>
        <translation>心, C</translation>
    </message>
    <message>
        <source>Желчный пузырь, Vb</source>
        <translation>胆, Vb</translation>
    </message>
    <message>
        <source>Печень, F</source>
        <translation>肝, F</translation>
    </message>
    <message>
        <source>Мочевой пузырь, V</source>
        <translation>膀胱, V</translation>
    </message>
    <message>
        <source>Почки, R</source>
        <translation>肾, R</translation>
    </message>
    <message>
        <source>Толстый кишечник, Gi</source>
        <translation>大肠, Gi</translation>
    </message>
    <message>
        <source>Легкие, P</source>
        <translation>肺, P</translation>
    </message>
    <message>
        <source>Желудок, E</source>
        <translation>胃, E</translation>
    </message>
    <message>
        <source>Селезенка, Rp</source>
        <translation>脾, Rp</translation>
    </message>
    <message>
        <source>Три полости, Tr</source>
        <translation>三焦, Tr</translation>
    </message>
    <message>
        <source>Перикард, Mc</source>
        <translation>心包, Mc</translation>
    </message>
    <message>
        <source>Пульс триграмм</source>
        <translation>三元脉</translation>
    </message>
    <message>
        <source>Установите датчик в эту точку</source>
        <translation>请将传感器置于此点</translation>
    </message>
    <message>
        <source>Пульс</source>
        <translation>脉搏</translation>
    </message>
    <message>
        <source>Навигация</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>Регистратор</source>
        <translation>记录器</translation>
    </message>
    <message>
        <source>Монитор</source>
        <translation>监视器</translation>
    </message>
    <message>
        <source>Индикатор заполнения серии</source>
        <translation>系列进度</translation>
    </message>
    <message>
        <source>Автопозиции</source>
        <translation>自动脉位</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Старт, клавиша Alt+S</source>
        <translation>开始，按键 Alt+S</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Пауза, клавиша Пробел</source>
        <translation>暂停，按键 空格</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Сохранить в архиве</source>
        <translation>保存到档案</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Стоп, клавиша  Alt+S</source>
        <translation>停止，按键 Alt+S</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Запись не сохранена: в архиве не выбран пациент. Выберите пациента в архиве и нажмите «Сохранить в архиве».</source>
        <translation>记录未保存：档案中未选择患者。请在档案中选择患者，然后点击“保存到档案”。</translation>
    </message>
    <message>
        <source>Запись осталась в окне: выберите пациента в архиве и нажмите «Сохранить в архиве».</source>
        <translation>记录仍保留在窗口中：请在档案中选择患者，然后点击“保存到档案”。</translation>
    </message>
    <message>
        <source>Вариация частоты</source>
        <translation>脉率</translation>
    </message>
    <message>
        <source>пульса, bpm</source>
        <translation>变化, bpm</translation>
    </message>
    <message>
        <source>Монитор пульса</source>
        <translation>脉搏监护</translation>
    </message>
    <message>
        <source>Частота пульса</source>
        <translation>脉率</translation>
    </message>
    <message>
        <source>Bpm</source>
        <translation>次/分</translation>
    </message>
    <message>
        <source>Вариация частоты 
пульса, bpm</source>
        <translation>脉率 
变化, bpm</translation>
    </message>
    <message>
        <source>T, сек.</source>
        <translation>T, 秒</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Запись добавлена в архив, но файлы архива не записаны: %1. Архив попробует записать их при следующем сохранении.</source>
        <translation>记录已添加到档案，但档案文件未写入：%1。档案将在下次保存时尝试写入。</translation>
    </message>
    <message>
        <source>Сохранить в файл…</source>
        <translation>保存为文件…</translation>
    </message>
    <message>
        <source>Запись можно сохранить в файл регистрации и позже загрузить в архив кнопкой «Импорт регистрации из файла» окна архива.</source>
        <translation>可以将记录保存为登记文件，以后在档案窗口中用“从文件导入登记”按钮导入档案。</translation>
    </message>
    <message>
        <source> пациента %1</source>
        <translation>（患者 %1）</translation>
    </message>
    <message>
        <source>Запись пульса%1 не сохранена (записано позиций: %2 из %3). Сохранить её перед закрытием?</source>
        <translation>脉搏记录%1尚未保存（已记录位置：%2/%3）。关闭前是否保存？</translation>
    </message>
    <message>
        <source>Файл регистрации не записан: %1</source>
        <translation>登记文件未写入：%1</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>不保存</translation>
    </message>
</context>
</TS>
