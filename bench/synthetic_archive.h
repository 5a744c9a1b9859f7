#pragma once
// The archive of a long-used practice for the benchmarks: 2,000 patients with 10
// registrations each (20,000 registrations, 240,000 wave rows), or another number of
// registrations, built once per run in a temporary folder.
#include "archive/archive_data.h"
#include "tests/archive/archive_fixture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
// Sanitizer and debug builds only smoke-test the benchmarks (./bench.sh builds Release): a
// tenth of the archive keeps that short.
inline constexpr int kPatients = 200;
#else
inline constexpr int kPatients = 2000;
#endif
inline constexpr int kRegsPerPatient = 10;

// What storing one recording writes: the patient's MODIFIED, a registration, 12 wave rows.
inline void addRecording(ArchiveData& a, double created) {
    a.UserDataSet.edit();
    a.UserDataSet.field(u"MODIFIED").setDouble(created);
    a.UserDataSet.post();
    addRegistration(a, created);
}

// Built once per run, in a temporary folder, through the archive itself and saved in batches
// as a practice would: registrations / kRegsPerPatient patients.
struct SyntheticArchive {
    QTemporaryDir dir;
    QString folder;
    explicit SyntheticArchive(int registrations = kPatients * kRegsPerPatient) {
        folder = dir.path() + QLatin1Char('/');
        ArchiveData a;
        a.OpenArchive(folder);
        const QStringList surnames{"Иванов",  "Ёлкин", "Петров", "Сидоров", "Кузнецов",
                                   "Смирнов", "Жуков", "Щукин",  "Абрамов", "Яковлев"};
        const int patients = registrations / kRegsPerPatient;
        for (int p = 0; p < patients; ++p) {
            a.UserDataSet.append();
            a.UserDataSet.field(u"ID").setInt(p + 1);
            a.UserDataSet.field(u"NAME1").setString(surnames[p % surnames.size()]);
            a.UserDataSet.field(u"NAME2").setString(QStringLiteral("Имя%1").arg(p));
            a.UserDataSet.field(u"NAME3").setString(QStringLiteral("Отчество"));
            a.UserDataSet.field(u"GENDER").setInt(p % 2);
            a.UserDataSet.field(u"BORN").setDouble(20000 + p);
            a.UserDataSet.field(u"CREATED").setDouble(44000 + p * 0.1);
            a.UserDataSet.post();
            for (int r = 0; r < kRegsPerPatient; ++r)
                addRecording(a, 44000 + p * 0.1 + r);
            if ((p + 1) % 100 == 0) a.SaveArchive();
        }
        a.SaveArchive();
    }
};

// One archive of each size per run.
inline SyntheticArchive& synthetic(int registrations = kPatients * kRegsPerPatient) {
    static std::map<int, std::unique_ptr<SyntheticArchive>> built;
    auto& s = built[registrations];
    if (!s) s = std::make_unique<SyntheticArchive>(registrations);
    return *s;
}
