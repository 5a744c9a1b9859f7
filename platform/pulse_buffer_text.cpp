// The registration text file (".vz4r"): 150 lines of key "=" value.
#include "core/charx.h"
#include "core/daytime.h"
#include "core/numtext.h"
#include "core/textfile.h"
#include "platform/pulse_buffer.h"

#include <climits>

namespace {

// One data line per sample: with the 22 keyed lines before them they make up the file's 150 lines.
constexpr int kDataLines = archive::kWaveSamples;

QString number(double x) {
    return QString::fromStdString(numtext::formatShortest(x));
}

// A day number written so that it reads back exactly, followed by the readable date.
QString dateTimeValue(double x) {
    // The " = " with its spaces is the mark at which readNumber cuts, so both must change
    // together.
    return number(x) + QStringLiteral(" = ") +
           daytime::format(QStringLiteral("dd-mm-yyyy hh:nn"), x);
}

// One value per line: a line break inside a text would split it.
QString textValue(QString s) {
    // The pair goes first so that it becomes one space: "a\r\nb" gives "a b", not two spaces
    // between the letters.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// The ';' closes each value, the last one included; valueList drops the empty piece this leaves at
// the end. For example, 1.5 with two decimals gives "  1.50;".
QString fixed(double v, int decimals) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 6, decimals)) + u';';
}

// The program's decimal reading: ',' or '.', 0 for a text that holds no number.
double readNumber(const QString& value) {
    // Drops the readable date that dateTimeValue appends: "44000.25 = " followed by a date reads
    // as 44000.25. A value without the mark is read whole.
    const qsizetype cut = value.indexOf(QLatin1String(" = "));
    CHARx text(cut >= 0 ? value.left(cut) : value);
    return text.ToDouble();
}

// On failure *out is untouched and *error is written without a null test, so callers must pass a
// real string; the parser passes its own local one.
bool readInteger(const QString& key, const QString& value, int* out, QString* error) {
    const auto v = numtext::parseInt(value.trimmed().toStdString());
    // The parsed number can be wider than int, so the range is tested before the narrowing cast.
    if (!v || *v < INT_MIN || *v > INT_MAX) {
        *error = QStringLiteral("\"%1=\" needs a whole number, not \"%2\"").arg(key, value);
        return false;
    }
    *out = int(*v);
    return true;
}

// Empty pieces vanish in the middle too, and later values move up: "1;;3" gives the two items 1
// and 3.
QStringList valueList(const QString& value) {
    return value.split(u';', Qt::SkipEmptyParts);
}

// A missing item counts as 0, so a list shorter than 12 still sets every channel.
double listItem(const QStringList& items, int k) {
    return k < items.size() ? readNumber(items[k]) : 0.0;
}

// The numbers are part of the older file form, where "02" stands for kBorn, and they also index
// kKeyNames. A new key belongs at the end, with its name added there and the loop bound in
// keyNumber moved.
enum Key {
    kId = 1,
    kBorn,
    kCreated,
    kModified,
    kGender,
    kFio,
    kName1,
    kName2,
    kName3,
    kJob,
    kAddress0,
    kAddressJ,
    kAddressX,
    kIdSensor,
    kType,
    kRating,
    kCreatedReg,
    kFile,
    kNotes,
    kDatePls,
    kCreatedPls,
    kTpls
};

// Must follow the order of Key. Index 0 is only a filler, because the keys start at 1.
const char* const kKeyNames[] = {
    "",       "Id",         "Born", "Created",  "Modified", "Gender",     "FIO",       "NAME1",
    "NAME2",  "NAME3",      "JOB",  "ADDRESS0", "ADDRESSJ", "ADDRESSX",   "ID_SENSOR", "TYPE",
    "RATING", "CreatedReg", "FILE", "NOTES",    "DatePls",  "CreatedPls", "Tpls"};

// The key's number 1..22 by name or by its older two-digit form; 0 for any other key.
int keyNumber(const QString& key) {
    for (int k = kId; k <= kTpls; ++k) {
        // The whole key must match, including case: "Born" and "02" both give 2, while "born" and
        // "2" give 0.
        if (key == QLatin1String(kKeyNames[k])) return k;
        if (key == QString::asprintf("%02d", k)) return k;
    }
    return 0;
}

} // namespace

// Everything is gathered in a local record and moved to *out only at the end, so a failure leaves
// *out alone. Keys may come in any order, a repeated key overwrites the earlier value, and an
// absent one keeps its default. `error` may be null.
bool ParseRegistrationText(const QStringList& lines, ParsedRegistrationText* out, QString* error) {
    ParsedRegistrationText parsed;
    TPulseRecord& rec = parsed.record;
    QString err;
    for (const QString& raw : lines) {
        // Skips a byte order mark, spaces and control characters ahead of the key, which would
        // otherwise not be recognised.
        qsizetype start = 0;
        while (start < raw.size() &&
               (raw.at(start) == QChar(0xFEFF) || raw.at(start).unicode() <= 32))
            ++start;
        // Only the first '=' separates, so a value may contain more of them: "NOTES=a=b" gives
        // "a=b". Lines without one are passed over.
        const qsizetype eq = raw.indexOf(u'=', start);
        if (eq < 0) continue;
        const QString key = raw.mid(start, eq - start);
        const QString value = raw.mid(eq + 1);

        if (key.endsWith(u']')) {
            const qsizetype open = key.indexOf(u'[');
            if (open < 0) continue;
            // Takes what stands between the brackets: for "Data[007]" that is 3 characters from
            // position 5, "007". The name before the bracket is not compared. A bad or
            // out-of-range index skips the line, which also protects the write into Y below.
            const auto index =
                numtext::parseInt(key.mid(open + 1, key.size() - open - 2).trimmed().toStdString());
            if (!index || *index < 0 || *index >= kDataLines) continue;
            const QStringList items = valueList(value);
            for (int k = 0; k < 12; ++k) {
                TWaveSlot& s = rec.Waves[std::size_t(k)];
                s.Y[std::size_t(*index)] = listItem(items, k);
                // The file holds no channel numbers; they follow from the column. Setting them
                // lets PasteAsRegistration accept the slots.
                s.CHANNEL = k + 1;
            }
            continue;
        }
        const int k = keyNumber(key);
        // Inside this switch `continue` goes on to the next line of the file, while `break` falls
        // out to the error return below it. Only a failed readInteger may break, so a new case has
        // to end with `continue`.
        switch (k) {
        case kId:
            if (!readInteger(key, value, &rec.User.ID, &err)) break;
            continue;
        case kBorn:
            rec.User.BORN = readNumber(value);
            // This key alone marks the older form; other two-digit keys are read without setting
            // the flag.
            if (key == QLatin1String("02")) parsed.olderForm = true;
            continue;
        case kCreated:
            rec.User.CREATED = readNumber(value);
            continue;
        case kModified:
            rec.User.MODIFIED = readNumber(value);
            continue;
        case kGender:
            if (!readInteger(key, value, &rec.User.GENDER, &err)) break;
            continue;
        case kFio:
            rec.User.FIO = value;
            continue;
        case kName1:
            rec.User.NAME1 = value;
            continue;
        case kName2:
            rec.User.NAME2 = value;
            continue;
        case kName3:
            rec.User.NAME3 = value;
            continue;
        case kJob:
            rec.User.JOB = value;
            continue;
        case kAddress0:
            rec.User.ADDRESS0 = value;
            continue;
        case kAddressJ:
            rec.User.ADDRESSJ = value;
            continue;
        case kAddressX:
            rec.User.ADDRESSX = value;
            continue;
        case kIdSensor:
            rec.Reg.ID_SENSOR = value;
            continue;
        case kType:
            rec.Reg.TYPE = value;
            continue;
        case kRating:
            if (!readInteger(key, value, &rec.Reg.RATING, &err)) break;
            continue;
        case kCreatedReg:
            rec.Reg.CREATED = readNumber(value);
            continue;
        case kFile:
            rec.Reg.FILE = value;
            continue;
        case kNotes:
            rec.Reg.NOTES = value;
            continue;
        case kDatePls:
            for (int s = 0; s < 12; ++s)
                rec.Waves[std::size_t(s)].DatePls = readNumber(value);
            continue;
        case kCreatedPls:
            // The file has one creation date for all waves. WriteText takes it from slot 0, so
            // after a write and a read the twelve slots share that date.
            for (int s = 0; s < 12; ++s)
                rec.Waves[std::size_t(s)].CREATED = readNumber(value);
            continue;
        case kTpls: {
            const QStringList items = valueList(value);
            for (int s = 0; s < 12; ++s) {
                rec.Waves[std::size_t(s)].TPLS = listItem(items, s);
                rec.Waves[std::size_t(s)].CHANNEL = s + 1;
            }
            continue;
        }
        default:
            continue; // not a key of this file
        }
        if (error) *error = err;
        return false;
    }
    *out = std::move(parsed);
    return true;
}

void TPulseBuffer::WriteText() {
    Lines.clear();
    Lines << QStringLiteral("Id=%1").arg(User.ID)
          << QStringLiteral("Born=") + dateTimeValue(User.BORN)
          << QStringLiteral("Created=") + dateTimeValue(User.CREATED)
          << QStringLiteral("Modified=") + dateTimeValue(User.MODIFIED)
          << QStringLiteral("Gender=%1").arg(User.GENDER)
          << QStringLiteral("FIO=") + textValue(User.FIO)
          << QStringLiteral("NAME1=") + textValue(User.NAME1)
          << QStringLiteral("NAME2=") + textValue(User.NAME2)
          << QStringLiteral("NAME3=") + textValue(User.NAME3)
          << QStringLiteral("JOB=") + textValue(User.JOB)
          << QStringLiteral("ADDRESS0=") + textValue(User.ADDRESS0)
          << QStringLiteral("ADDRESSJ=") + textValue(User.ADDRESSJ)
          << QStringLiteral("ADDRESSX=") + textValue(User.ADDRESSX)
          << QStringLiteral("ID_SENSOR=") + textValue(Reg.ID_SENSOR)
          << QStringLiteral("TYPE=") + textValue(Reg.TYPE)
          << QStringLiteral("RATING=%1").arg(Reg.RATING)
          << QStringLiteral("CreatedReg=") + dateTimeValue(Reg.CREATED)
          << QStringLiteral("FILE=") + textValue(Reg.FILE)
          << QStringLiteral("NOTES=") + textValue(Reg.NOTES)
          << QStringLiteral("DatePls=") + dateTimeValue(Waves[0].DatePls)
          << QStringLiteral("CreatedPls=") + dateTimeValue(Waves[0].CREATED);
    QString tpls = QStringLiteral("Tpls=");
    for (int k = 0; k < 12; ++k)
        tpls += fixed(Waves[std::size_t(k)].TPLS, 3);
    Lines << tpls;
    for (int i = 0; i < kDataLines; ++i) {
        // The index is padded to three digits: sample 7 is written as "Data[007]=".
        QString line = QString::asprintf("Data[%03i]=", i);
        for (int k = 0; k < 12; ++k)
            line += fixed(Waves[std::size_t(k)].Y[std::size_t(i)], 2);
        Lines << line;
    }
}

bool TPulseBuffer::ReadText(QString* error) {
    ParsedRegistrationText parsed;
    QString err;
    if (!ParseRegistrationText(Lines, &parsed, &err)) {
        if (error) *error = err;
        return false;
    }
    // Tested before the buffer is assigned, so a refused file changes nothing in it.
    if (parsed.olderForm) {
        // Its coefficients carry an additive mask whose table is not known here; decoding
        // without it would give wrong waves.
        if (error)
            *error = QStringLiteral("The file is in the older form with two-digit keys, "
                                    "which cannot be read yet");
        return false;
    }
    // Assigns only the record part, which leaves Lines and the archive pointer alone. The whole
    // record is replaced: fields the file does not carry, such as Reg.ID, return to their
    // defaults.
    static_cast<TPulseRecord&>(*this) = parsed.record;
    return true;
}

// WriteText rebuilds Lines from the buffer, so lines added earlier with AddLine are not saved.
bool TPulseBuffer::SaveTextFile(const QString& path, QString* error) {
    WriteText();
    return textfile::writeLines(path, Lines, error);
}

bool TPulseBuffer::LoadTextFile(const QString& path, QString* error) {
    const textfile::ReadResult r = textfile::readLines(path);
    if (!r.ok) {
        if (error) *error = r.error;
        return false;
    }
    // ReadText parses Lines, so the new text has to be put there first. On failure the former
    // lines come back and Lines and the record are both as before the call.
    const QStringList previous = Lines;
    Lines = r.lines;
    if (ReadText(error)) return true;
    Lines = previous;
    return false;
}

QString TPulseBuffer::ExportFileName() const {
    // With FIO "Doe" and registration 7 the name starts "Doe_N7_". arg() works on the literal
    // alone, so a "%1" inside FIO is left as it is. After reading a text file Reg.ID is 0, which
    // gives "_N0_".
    QString name = User.FIO + QStringLiteral("_N%1_").arg(Reg.ID) +
                   daytime::format(QStringLiteral("ddmmyyyy_hhnn"), Reg.CREATED) +
                   QStringLiteral(".vz4r");
    // A '/' would be taken as a folder separator, and a null character would end the name early in
    // system calls.
    name.replace(u'/', u'_');
    name.replace(QChar(0), u'_');
    return name;
}
