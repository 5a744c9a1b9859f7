/*
 * Fills an archive with fixed rows, so that tests can compute the values they expect. The
 * functions are linked by the current row of UserDataSet: addPatient leaves its new patient there,
 * and addRegistration and addHistory read the ID from it, so a patient must be current before
 * either is called. They change the open datasets and leave saving to the caller;
 * makeOnePatientArchive runs the whole path from opening to saving.
 */
#pragma once
// Builds patients, registrations, wave rows and history pages in an archive for tests.
#include "archive/archive_data.h"

inline int addPatient(ArchiveData& a, const QString& name1, const QString& name2 = QString(),
                      const QString& name3 = QString()) {
    // The number is taken before append, while the table holds finished rows alone.
    const int id = NextId(a.UserDataSet);
    a.UserDataSet.append();
    a.UserDataSet.field(u"ID").setInt(id);
    a.UserDataSet.field(u"NAME1").setString(name1);
    a.UserDataSet.field(u"NAME2").setString(name2);
    a.UserDataSet.field(u"NAME3").setString(name3);
    a.UserDataSet.field(u"GENDER").setInt(0);
    a.UserDataSet.field(u"CREATED").setDouble(45000.5);
    a.UserDataSet.post();
    return id;
}

// A registration of the current patient with 12 wave rows; withWave false leaves Y null.
inline int addRegistration(ArchiveData& a, double created, bool withWave = true) {
    const int uid = a.UserDataSet.field(u"ID").asInt();
    const int rid = NextId(a.RegDataSet);
    a.RegDataSet.append();
    a.RegDataSet.field(u"ID").setInt(rid);
    a.RegDataSet.field(u"ID_USER").setInt(uid);
    a.RegDataSet.field(u"TYPE").setString(QStringLiteral("Ce-May 12"));
    a.RegDataSet.field(u"CREATED").setDouble(created);
    a.RegDataSet.post();
    ControlsDisabled quiet(a.WaveDataSet);
    // The samples lie in consecutive fields from Y0, so one lookup by name serves all rows, and
    // sample i goes to field y0 + i.
    const int y0 = a.WaveDataSet.fieldIndex(u"Y0");
    for (int k = 0; k < 12; ++k) {
        a.WaveDataSet.append();
        // Wave IDs start again at 1 for each registration, so a row is identified only together
        // with ID_REG.
        a.WaveDataSet.field(u"ID").setInt(k + 1);
        a.WaveDataSet.field(u"ID_USER").setInt(uid);
        a.WaveDataSet.field(u"ID_REG").setInt(rid);
        a.WaveDataSet.field(u"CHANNEL").setInt(k + 1);
        a.WaveDataSet.field(u"TPLS").setDouble(0.8 + k * 0.01);
        a.WaveDataSet.field(u"CREATED").setDouble(created);
        // Each value tells its row and sample: k = 2 and i = 4 give 2 * 1000 + 4 * 0.5 = 2002.
        if (withWave)
            for (int i = 0; i < archive::kWaveSamples; ++i)
                a.WaveDataSet.field(y0 + i).setDouble(k * 1000 + i * 0.5);
        a.WaveDataSet.post();
    }
    return rid;
}

inline int addHistory(ArchiveData& a, const QString& text) {
    const int id = NextId(a.HistoryDataSet);
    a.HistoryDataSet.append();
    a.HistoryDataSet.field(u"ID").setInt(id);
    a.HistoryDataSet.field(u"ID_USER").setInt(a.UserDataSet.field(u"ID").asInt());
    a.HistoryDataSet.field(u"CREATED").setDouble(45001.0);
    a.HistoryDataSet.field(u"TEXT").setString(text);
    a.HistoryDataSet.post();
    return id;
}

// The archive of a folder with one patient, "Анна", with one registration of 12 wave rows,
// saved.
inline bool makeOnePatientArchive(const QString& folder) {
    ArchiveData a;
    // On a failed open nothing is added or saved.
    if (!a.OpenArchive(folder)) return false;
    addPatient(a, "Анна");
    addRegistration(a, 45000.5);
    return a.SaveArchive();
}
