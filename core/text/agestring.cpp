/*
 * Computes a calendar age by subtracting the year, month and day fields and borrowing where one
 * would go negative. AgeString wraps AgeBetween and copies its result into the four globals, which
 * the next call overwrites, unknown ages included.
 */
#include "core/text/agestring.h"

#include "core/text/daytime.h"

#include <QDate>

#include <cmath>

QString AgeText;
int AgeYears = 0;
int AgeMonths = 0;
int AgeDays = 0;

namespace {
// Day numbers of 1 January 0100 and 31 December 9999: the calendar the archive can hold.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

bool inCalendar(double day) {
    // The bound is the day after the last one, so a time of day on the last day still passes.
    return std::isfinite(day) && day >= kFirstDay && day < kLastDay + 1;
}
} // namespace

PatientAge AgeBetween(double born, double reference) {
    PatientAge age;
    // Written as a negation so that a NaN birth value, which fails every comparison, is rejected
    // too.
    if (!(born >= 1.0) || !inCalendar(born) || !inCalendar(reference)) {
        age.text = QStringLiteral("xxx.xx.xx");
        return age;
    }
    const QDate b = daytime::toDate(born);
    const QDate r = daytime::toDate(reference);
    // A birth date after the reference has no age at it: a typing slip, not an age.
    if (r < b) {
        age.text = QStringLiteral("xxx.xx.xx");
        return age;
    }

    int years = r.year() - b.year();
    int months = 0;
    if (r.month() < b.month()) {
        --years;
        months = 12 - b.month() + r.month();
    } else {
        months = r.month() - b.month();
    }
    int days = 0;
    if (r.day() >= b.day()) {
        days = r.day() - b.day();
    } else {
        // Born 20 May 2000 at midnight, reference 5 May 2010: months goes from 0 to -1 and becomes
        // 11, years drops from 10 to 9, 1 June is 12 days after the birth, and days is 5 + 12 =
        // 17, giving "9.11.17".
        if (--months < 0) {
            months = 11;
            --years;
        }
        const QDate nextMonth = QDate(b.year(), b.month(), 1).addMonths(1);
        const double untilNextMonth = daytime::fromDate(nextMonth) - born;
        days = r.day() + static_cast<int>(std::trunc(untilNextMonth));
    }
    age.years = years;
    age.months = months;
    age.days = days;
    age.text = QString::asprintf("%i.%02i.%02i", years, months, days);
    return age;
}

QString AgeString(double born, double reference) {
    if (reference == 0.0) reference = daytime::now();
    const PatientAge age = AgeBetween(born, reference);
    AgeText = age.text;
    AgeYears = age.years;
    AgeMonths = age.months;
    AgeDays = age.days;
    return AgeText;
}
