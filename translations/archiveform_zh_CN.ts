<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ru">
<context>
    <name>ArchiveWindowController</name>
    <message>
        <source>Нет данных</source>
        <translation>无数据</translation>
    </message>
    <message>
        <source>Новый пациент</source>
        <translation>新患者</translation>
    </message>
    <message>
        <source>Нет файла БД:</source>
        <translation>无数据库文件：</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>档案</translation>
    </message>
    <message>
        <source>Реестр пациентов</source>
        <translation>患者登记</translation>
    </message>
    <message>
        <source>Записи пульса</source>
        <translation>脉搏记录</translation>
    </message>
    <message>
        <source>Журнал истории</source>
        <translation>病史日志</translation>
    </message>
    <message>
        <source>Пациент %1 (ID %2) не найден в открытом архиве; запись не сохранена.</source>
        <translation>在打开的档案中找不到患者 %1（ID %2）；记录未保存。</translation>
    </message>
    <message>
        <source>Запись не начата: архив открыт только для чтения, и записанное нельзя было бы в нём сохранить.</source>
        <translation>记录未开始：档案以只读方式打开，记录的内容无法保存到其中。</translation>
    </message>
    <message>
        <source>Новый пациент не добавлен: в архиве не осталось свободных номеров пациентов (занят наибольший, %1).</source>
        <translation>未添加新患者：档案中已无可用的患者编号（最大编号 %1 已被占用）。</translation>
    </message>
    <message>
        <source>Новая страница истории не добавлена: в архиве не осталось свободных номеров страниц (занят наибольший, %1).</source>
        <translation>未添加新的病历页：档案中已无可用的页编号（最大编号 %1 已被占用）。</translation>
    </message>
</context>
<context>
    <name>QtArchiveDialogs</name>
    <message>
        <source>Удалить запись?</source>
        <translation>删除该记录？</translation>
    </message>
    <message>
        <source>Архив не записан:</source>
        <translation>档案未写入：</translation>
    </message>
    <message>
        <source>Выйти без сохранения</source>
        <translation>不保存退出</translation>
    </message>
    <message>
        <source>Выберите файл  данных ВЕЗ v3. для импорта</source>
        <translation>选择要导入的 VEZ v3 数据文件</translation>
    </message>
    <message>
        <source>ВЕЗ v3. файлы данных (*.cds)</source>
        <translation>VEZ v3 数据文件 (*.cds)</translation>
    </message>
    <message>
        <source>Записи, сделанные в этом сеансе и не записанные в архив: %1. Их можно сохранить в файлы регистрации и позже загрузить в архив.</source>
        <translation>本次会话中未写入档案的记录：%1 条。可以将其保存为登记文件，以后再导入档案。</translation>
    </message>
    <message>
        <source>Сохранить записи в файлы…</source>
        <translation>将记录保存为文件…</translation>
    </message>
</context>
<context>
    <name>TArhiveForm</name>
    <message>
        <source>Фамилия:</source>
        <translation>姓：</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>名：</translation>
    </message>
    <message>
        <source>Отчество:</source>
        <translation>父名：</translation>
    </message>
    <message>
        <source>Время рождения:</source>
        <translation>出生时间：</translation>
    </message>
    <message>
        <source>Дата рождения:</source>
        <translation>出生日期：</translation>
    </message>
    <message>
        <source>Место рождения:</source>
        <translation>出生地：</translation>
    </message>
    <message>
        <source>Контакт:</source>
        <translation>联系方式：</translation>
    </message>
    <message>
        <source>Место проживания:</source>
        <translation>居住地：</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>电子邮件：</translation>
    </message>
    <message>
        <source>Заметки:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>Новый пациент</source>
        <translation>新患者</translation>
    </message>
    <message>
        <source>Запись пульса</source>
        <translation>脉搏记录</translation>
    </message>
    <message>
        <source>Пациент</source>
        <translation>患者</translation>
    </message>
    <message>
        <source>Регистрации пульса</source>
        <translation>脉搏登记</translation>
    </message>
    <message>
        <source>История</source>
        <translation>病史</translation>
    </message>
    <message>
        <source>Основные данные</source>
        <translation>基本资料</translation>
    </message>
    <message>
        <source>Дополнительные сведения</source>
        <translation>补充信息</translation>
    </message>
    <message>
        <source>Пол</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Муж</source>
        <translation>男</translation>
    </message>
    <message>
        <source>Жен</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Записать изменения</source>
        <translation>保存更改</translation>
    </message>
    <message>
        <source>Введите данные пациента и нажмите Сохранить</source>
        <translation>请输入患者资料并点击保存</translation>
    </message>
    <message>
        <source>Анализ КРВ</source>
        <translation>KRV 分析</translation>
    </message>
    <message>
        <source>Страница</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Добавить стр.</source>
        <translation>添加页</translation>
    </message>
    <message>
        <source>Удалить стр.</source>
        <translation>删除页</translation>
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
        <translation>就诊</translation>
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
        <source>Записи</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Установить папку архива</source>
        <translation>设置档案文件夹</translation>
    </message>
    <message>
        <source>Импорт пользователя из файла</source>
        <translation>从文件导入患者</translation>
    </message>
    <message>
        <source>Импорт пользователя из буффера</source>
        <translation>从缓冲区导入患者</translation>
    </message>
    <message>
        <source>Копировать пользователя в буффер</source>
        <translation>复制患者到缓冲区</translation>
    </message>
    <message>
        <source>Импорт архива из ВЕЗ V3</source>
        <translation>从 VEZ V3 导入档案</translation>
    </message>
    <message>
        <source>КРВ анализ</source>
        <translation>KRV 分析</translation>
    </message>
    <message>
        <source>Статистика КРВ</source>
        <translation>KRV 统计</translation>
    </message>
    <message>
        <source>ВЕЗ анализ</source>
        <translation>VEZ 分析</translation>
    </message>
    <message>
        <source>Импорт регистрации из файла</source>
        <translation>从文件导入登记</translation>
    </message>
    <message>
        <source>Импорт регистрации из буффера</source>
        <translation>从缓冲区导入登记</translation>
    </message>
    <message>
        <source>Копировать регистрацию в буффер</source>
        <translation>复制登记到缓冲区</translation>
    </message>
    <message>
        <source>Экспорт регистрации в файл</source>
        <translation>导出登记到文件</translation>
    </message>
    <message>
        <source>Удалить запись пульса</source>
        <translation>删除脉搏记录</translation>
    </message>
    <message>
        <source>Пациенты:</source>
        <translation>患者：</translation>
    </message>
    <message>
        <source>Регистрации:</source>
        <translation>记录：</translation>
    </message>
    <message>
        <source>Импорт данных</source>
        <translation>数据导入</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>停止</translation>
    </message>
</context>
</TS>
