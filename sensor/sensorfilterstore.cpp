/*
 * Keeps named options texts in one dataset file and shows one sensor's rows at a time. open() has
 * to succeed first; until then the row operations refuse with false, nullopt or 0. selectSensor()
 * sets the filter, and the current-row methods then act on the row where the dataset's cursor
 * stands. Changes go in through a post or a delete and end in write(), which saves only when the
 * dataset is dirty.
 */
#include "sensor/sensorfilterstore.h"

#include <QDir>
#include <QFileInfo>

namespace {

QList<FieldDef> sensorFields() {
    return {
        {QStringLiteral("NAME"), FieldType::WideString, 40, false},
        {QStringLiteral("CHANGE"), FieldType::DateTime, 0, false},
        {QStringLiteral("CREATED"), FieldType::DateTime, 0, false},
        {QStringLiteral("SENSOR_ID"), FieldType::String, 40, false},
        {QStringLiteral("Options"), FieldType::String, 100, false},
    };
}

} // namespace

SensorFilterStore::SensorFilterStore(const QString& folder) : folder_(folder) {}

QString SensorFilterStore::filePath() const {
    return QDir(folder_).filePath(QString::fromLatin1(kFileName));
}

// Returns false so that a caller can end with "return fail(...)". Only open() clears the text, and
// a refusal on a closed or empty dataset sets none, so lastError() may still hold the message of
// an earlier failure.
bool SensorFilterStore::fail(const QString& message) {
    error_ = message;
    return false;
}

bool SensorFilterStore::open() {
    if (data_.isActive()) return true;
    const QString path = filePath();
    data_.setFileName(path);
    if (QFileInfo::exists(path)) {
        if (!data_.open()) return fail(data_.lastError());
    } else {
        data_.setFieldDefs(sensorFields());
        data_.createDataSet();
        if (!data_.save()) {
            // The text is copied before close(), so that the message reported is the one from the
            // save. Closing also lets a later open() start over instead of taking the unsaved
            // dataset for an open one.
            const QString error = data_.lastError();
            data_.close();
            return fail(error);
        }
    }
    for (const char* name : {"NAME", "CHANGE", "SENSOR_ID", "Options"}) {
        if (data_.fieldIndex(QString::fromLatin1(name)) < 0) {
            data_.close();
            return fail(QStringLiteral("%1: field %2 missing").arg(path, QLatin1String(name)));
        }
    }
    data_.setIndexFieldNames(QStringLiteral("CHANGE"));
    // Nothing to merge before a delete: every change is written as it happens.
    data_.beforeDelete = [](Dataset& ds) {
        ds.mergeChangeLog();
        return true;
    };
    // Posts from anywhere (the panel, the grid, a row move) reach the file at once.
    data_.afterPost = [this](Dataset&) { write(); };
    error_.clear();
    return true;
}

bool SensorFilterStore::deleteCurrent() {
    if (!data_.isActive() || data_.isEmpty()) return false;
    if (!data_.deleteRecord()) return fail(data_.lastError());
    return write();
}

int SensorFilterStore::selectSensor(const QString& sensorId, int* factory) {
    if (factory) *factory = 0;
    if (!data_.isActive()) return 0;
    sensorId_ = sensorId;
    const int idField = data_.fieldIndex(u"SENSOR_ID");
    const int nameField = data_.fieldIndex(u"NAME");
    // The factory rows need a narrower filter, so they are counted first; the sensor filter set
    // below replaces it and stays in force. Both lambdas capture by value because the dataset goes
    // on using the filter after this call returns.
    if (factory) {
        const QString factoryName = QString::fromLatin1(kFactoryName);
        data_.setFilter([idField, nameField, sensorId, factoryName](const RowRef& r) {
            return r.asString(idField) == sensorId && r.asString(nameField) == factoryName;
        });
        data_.setFiltered(true);
        *factory = data_.recordCount();
    }
    data_.setFilter(
        [idField, sensorId](const RowRef& r) { return r.asString(idField) == sensorId; });
    data_.setFiltered(true);
    return data_.recordCount();
}

bool SensorFilterStore::appendRow(const QString& name, const QString& sensorId,
                                  const QString& options, double now) {
    if (!data_.isActive()) return false;
    if (!data_.append()) return fail(data_.lastError());
    data_.field(u"NAME").setString(name);
    data_.field(u"CREATED").setDouble(now);
    data_.field(u"CHANGE").setDouble(now);
    data_.field(u"SENSOR_ID").setString(sensorId);
    data_.field(u"Options").setString(options);
    if (!data_.post()) {
        // As in open(), the error is copied before the clean-up call; cancel() then gives up the
        // row that could not be posted.
        const QString error = data_.lastError();
        data_.cancel();
        return fail(error);
    }
    // The afterPost handler has already called write() but drops its result. This second call
    // returns true when nothing is left dirty; otherwise it tries the save again and passes the
    // failure to the caller.
    return write();
}

std::optional<QString> SensorFilterStore::currentOptions() const {
    if (!data_.isActive() || data_.isEmpty()) return std::nullopt;
    const int f = data_.fieldIndex(u"Options");
    return data_.currentRow().asString(f);
}

bool SensorFilterStore::stampCurrent(double now) {
    if (!data_.isActive() || data_.isEmpty()) return false;
    if (!data_.edit()) return fail(data_.lastError());
    data_.field(u"CHANGE").setDouble(now);
    if (!data_.post()) return fail(data_.lastError());
    return write();
}

bool SensorFilterStore::renameCurrent(const QString& name) {
    if (!data_.isActive() || data_.isEmpty()) return false;
    if (!data_.edit()) return fail(data_.lastError());
    data_.field(u"NAME").setString(name);
    if (!data_.post()) return fail(data_.lastError());
    return write();
}

bool SensorFilterStore::write() {
    if (!data_.isActive()) return false;
    if (!data_.isDirty()) return true;
    if (!data_.save()) return fail(data_.lastError());
    return true;
}
