<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>TRegForm</name>
    <message>
        <source>Метод триграмм</source>
        <translation>Trigram method</translation>
    </message>
    <message>
        <source>Запись пульса</source>
        <translation>Pulse recording</translation>
    </message>
    <message>
        <source>Позиции пульса пациента %1 не сохранены. Сохраните или очистите запись, прежде чем записывать пациента %2.</source>
        <translation>The pulse positions of patient %1 are not saved. Save or clear the recording before recording patient %2.</translation>
    </message>
    <message>
        <source>Тонкий кишечник, Ig</source>
        <translation>Small intestine, Ig</translation>
    </message>
    <message>
        <source>Сердце, C</source>
        <translation>Heart, C</translation>
    </message>
    <message>
        <source>Желчный пузырь, Vb</source>
        <translation>Gallbladder, Vb</translation>
    </message>
    <message>
        <source>Печень, F</source>
        <translation>Liver, F</translation>
    </message>
    <message>
        <source>Мочевой пузырь, V</source>
        <translation>Bladder, V</translation>
    </message>
    <message>
        <source>Почки, R</source>
        <translation>Kidneys, R</translation>
    </message>
    <message>
        <source>Толстый кишечник, Gi</source>
        <translation>Large intestine, Gi</translation>
    </message>
    <message>
        <source>Легкие, P</source>
        <translation>Lungs, P</translation>
    </message>
    <message>
        <source>Желудок, E</source>
        <translation>Stomach, E</translation>
    </message>
    <message>
        <source>Селезенка, Rp</source>
        <translation>Spleen, Rp</translation>
    </message>
    <message>
        <source>Три полости, Tr</source>
        <translation>Triple burner, Tr</translation>
    </message>
    <message>
        <source>Перикард, Mc</source>
        <translation>Pericardium, Mc</translation>
    </message>
    <message>
        <source>Пульс триграмм</source>
        <translation>Trigram pulse</translation>
    </message>
    <message>
        <source>Установите датчик в эту точку</source>
        <translation>Place the sensor on this point</translation>
    </message>
    <message>
        <source>Пульс</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>Навигация</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Регистратор</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>Монитор</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>Индикатор заполнения серии</source>
        <translation>Series progress</translation>
    </message>
    <message>
        <source>Автопозиции</source>
        <translation>Auto positions</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Старт, клавиша Alt+S</source>
        <translation>Start, key Alt+S</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Пауза, клавиша Пробел</source>
        <translation>Pause, key Space</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Сохранить в архиве</source>
        <translation>Save to archive</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Стоп, клавиша  Alt+S</source>
        <translation>Stop, key Alt+S</translation>
    </message>
    <message>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Запись не сохранена: в архиве не выбран пациент. Выберите пациента в архиве и нажмите «Сохранить в архиве».</source>
        <translation>The recording was not saved: no patient is selected in the archive. Select a patient in the archive and press “Save to archive”.</translation>
    </message>
    <message>
        <source>Запись осталась в окне: выберите пациента в архиве и нажмите «Сохранить в архиве».</source>
        <translation>The recording stays in the window: select a patient in the archive and press “Save to archive”.</translation>
    </message>
    <message>
        <source>Вариация частоты</source>
        <translation>Pulse rate</translation>
    </message>
    <message>
        <source>пульса, bpm</source>
        <translation>variation, bpm</translation>
    </message>
    <message>
        <source>Монитор пульса</source>
        <translation>Pulse monitor</translation>
    </message>
    <message>
        <source>Частота пульса</source>
        <translation>Pulse rate</translation>
    </message>
    <message>
        <source>Bpm</source>
        <translation>Bpm</translation>
    </message>
    <message>
        <source>Вариация частоты 
пульса, bpm</source>
        <translation>Pulse rate 
variation, bpm</translation>
    </message>
    <message>
        <source>T, сек.</source>
        <translation>T, s</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Запись добавлена в архив, но файлы архива не записаны: %1. Архив попробует записать их при следующем сохранении.</source>
        <translation>The recording was added to the archive, but the archive files were not written: %1. The archive will try to write them at its next save.</translation>
    </message>
    <message>
        <source>Сохранить в файл…</source>
        <translation>Save to file…</translation>
    </message>
    <message>
        <source>Запись можно сохранить в файл регистрации и позже загрузить в архив кнопкой «Импорт регистрации из файла» окна архива.</source>
        <translation>The recording can be saved as a registration file and loaded into the archive later with the archive window&apos;s “Import registration from file” button.</translation>
    </message>
    <message>
        <source> пациента %1</source>
        <translation> of patient %1</translation>
    </message>
    <message>
        <source>Запись пульса%1 не сохранена (записано позиций: %2 из %3). Сохранить её перед закрытием?</source>
        <translation>The pulse recording%1 has not been saved (positions recorded: %2 of %3). Save it before closing?</translation>
    </message>
    <message>
        <source>Файл регистрации не записан: %1</source>
        <translation>The registration file was not written: %1</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t save</translation>
    </message>
</context>
</TS>
