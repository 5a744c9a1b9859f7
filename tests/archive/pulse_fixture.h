#pragma once
// A transfer record with every field set to something that shows when it goes astray:
// Cyrillic texts, a note with "=" in it, periods and samples with more decimals than the
// text file keeps, negative samples, day numbers with long fractions.
#include "archive/pulse_record.h"
#include "core/text/daytime.h"

#include <QDateTime>

#include <cmath>
#include <numbers>

inline double fixtureDay(int y, int m, int d, int h = 0, int min = 0) {
    return daytime::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

inline TPulseRecord fixtureRecord() {
    TPulseRecord r;
    r.User.ID = 7;
    r.User.BORN = fixtureDay(1975, 4, 3, 14, 30);
    r.User.CREATED = fixtureDay(2024, 1, 15, 10, 0) + 0.123456789;
    r.User.MODIFIED = 46000.62347117;
    r.User.GENDER = 1;
    r.User.FIO = QStringLiteral("Иванова Мария П.");
    r.User.NAME1 = QStringLiteral("Иванова");
    r.User.NAME2 = QStringLiteral("Мария");
    r.User.NAME3 = QStringLiteral("Петровна");
    r.User.JOB = QStringLiteral("тел. 8-900-000-00-00");
    r.User.ADDRESS0 = QStringLiteral("Тверь");
    r.User.ADDRESSJ = QStringLiteral("maria@example.org");
    r.User.ADDRESSX = QStringLiteral("Москва, ул. Садовая, 1");
    r.Reg.ID = 42;
    r.Reg.ID_USER = 7;
    r.Reg.RATING = 3;
    r.Reg.CREATED = 46000.62347117;
    r.Reg.TYPE = QStringLiteral("Ce-May 12");
    r.Reg.NOTES = QStringLiteral("давление=120/80; пульс ровный");
    r.Reg.FILE = QStringLiteral("запись 1");
    r.Reg.ID_SENSOR = QStringLiteral("VEZ-4 №1021");
    for (int k = 0; k < kArchiveChannels; ++k) {
        TWaveSlot& w = r.Wave[k];
        w.ID = k + 1;
        w.ID_USER = 7;
        w.ID_REG = 42;
        w.CHANNEL = k + 1;
        w.TPLS = 0.8123456 + 0.0137 * k;
        w.DatePls = 0.0;
        w.CREATED = r.Reg.CREATED;
        for (int i = 0; i < kWaveSamples; ++i)
            w.Y[i] =
                40.0 * std::sin(2.0 * std::numbers::pi * i / kWaveSamples + k) + k - 5.0 + 0.001234;
    }
    return r;
}
