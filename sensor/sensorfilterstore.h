#pragma once
// The filter archive "sensor.cds": stored options texts per sensor (dataset DataSetSensor,
// ordered by CHANGE). While a sensor is chosen the dataset shows that sensor's rows only.
// Every post and delete reaches the file at once (the change only), so a crash loses no
// saved row; once opened, the dataset stays open for the rest of the run.

#include "platform/datasets/dataset.h"

#include <QString>
#include <optional>

class SensorFilterStore {
public:
    static constexpr const char* kFileName = "sensor.cds";
    static constexpr const char* kFactoryName = "Factory settings";

    // The file lives in `folder` (the program folder in the program, a temporary one in tests).
    explicit SensorFilterStore(const QString& folder);

    Dataset& dataset() { return data_; }
    const Dataset& dataset() const { return data_; }
    QString filePath() const;
    // Open after the first successful load.
    bool isOpen() const { return data_.isActive(); }
    QString lastError() const { return error_; }

    // Opens the file, creating it empty when it does not exist; an open dataset stays as it
    // is. False (and lastError naming the file) when it cannot be read or created; the
    // file is then left as it was.
    bool open();
    // Shows the rows of one sensor; the id is compared by value, so no id changes what
    // is matched. Returns the number of its rows; *factory gets those named
    // "Factory settings".
    int selectSensor(const QString& sensorId, int* factory = nullptr);
    int visibleCount() const { return data_.isActive() ? data_.recordCount() : 0; }

    // Appends a row (CREATED and CHANGE now) and writes it; the new row is current.
    bool appendRow(const QString& name, const QString& sensorId, const QString& options,
                   double now);
    // The current row's options text; nullopt when no row is visible.
    std::optional<QString> currentOptions() const;
    // CHANGE := now on the current row, written at once.
    bool stampCurrent(double now);
    bool renameCurrent(const QString& name);
    // Deletes the current row and writes the change.
    bool deleteCurrent();
    // Writes what is not written yet (a delete made through the grid's navigator).
    bool write();

private:
    bool fail(const QString& message);

    QString folder_;
    Dataset data_{QStringLiteral("DataSetSensor")};
    QString sensorId_;
    QString error_;
};
