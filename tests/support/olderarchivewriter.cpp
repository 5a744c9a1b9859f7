/*
 * Builds the four tables of an older archive in memory and saves them as files, and can also make
 * up a seeded archive to feed into that. Each table gets its field definitions first, less a field
 * the options drop, then its rows, and is saved only once all patients have been walked. Record
 * keys are running numbers given out during that walk, and they are what ties registrations, waves
 * and pages to their patient. Fields are mostly set by name through a helper that passes over
 * names the table lacks, so a misspelt name loses its value without an error.
 */
#include "olderarchivewriter.h"

#include "platform/datasets/dataset.h"

#include <QDir>
#include <QRandomGenerator>

namespace olderarchive {

namespace {

FieldDef def(const QString& name, FieldType type, int size = 0) {
    return FieldDef{name, type, size, false};
}
FieldDef def(const char* name, FieldType type, int size = 0) {
    return def(QString::fromLatin1(name), type, size);
}

QList<FieldDef> userDefs() {
    using T = FieldType;
    return {def("ID", T::Integer),          def("NAME1", T::String, 40),
            def("NAME2", T::String, 40),    def("NAME3", T::String, 40),
            def("SEX", T::String, 2),       def("DATE0", T::DateTime),
            def("TIME0", T::DateTime),      def("PROF", T::String, 40),
            def("PLACE0", T::String, 60),   def("WORKPLAC", T::String, 60),
            def("LIVEPLAC", T::String, 60)};
}

QList<FieldDef> regDefs() {
    using T = FieldType;
    return {def("ID", T::Integer),        def("IDUSER", T::Integer),
            def("DATEPLS", T::String, 12), def("XH", T::String, 4),
            def("XM", T::String, 4),       def("XS", T::String, 4),
            def("DIAGNOS", T::String, 255), def("APPEAL", T::String, 255)};
}

// The wave table's layout is fixed: its order is part of the older format.
QList<FieldDef> waveDefs() {
    using T = FieldType;
    // The layout comes to 147 fields: 7 leading ones, 6 AY, 6 AI and 128 samples, Y0 to Y127.
    // write() puts no values into the AY and AI fields.
    QList<FieldDef> d{def("ID", T::String, 16),     def("IDREG", T::String, 16),
                      def("IDUSER", T::String, 16), def("CHANAL", T::Integer),
                      def("IDSERIES", T::Float),    def("TPLS", T::String, 12),
                      def("DATEPLS", T::String, 16)};
    for (int i = 1; i <= 6; ++i)
        d.append(def(QStringLiteral("AY%1").arg(i), T::Float));
    for (int i = 1; i <= 6; ++i)
        d.append(def(QStringLiteral("AI%1").arg(i), T::Float));
    // Samples are stored as texts of at most 4 characters; the generated values stay within that,
    // the default ones ending at 2048 + 120 + 127 = 2295 for channel 12.
    for (int i = 0; i < 128; ++i)
        d.append(def(QStringLiteral("Y%1").arg(i), T::String, 4));
    return d;
}

QList<FieldDef> pageDefs() {
    using T = FieldType;
    return {def("ID", T::Integer), def("Iduser", T::Integer), def("TEXT", T::Memo),
            def("DATE", T::DateTime)};
}

// Works on its own copy of the definitions. The file has to be named with its extension, as in
// "treg.cds", in either case; a field name the table does not have removes nothing.
QList<FieldDef> without(QList<FieldDef> defs, const QString& file, const QString& name,
                        const WriteOptions& o) {
    if (o.dropFile.compare(file, Qt::CaseInsensitive) != 0) return defs;
    defs.removeIf([&](const FieldDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    return defs;
}

// Sets a field only when the file has it (a dropped field is simply not written).
void put(Dataset& ds, const char* name, const QVariant& v) {
    const int f = ds.fieldIndex(QString::fromLatin1(name));
    if (f >= 0) ds.field(f).setValue(v);
}

bool finish(Dataset& ds, const QString& folder, const char* name, const WriteOptions& o,
            QString* error) {
    QString file = QLatin1String(name);
    // A skipped file counts as success. The test is case-sensitive and comes before the
    // upper-casing, so skipFiles takes the lower-case names even when upperCaseNames is set.
    if (o.skipFiles.contains(file)) return true;
    if (o.upperCaseNames) file = file.toUpper();
    if (ds.saveToFile(QDir(folder).filePath(file))) return true;
    *error = ds.lastError();
    return false;
}

} // namespace

// Leaves `y` empty on purpose: write() then computes the samples from the channel number.
std::vector<Wave> defaultWaves() {
    std::vector<Wave> waves;
    for (int c = 1; c <= 12; ++c) {
        Wave w;
        w.chanal = c;
        waves.push_back(w);
    }
    return waves;
}

// `error` must point to a string, as a failed save writes to it unchecked; on success it is left
// alone.
bool write(const QString& folder, const Archive& archive, QString* error,
           const WriteOptions& o) {
    Dataset users, regs, waves, pages;
    users.setFieldDefs(without(userDefs(), QStringLiteral("tuser.cds"), o.dropField, o));
    regs.setFieldDefs(without(regDefs(), QStringLiteral("treg.cds"), o.dropField, o));
    waves.setFieldDefs(without(waveDefs(), QStringLiteral("twavepls.cds"), o.dropField, o));
    pages.setFieldDefs(without(pageDefs(), QStringLiteral("thistory.cds"), o.dropField, o));
    for (Dataset* ds : {&users, &regs, &waves, &pages})
        ds->createDataSet();

    // The counters run through the whole archive and do not restart per patient: if the first
    // patient has two registrations, the second patient's first one gets ID 3.
    int userId = 0, regId = 0, waveId = 0, pageId = 0;
    // Only the link keys IDREG and IDUSER are padded, not the wave's own ID, so a reader has to
    // trim them before matching them to the integer IDs of the other tables.
    const QString pad = o.paddedWaveKeys ? QStringLiteral("  ") : QString();
    for (const Patient& p : archive.patients) {
        ++userId;
        users.append();
        put(users, "ID", userId);
        put(users, "NAME1", p.name1);
        put(users, "NAME2", p.name2);
        put(users, "NAME3", p.name3);
        put(users, "SEX", p.sex);
        put(users, "DATE0", p.date0);
        put(users, "TIME0", p.time0);
        put(users, "PROF", p.prof);
        put(users, "PLACE0", p.place0);
        put(users, "WORKPLAC", p.workplac);
        put(users, "LIVEPLAC", p.liveplac);
        users.post();
        for (const Registration& r : p.registrations) {
            ++regId;
            regs.append();
            put(regs, "ID", regId);
            put(regs, "IDUSER", userId);
            put(regs, "DATEPLS", r.datepls);
            put(regs, "XH", r.xh);
            put(regs, "XM", r.xm);
            put(regs, "XS", r.xs);
            put(regs, "DIAGNOS", r.diagnos);
            put(regs, "APPEAL", r.appeal);
            regs.post();
            // noWaves wins over any waves given. An empty list alone means the 12 default rows, so
            // it cannot express a registration without waves.
            const std::vector<Wave> rows =
                r.noWaves ? std::vector<Wave>{} : r.waves.empty() ? defaultWaves() : r.waves;
            for (const Wave& w : rows) {
                ++waveId;
                waves.append();
                put(waves, "ID", QString::number(waveId));
                put(waves, "IDREG", pad + QString::number(regId));
                put(waves, "IDUSER", pad + QString::number(userId));
                put(waves, "CHANAL", w.chanal);
                put(waves, "IDSERIES", 1.0);
                put(waves, "TPLS", w.tpls);
                put(waves, "DATEPLS", w.datepls);
                for (int i = 0; i < 128; ++i) {
                    // The fallback works per sample, so a short list is filled up and texts past
                    // the 128th are ignored. Channel 3, sample 5 without a text becomes 2048 + 30
                    // + 5 = 2083.
                    const QString y = i < w.y.size()
                                          ? w.y[i]
                                          : QString::number(2048 + w.chanal * 10 + i);
                    waves.field(QStringLiteral("Y%1").arg(i)).setString(y);
                }
                waves.post();
            }
        }
        for (const Page& pg : p.pages) {
            ++pageId;
            pages.append();
            put(pages, "ID", pageId);
            put(pages, "Iduser", userId);
            put(pages, "TEXT", pg.text);
            put(pages, "DATE", pg.date);
            pages.post();
        }
    }
    // Stops at the first failed save: the files before it stay on disk and the later ones are not
    // attempted.
    return finish(users, folder, "tuser.cds", o, error) &&
           finish(regs, folder, "treg.cds", o, error) &&
           finish(waves, folder, "twavepls.cds", o, error) &&
           finish(pages, folder, "thistory.cds", o, error);
}

Archive synthetic(int patients, int registrations, int waveRows, int pages, unsigned seed) {
    // The same arguments give the same archive. Values come from one sequence, patients first and
    // then waves, so an added draw shifts everything after it.
    QRandomGenerator rng(seed);
    const QStringList surnames{"Иванов",  "Ёлкин", "Петров", "Сидоров", "Кузнецов",
                               "Смирнов", "Жуков", "Щукин",  "Абрамов", "Яковлев"};
    Archive a;
    // A negative count would turn into a huge size without the clamp.
    a.patients.resize(std::size_t(std::max(0, patients)));
    for (int i = 0; i < patients; ++i) {
        Patient& p = a.patients[std::size_t(i)];
        // The ten surnames repeat, and the appended index keeps the names distinct.
        p.name1 = surnames[i % surnames.size()] + QString::number(i);
        p.name2 = QStringLiteral("Имя%1").arg(rng.bounded(500));
        p.name3 = QStringLiteral("Отчество");
        p.sex = i % 2 ? QStringLiteral("Ж") : QStringLiteral("М");
        p.date0 = 20000 + rng.bounded(20000);
        p.prof = QStringLiteral("врач");
    }
    // The loops below take remainders by the patient count, so zero must leave here.
    if (patients <= 0) return a;
    // Whole division: 100 rows over 30 registrations gives 3 each, 90 in all, and the rest is
    // dropped. A negative waveRows selects the usual 12.
    const int perReg = registrations > 0 && waveRows >= 0 ? waveRows / registrations : 12;
    for (int r = 0; r < registrations; ++r) {
        Registration reg;
        // Days stop at 28 so that each date exists in its month, and 336 is 12 such months. For r
        // = 340 this gives day 5, month 1, year 2001, written "5.1.2001" without leading zeros.
        const int day = 1 + r % 28, month = 1 + (r / 28) % 12, year = 2000 + r / 336;
        reg.datepls = QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year);
        reg.xh = QString::number(r % 24);
        reg.xm = QString::number((r * 7) % 60);
        reg.xs = QString::number((r * 13) % 60);
        reg.diagnos = QStringLiteral("диагноз %1").arg(r);
        for (int c = 0; c < perReg; ++c) {
            Wave w;
            w.chanal = 1 + c % 12;
            w.tpls = QStringLiteral("0.%1").arg(700 + rng.bounded(300));
            for (int i = 0; i < 128; ++i)
                w.y.append(QString::number(1500 + rng.bounded(1100)));
            reg.waves.push_back(w);
        }
        // With fewer rows than registrations perReg is 0; without the flag write() would put in 12
        // default rows.
        reg.noWaves = perReg == 0;
        // Dealt out in turn, while write() numbers patient by patient, so IDs do not follow r:
        // with 3 patients and 6 registrations, r = 3 gets ID 2 and r = 1 gets ID 3.
        a.patients[std::size_t(r % patients)].registrations.push_back(std::move(reg));
    }
    for (int g = 0; g < pages; ++g)
        a.patients[std::size_t(g % patients)].pages.push_back(
            {QStringLiteral("страница %1").arg(g), 44000.0 + g});
    return a;
}

} // namespace olderarchive
