#pragma once
// A patient's age from the birth date-time to a reference date-time, as years, months and
// days ("%i.%02i.%02i"). Both are day numbers (core/text/daytime.h).

#include <QString>

struct PatientAge {
    int years = 0;
    int months = 0;
    int days = 0;
    QString text;
};

// born below 1.0 (or a value outside the calendar) means the birth date is unknown and
// gives "xxx.xx.xx" with zeros, and so does a reference on an earlier day than born (a
// birth date in the future has no age). The days of an incomplete month are counted with
// the length of the birth month.
PatientAge AgeBetween(double born, double reference);

// The latest AgeString result, read by the registration loader and the recipe window.
// Main thread only.
extern QString AgeText;
extern int AgeYears;
extern int AgeMonths;
extern int AgeDays;

// Age at the reference (0: now); also sets AgeText, AgeYears, AgeMonths and AgeDays.
QString AgeString(double born, double reference = 0.0);
