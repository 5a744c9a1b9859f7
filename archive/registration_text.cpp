#include "archive/registration_text.h"

#include "core/text/charx.h"
#include "core/text/daytime.h"
#include "core/text/numtext.h"
#include "core/wave/tedata.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <climits>
#include <cmath>

namespace regtext {

namespace {

// The keys of lines 1..22, in the order of the file; the older form numbers the same
// lines "01".."22".
enum Key {
    kId,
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
    kTpls,
    kKeyCount
};

constexpr const char* kKeyNames[kKeyCount] = {
    "Id",         "Born", "Created",  "Modified", "Gender",     "FIO",       "NAME1", "NAME2",
    "NAME3",      "JOB",  "ADDRESS0", "ADDRESSJ", "ADDRESSX",   "ID_SENSOR", "TYPE",  "RATING",
    "CreatedReg", "FILE", "NOTES",    "DatePls",  "CreatedPls", "Tpls"};

// ---- writing

QString number(double value) {
    return QString::fromStdString(numtext::formatShortest(value));
}

// A date-time as its day number, which is what the reader takes, and the readable date
// after " = ". The shortest exact text keeps an imported registration equal to its source.
QString dateLine(const char* key, double value) {
    return QLatin1String(key) + u'=' + number(value) + QStringLiteral(" = ") +
           daytime::format(QStringLiteral("dd-mm-yyyy hh:nn"), value);
}

// A line break inside a value would end the line in the file and shift every line after.
QString textLine(const char* key, const QString& value) {
    QString flat = value;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flat.replace(u'\r', u' ');
    flat.replace(u'\n', u' ');
    return QLatin1String(key) + u'=' + flat;
}

QString intLine(const char* key, int value) {
    return QLatin1String(key) + u'=' + QString::number(value);
}

// ---- reading

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// The numeric part of a value: the text before a further "=" (a date-time line carries
// its readable form after " = ").
QStringView numericPart(QStringView value) {
    const qsizetype eq = value.indexOf(u'=');
    return eq < 0 ? value : value.left(eq);
}

// A plain decimal ("-12.50", " 0,812") as the file is written; nullopt for anything else.
std::optional<double> readPlainDecimal(QStringView text) {
    char buf[40];
    int n = 0;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        buf[n++] = char(text[i++].unicode());
    int digits = 0, fraction = -1;
    for (; i < text.size() && n < int(sizeof buf) - 1; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
            if (fraction >= 0) ++fraction;
        } else if ((c == u'.' || c == u',') && fraction < 0 && digits > 0) {
            fraction = 0;
        } else {
            break;
        }
        buf[n++] = char(c);
    }
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i != text.size() || digits == 0 || fraction == 0) return std::nullopt;
    return numtext::parseDouble(std::string_view(buf, n));
}

// Numbers follow the program's string rules: ',' or '.' as the decimal separator, and
// whatever the string class makes of a text that is no plain number. A value beyond the
// doubles (or "nan") reads as 0 like any other unreadable number: no period, sample or
// date-time of the archive can be infinite.
double readNumber(QStringView text) {
    double v = 0.0;
    if (const std::optional<double> plain = readPlainDecimal(text)) {
        v = *plain;
    } else {
        CHARx number(text.toUtf8().toStdString());
        v = number.ToDouble();
    }
    return std::isfinite(v) ? v : 0.0;
}

std::optional<int> readInteger(QStringView value) {
    const QByteArray text = trimBlanks(numericPart(value)).toLatin1();
    const std::optional<long long> v =
        numtext::parseInt(std::string_view(text.data(), text.size()));
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

// Field k (from 0) of a ';'-separated list; missing fields read as 0.
template <typename Sink> void readList(QStringView list, int count, Sink sink) {
    int k = 0;
    for (QStringView field : list.tokenize(u';')) {
        if (k == count) break;
        sink(k++, field.isEmpty() ? 0.0 : readNumber(field));
    }
    for (; k < count; ++k)
        sink(k, 0.0);
}

// The day numbers a date field may hold: from 1800 (the calendar's first year) to the
// last day of 9999. 0 is the empty date.
const double kFirstDayNumber = daytime::fromDate(QDate(1800, 1, 1));
const double kLastDayNumber = daytime::fromDate(QDate(9999, 12, 31)) + 1.0;

// A date field's day number; nullopt for a text that is no plain number (a date written
// as "31.02.1980" would read as the day 31.02) or a day outside the calendar. An empty
// value is the empty date.
std::optional<double> readDayNumber(QStringView value) {
    const QStringView text = trimBlanks(value);
    if (text.isEmpty()) return 0.0;
    const std::optional<double> v = readPlainDecimal(text);
    if (!v || !(*v >= kFirstDayNumber && *v < kLastDayNumber)) return std::nullopt;
    return v;
}

// "Data[000]" or "Data[037]–Data[127]" for runs of missing data lines.
QString missingDataLines(const std::array<bool, kWaveSamples>& seen) {
    QStringList runs;
    const auto name = [](int i) {
        return QStringLiteral("Data[%1]").arg(i, 3, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < kWaveSamples;) {
        if (seen[i]) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < kWaveSamples && !seen[last + 1])
            ++last;
        runs << (last == i ? name(i) : name(i) + QChar(0x2013) + name(last));
        i = last + 1;
    }
    return runs.join(QStringLiteral(", "));
}

int keyIndex(QStringView key, bool* older) {
    if (key.size() == 2 && key[0].isDigit() && key[1].isDigit()) {
        const int n = (key[0].unicode() - '0') * 10 + (key[1].unicode() - '0');
        if (n >= 1 && n <= kKeyCount) {
            *older = true;
            return n - 1;
        }
        return -1;
    }
    *older = false;
    for (int i = 0; i < kKeyCount; ++i)
        if (key == QLatin1String(kKeyNames[i])) return i;
    return -1;
}

// A data line's key is some name followed by "[index]"; the index is decimal, so
// "Data[010]" is line 10. Returns -1 when the key is not of that shape.
int dataIndex(QStringView key) {
    if (!key.endsWith(u']')) return -1;
    const qsizetype open = key.indexOf(u'[');
    if (open < 0) return -1;
    const QStringView digits = trimBlanks(key.mid(open + 1, key.size() - open - 2));
    if (digits.isEmpty() || digits.size() > 6) return -1;
    int index = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return -1;
        index = index * 10 + (c.unicode() - '0');
    }
    return index;
}

// Older data lines hold per channel the cosine coefficients 0..63 in lines 0..63 and the
// sine coefficients in lines 64..127; the samples are the series over the own harmonics.
void decodeOlderWaves(TPulseRecord& record) {
    constexpr int half = kWaveSamples / 2;
    for (int k = 0; k < kArchiveChannels; ++k) {
        auto& y = record.Wave[k].Y;
        std::array<double, kWaveSamples> cosines{}, sines{};
        std::copy(y.begin(), y.begin() + half, cosines.begin());
        std::copy(y.begin() + half, y.end(), sines.begin());
        TEDATA wave(kWaveSamples);
        wave.SetSpectrum(cosines.data(), sines.data(), kWaveSamples);
        for (int i = 0; i < kWaveSamples; ++i)
            y[i] = wave.SeriesAt(i);
    }
}

} // namespace

QStringList Write(const TPulseRecord& r) {
    QStringList out;
    out.reserve(kLineCount);
    const TUserRecord& u = r.User;
    const TRegRecord& g = r.Reg;
    out << intLine("Id", u.ID) << dateLine("Born", u.BORN) << dateLine("Created", u.CREATED)
        << dateLine("Modified", u.MODIFIED) << intLine("Gender", u.GENDER) << textLine("FIO", u.FIO)
        << textLine("NAME1", u.NAME1) << textLine("NAME2", u.NAME2) << textLine("NAME3", u.NAME3)
        << textLine("JOB", u.JOB) << textLine("ADDRESS0", u.ADDRESS0)
        << textLine("ADDRESSJ", u.ADDRESSJ) << textLine("ADDRESSX", u.ADDRESSX)
        << textLine("ID_SENSOR", g.ID_SENSOR) << textLine("TYPE", g.TYPE)
        << intLine("RATING", g.RATING) << dateLine("CreatedReg", g.CREATED)
        << textLine("FILE", g.FILE) << textLine("NOTES", g.NOTES)
        << dateLine("DatePls", r.Wave[0].DatePls) << dateLine("CreatedPls", r.Wave[0].CREATED);

    std::string line = "Tpls=";
    for (int k = 0; k < kArchiveChannels; ++k)
        line += numtext::formatFixedWidth(r.Wave[k].TPLS, 6, 3) + ';';
    out << QString::fromStdString(line);

    for (int i = 0; i < kWaveSamples; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Data[%03i]=", i);
        line = key;
        for (int k = 0; k < kArchiveChannels; ++k)
            line += numtext::formatFixedWidth(r.Wave[k].Y[i], 6, 2) + ';';
        out << QString::fromStdString(line);
    }
    return out;
}

ParseResult Parse(const QStringList& lines, const OlderFormMask* mask) {
    ParseResult result;
    TPulseRecord& r = result.record;
    std::array<bool, kWaveSamples> dataSeen{};
    bool anyData = false;
    bool tplsSeen = false;

    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line(lines[n]);
        while (!line.isEmpty() && (line.front() == QChar(0xFEFF) || isBlank(line.front())))
            line = line.mid(1);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QStringView key = trimBlanks(line.left(eq));
        const QStringView value = line.mid(eq + 1);

        bool older = false;
        const int k = keyIndex(key, &older);
        if (k < 0) {
            const int index = dataIndex(key);
            if (index < 0) continue;
            ++result.recognised;
            if (index >= kWaveSamples) continue;
            dataSeen[index] = true;
            anyData = true;
            readList(numericPart(value), kArchiveChannels,
                     [&](int slot, double v) { r.Wave[slot].Y[index] = v; });
            continue;
        }
        ++result.recognised;
        if (older && k == kBorn) result.olderForm = true;

        auto integer = [&](int& field) {
            const std::optional<int> v = readInteger(value);
            if (!v) {
                result.errorLine = static_cast<int>(n + 1);
                result.error = QCoreApplication::translate("RegistrationText",
                                                           "Строка %1: \"%2\" не целое число")
                                   .arg(n + 1)
                                   .arg(trimBlanks(numericPart(value)).toString());
                return false;
            }
            field = *v;
            return true;
        };
        auto date = [&](double& field) {
            const std::optional<double> v = readDayNumber(numericPart(value));
            if (!v) {
                result.errorLine = static_cast<int>(n + 1);
                result.error = QCoreApplication::translate(
                                   "RegistrationText",
                                   "Строка %1: поле %2 = \"%3\" не является датой (числом дней от "
                                   "30.12.1899 в пределах лет 1800–9999)")
                                   .arg(n + 1)
                                   .arg(key.toString(), trimBlanks(numericPart(value)).toString());
                return false;
            }
            field = *v;
            return true;
        };
        auto text = [&]() { return value.toString(); };

        switch (k) {
        case kId:
            if (!integer(r.User.ID)) return result;
            break;
        case kBorn:
            if (!date(r.User.BORN)) return result;
            break;
        case kCreated:
            if (!date(r.User.CREATED)) return result;
            break;
        case kModified:
            if (!date(r.User.MODIFIED)) return result;
            break;
        case kGender:
            if (!integer(r.User.GENDER)) return result;
            break;
        case kFio:
            r.User.FIO = text();
            break;
        case kName1:
            r.User.NAME1 = text();
            break;
        case kName2:
            r.User.NAME2 = text();
            break;
        case kName3:
            r.User.NAME3 = text();
            break;
        case kJob:
            r.User.JOB = text();
            break;
        case kAddress0:
            r.User.ADDRESS0 = text();
            break;
        case kAddressJ:
            r.User.ADDRESSJ = text();
            break;
        case kAddressX:
            r.User.ADDRESSX = text();
            break;
        case kIdSensor:
            r.Reg.ID_SENSOR = text();
            break;
        case kType:
            r.Reg.TYPE = text();
            break;
        case kRating:
            if (!integer(r.Reg.RATING)) return result;
            break;
        case kCreatedReg:
            if (!date(r.Reg.CREATED)) return result;
            break;
        case kFile:
            r.Reg.FILE = text();
            break;
        case kNotes:
            r.Reg.NOTES = text();
            break;
        case kDatePls: {
            double v = 0.0;
            if (!date(v)) return result;
            for (int s = 0; s < kArchiveChannels; ++s)
                r.Wave[s].DatePls = v;
            break;
        }
        case kCreatedPls: {
            double v = 0.0;
            if (!date(v)) return result;
            for (int s = 0; s < kArchiveChannels; ++s)
                r.Wave[s].CREATED = v;
            break;
        }
        case kTpls:
            tplsSeen = true;
            readList(numericPart(value), kArchiveChannels, [&](int slot, double v) {
                r.Wave[slot].TPLS = v;
                r.Wave[slot].CHANNEL = slot + 1;
            });
            break;
        default:
            break;
        }
    }

    if (result.recognised == 0) {
        result.error = QCoreApplication::translate("RegistrationText",
                                                   "В файле нет ни одной строки регистрации");
        return result;
    }
    // A file cut short: its data lines began (or the line before them came) and stopped.
    // Their zeros would pass for samples of the registration.
    const bool allData = std::all_of(dataSeen.begin(), dataSeen.end(), [](bool b) { return b; });
    if ((anyData || tplsSeen) && !allData) {
        result.error = QCoreApplication::translate(
                           "RegistrationText",
                           "Файл неполон: в нем нет строк волн %1. Вероятно, файл обрезан.")
                           .arg(missingDataLines(dataSeen));
        return result;
    }
    // A wave read from data lines belongs to its channel, also without a "Tpls=" line:
    // without a channel number the paste would store no wave row of it.
    if (anyData)
        for (int s = 0; s < kArchiveChannels; ++s)
            r.Wave[s].CHANNEL = s + 1;

    if (result.olderForm) {
        if (!mask) {
            result.error = QCoreApplication::translate(
                "RegistrationText", "Файл записан в старом формате; его волны нельзя прочитать без "
                                    "таблицы маски старого формата");
            return result;
        }
        for (int i = 0; i < kWaveSamples; ++i)
            if (dataSeen[i])
                for (int s = 0; s < kArchiveChannels; ++s)
                    r.Wave[s].Y[i] -= (*mask)[i][s];
        decodeOlderWaves(r);
    }
    result.ok = true;
    return result;
}

QString ExportFileName(const TUserRecord& user, const TRegRecord& reg) {
    QString name = user.FIO + QStringLiteral("_N") + QString::number(reg.ID) + u'_' +
                   daytime::format(QStringLiteral("ddmmyyyy_hhnn"), reg.CREATED) +
                   QStringLiteral(".vz4r");
    name.replace(u'/', u'_');
    name.replace(QChar(0), u'_');
    return name;
}

} // namespace regtext
