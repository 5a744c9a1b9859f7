<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ArchiveWindowController</name>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Новый пациент</source>
        <translation>New patient</translation>
    </message>
    <message>
        <source>Нет файла БД:</source>
        <translation>No database file:</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Реестр пациентов</source>
        <translation>Patient register</translation>
    </message>
    <message>
        <source>Записи пульса</source>
        <translation>Pulse recordings</translation>
    </message>
    <message>
        <source>Журнал истории</source>
        <translation>History log</translation>
    </message>
    <message>
        <source>Пациент %1 (ID %2) не найден в открытом архиве; запись не сохранена.</source>
        <translation>Patient %1 (ID %2) is not in the open archive; the recording was not saved.</translation>
    </message>
    <message>
        <source>Запись не начата: архив открыт только для чтения, и записанное нельзя было бы в нём сохранить.</source>
        <translation>The recording was not started: the archive is open read-only, so nothing recorded could be saved in it.</translation>
    </message>
    <message>
        <source>Новый пациент не добавлен: в архиве не осталось свободных номеров пациентов (занят наибольший, %1).</source>
        <translation>No new patient was added: the archive has no patient numbers left (the largest, %1, is taken).</translation>
    </message>
    <message>
        <source>Новая страница истории не добавлена: в архиве не осталось свободных номеров страниц (занят наибольший, %1).</source>
        <translation>No new history page was added: the archive has no page numbers left (the largest, %1, is taken).</translation>
    </message>
</context>
<context>
    <name>QtArchiveDialogs</name>
    <message>
        <source>Удалить запись?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Архив не записан:</source>
        <translation>The archive was not written:</translation>
    </message>
    <message>
        <source>Выйти без сохранения</source>
        <translation>Exit without saving</translation>
    </message>
    <message>
        <source>Выберите файл  данных ВЕЗ v3. для импорта</source>
        <translation>Select a VEZ v3 data file to import</translation>
    </message>
    <message>
        <source>ВЕЗ v3. файлы данных (*.cds)</source>
        <translation>VEZ v3 data files (*.cds)</translation>
    </message>
    <message>
        <source>Записи, сделанные в этом сеансе и не записанные в архив: %1. Их можно сохранить в файлы регистрации и позже загрузить в архив.</source>
        <translation>Recordings made in this session and not written to the archive: %1. They can be saved as registration files and loaded into the archive later.</translation>
    </message>
    <message>
        <source>Сохранить записи в файлы…</source>
        <translation>Save recordings to files…</translation>
    </message>
</context>
<context>
    <name>TArhiveForm</name>
    <message>
        <source>Фамилия:</source>
        <translation>Surname:</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>Отчество:</source>
        <translation>Patronymic:</translation>
    </message>
    <message>
        <source>Время рождения:</source>
        <translation>Time of birth:</translation>
    </message>
    <message>
        <source>Дата рождения:</source>
        <translation>Date of birth:</translation>
    </message>
    <message>
        <source>Место рождения:</source>
        <translation>Place of birth:</translation>
    </message>
    <message>
        <source>Контакт:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>Место проживания:</source>
        <translation>Place of residence:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Заметки:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Новый пациент</source>
        <translation>New patient</translation>
    </message>
    <message>
        <source>Запись пульса</source>
        <translation>Pulse recording</translation>
    </message>
    <message>
        <source>Пациент</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Регистрации пульса</source>
        <translation>Pulse registrations</translation>
    </message>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Основные данные</source>
        <translation>Main data</translation>
    </message>
    <message>
        <source>Дополнительные сведения</source>
        <translation>Additional information</translation>
    </message>
    <message>
        <source>Пол</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Муж</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Жен</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Записать изменения</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Введите данные пациента и нажмите Сохранить</source>
        <translation>Enter the patient&apos;s data and press Save</translation>
    </message>
    <message>
        <source>Анализ КРВ</source>
        <translation>KRV analysis</translation>
    </message>
    <message>
        <source>Страница</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Добавить стр.</source>
        <translation>Add page</translation>
    </message>
    <message>
        <source>Удалить стр.</source>
        <translation>Delete page</translation>
    </message>
    <message>
        <source>Фамилия Имя Отчество</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Дата рожд.</source>
        <translation>Born</translation>
    </message>
    <message>
        <source>Сеанс</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Тип записи</source>
        <translation>Recording type</translation>
    </message>
    <message>
        <source>Датчик</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Записи</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>Установить папку архива</source>
        <translation>Set archive folder</translation>
    </message>
    <message>
        <source>Импорт пользователя из файла</source>
        <translation>Import patient from file</translation>
    </message>
    <message>
        <source>Импорт пользователя из буффера</source>
        <translation>Import patient from buffer</translation>
    </message>
    <message>
        <source>Копировать пользователя в буффер</source>
        <translation>Copy patient to buffer</translation>
    </message>
    <message>
        <source>Импорт архива из ВЕЗ V3</source>
        <translation>Import archive from VEZ V3</translation>
    </message>
    <message>
        <source>КРВ анализ</source>
        <translation>KRV analysis</translation>
    </message>
    <message>
        <source>Статистика КРВ</source>
        <translation>KRV statistics</translation>
    </message>
    <message>
        <source>ВЕЗ анализ</source>
        <translation>VEZ analysis</translation>
    </message>
    <message>
        <source>Импорт регистрации из файла</source>
        <translation>Import registration from file</translation>
    </message>
    <message>
        <source>Импорт регистрации из буффера</source>
        <translation>Import registration from buffer</translation>
    </message>
    <message>
        <source>Копировать регистрацию в буффер</source>
        <translation>Copy registration to buffer</translation>
    </message>
    <message>
        <source>Экспорт регистрации в файл</source>
        <translation>Export registration to file</translation>
    </message>
    <message>
        <source>Удалить запись пульса</source>
        <translation>Delete pulse recording</translation>
    </message>
    <message>
        <source>Пациенты:</source>
        <translation>Patients:</translation>
    </message>
    <message>
        <source>Регистрации:</source>
        <translation>Registrations:</translation>
    </message>
    <message>
        <source>Импорт данных</source>
        <translation>Data import</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
</context>
</TS>
