<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>TSensorForm</name>
    <message>
        <source>Управление датчиком пульса</source>
        <translation>脉搏传感器控制</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>1. Датчик</source>
        <translation>1. 传感器</translation>
    </message>
    <message>
        <source>2. Сигнал</source>
        <translation>2. 信号</translation>
    </message>
    <message>
        <source>3. Пульс</source>
        <translation>3. 脉搏</translation>
    </message>
    <message>
        <source>4. Журнал работы</source>
        <translation>4. 工作日志</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Тип датчика:</source>
        <translation>传感器类型：</translation>
    </message>
    <message>
        <source>Частота записи, Гц:</source>
        <translation>记录频率，Hz：</translation>
    </message>
    <message>
        <source>Установленная</source>
        <translation>设定</translation>
    </message>
    <message>
        <source>Измеренная</source>
        <translation>实测</translation>
    </message>
    <message>
        <source>Точность, %</source>
        <translation>精度，%</translation>
    </message>
    <message>
        <source>Автокоррекция</source>
        <translation>自动校正</translation>
    </message>
    <message>
        <source>Прочитать ID</source>
        <translation>读取 ID</translation>
    </message>
    <message>
        <source>Фильтры</source>
        <translation>滤波器</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Включить CFT</source>
        <translation>启用 CFT</translation>
    </message>
    <message>
        <source>Инверсия сигнала</source>
        <translation>信号反相</translation>
    </message>
    <message>
        <source>Усиление</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Супер НЧ фильтры (СНЧ)</source>
        <translation>超低通滤波器 (SLP)</translation>
    </message>
    <message>
        <source>Усиление S1</source>
        <translation>增益 S1</translation>
    </message>
    <message>
        <source>Усиление S2</source>
        <translation>增益 S2</translation>
    </message>
    <message>
        <source>НЧ фильтры</source>
        <translation>低通滤波器</translation>
    </message>
    <message>
        <source>ВЧ фильтры</source>
        <translation>高通滤波器</translation>
    </message>
    <message>
        <source>НЧ1</source>
        <translation>低通1</translation>
    </message>
    <message>
        <source>НЧ2</source>
        <translation>低通2</translation>
    </message>
    <message>
        <source>НЧ3</source>
        <translation>低通3</translation>
    </message>
    <message>
        <source>ВЧ1</source>
        <translation>高通1</translation>
    </message>
    <message>
        <source>ВЧ2</source>
        <translation>高通2</translation>
    </message>
    <message>
        <source>ВЧ3</source>
        <translation>高通3</translation>
    </message>
    <message>
        <source>Фильтрация</source>
        <translation>滤波</translation>
    </message>
    <message>
        <source>Выключить</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Режим - ПУЛЬС</source>
        <translation>模式 - 脉搏</translation>
    </message>
    <message>
        <source>Сохранить текущие настройки</source>
        <translation>保存当前设置</translation>
    </message>
    <message>
        <source>Архив фильтров</source>
        <translation>滤波器档案</translation>
    </message>
    <message>
        <source>Установить фильтры из архива</source>
        <translation>从档案设置滤波器</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Изменено</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>Создано</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Сенсор ID</source>
        <translation>传感器 ID</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Качество пульса</source>
        <translation>脉搏质量</translation>
    </message>
    <message>
        <source>Уверенность приема -P1, %</source>
        <translation>接收可信度 -P1，%</translation>
    </message>
    <message>
        <source>Стабильность серии -P2, %</source>
        <translation>序列稳定性 -P2，%</translation>
    </message>
    <message>
        <source>Длина стабильной серии</source>
        <translation>稳定序列长度</translation>
    </message>
    <message>
        <source>Позиционирование , %</source>
        <translation>定位，%</translation>
    </message>
    <message>
        <source>Серия усреднения волны</source>
        <translation>波形平均序列</translation>
    </message>
    <message>
        <source>Параметры расщепления пульса</source>
        <translation>脉搏分解参数</translation>
    </message>
    <message>
        <source>Режим расщепления</source>
        <translation>分解模式</translation>
    </message>
    <message>
        <source>Серия усреднения</source>
        <translation>平均序列</translation>
    </message>
    <message>
        <source>Метод регистрации пульса</source>
        <translation>脉搏记录方法</translation>
    </message>
    <message>
        <source> Це-Май (Китай) - с 12 позиций</source>
        <translation> Ce-May（中国）- 12 个位置</translation>
    </message>
    <message>
        <source>Триграмм - с 1 позиции</source>
        <translation>三爻卦 - 1 个位置</translation>
    </message>
</context>
</TS>