#pragma once
// An archive in a temporary folder with patients and registrations made to order, and a
// statistics list beside it.

#include "archive/archive_data.h"
#include "core/krv/krv_record.h"
#include "views/statistics/krvstatlist.h"
#include "views/statistics/krvstatrows.h"

#include <QTemporaryDir>

#include <cstring>

struct StatArchive {
    QTemporaryDir dir;
    ArchiveData a;

    StatArchive() { a.OpenArchive(dir.path() + QLatin1Char('/')); }

    int addPatient(const QString& n1, const QString& n2, const QString& n3, int gender) {
        const int id = NextId(a.UserDataSet);
        a.UserDataSet.append();
        a.UserDataSet.field(u"ID").setInt(id);
        a.UserDataSet.field(u"NAME1").setString(n1);
        a.UserDataSet.field(u"NAME2").setString(n2);
        a.UserDataSet.field(u"NAME3").setString(n3);
        a.UserDataSet.field(u"GENDER").setInt(gender);
        a.UserDataSet.post();
        return id;
    }
    // A registration of the current patient with a wave row for each channel number given;
    // the wave of channel c holds c * 1000 + i, its period 0.5 + c / 100.
    int addRegistration(double created, const QString& type, const std::vector<int>& channels,
                        const QString& notes = QString()) {
        const int uid = a.UserDataSet.field(u"ID").asInt();
        const int rid = NextId(a.RegDataSet);
        a.RegDataSet.append();
        a.RegDataSet.field(u"ID").setInt(rid);
        a.RegDataSet.field(u"ID_USER").setInt(uid);
        a.RegDataSet.field(u"TYPE").setString(type);
        a.RegDataSet.field(u"NOTES").setString(notes);
        a.RegDataSet.field(u"CREATED").setDouble(created);
        a.RegDataSet.post();
        const int y0 = a.WaveDataSet.fieldIndex(u"Y0");
        int id = 1;
        for (int c : channels) {
            a.WaveDataSet.append();
            a.WaveDataSet.field(u"ID").setInt(id++);
            a.WaveDataSet.field(u"ID_USER").setInt(uid);
            a.WaveDataSet.field(u"ID_REG").setInt(rid);
            a.WaveDataSet.field(u"CHANNEL").setInt(c);
            a.WaveDataSet.field(u"TPLS").setDouble(0.5 + c / 100.0);
            for (int i = 0; i < 128; ++i)
                a.WaveDataSet.field(y0 + i).setDouble(c * 1000 + i);
            a.WaveDataSet.post();
        }
        return rid;
    }
};

inline std::vector<int> allChannels() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }

// The 129 values of a list row's channel field.
inline std::vector<double> listChannel(const Dataset& list, const RowRef& row, int slot) {
    const QByteArray b = row.asBytes(list.fieldIndex(krvstat::channelField(slot)));
    std::vector<double> v(129, -1.0);
    if (b.size() == 129 * 8) std::memcpy(v.data(), b.constData(), b.size());
    return v;
}

// A "DataMC" block whose trigram table holds the given values.
inline QByteArray blockWithT(const std::vector<std::tuple<int, int, double>>& cells) {
    TDataKRV rec{};
    for (auto [f, m, v] : cells)
        rec.T[f][m] = v;
    QByteArray b(reinterpret_cast<const char*>(&rec), sizeof rec);
    b.append(QByteArray(26000 - b.size(), '\0'));
    return b;
}
