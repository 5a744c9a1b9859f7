<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>THelpForm</name>
    <message>
        <source>Закрыть Справку</source>
        <translation>关闭帮助</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Страница не найдена</source>
        <translation>未找到页面</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Detecting sensor</source>
        <translation>正在检测传感器</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监视器</translation>
    </message>
    <message>
        <source>Авторегистрация</source>
        <translation>自动记录</translation>
    </message>
    <message>
        <source>Автоусиление пульса</source>
        <translation>脉搏自动增益</translation>
    </message>
    <message>
        <source>Английский</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>档案</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>Закрыть все окна анализа</source>
        <translation>关闭所有分析窗口</translation>
    </message>
    <message>
        <source>Запись пульса</source>
        <translation>脉搏记录</translation>
    </message>
    <message>
        <source>Китайский</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Коррекция женской позиции</source>
        <translation>女性部位校正</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Обновление</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>Основное</source>
        <translation>主菜单</translation>
    </message>
    <message>
        <source>Ошибка ! Информация датчика не определена.</source>
        <translation>错误！未确定传感器信息。</translation>
    </message>
    <message>
        <source>Пульс монитор</source>
        <translation>脉搏监视器</translation>
    </message>
    <message>
        <source>Режим авто</source>
        <translation>自动模式</translation>
    </message>
    <message>
        <source>Режим ручной</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Рецепт</source>
        <translation>处方</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>俄语</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Справка [F1]</source>
        <translation>帮助 [F1]</translation>
    </message>
    <message>
        <source>Старт/Стоп датчик</source>
        <translation>启动/停止传感器</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Французский</source>
        <translation>法语</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>语言</translation>
    </message>
</context>
<context>
    <name>TSplashForm</name>
    <message>
        <source>F1: справка</source>
        <translation>F1：帮助</translation>
    </message>
    <message>
        <source>Пульсовая диагностика</source>
        <translation>脉诊</translation>
    </message>
    <message>
        <source>Сборка %1</source>
        <translation>构建 %1</translation>
    </message>
</context>
</TS>
