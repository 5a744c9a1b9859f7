#pragma once
// The run log of the whole program, shown on the sensor panel's page "4. Журнал работы":
// newest line first, each stamped "dd-mm-yyyy hh:nn:ss:zzz: ". Before a line goes in, the
// oldest lines beyond 2000 are dropped, so the log never holds more than 2001.

#include <QString>
#include <deque>
#include <functional>

class SensorLog {
public:
    static constexpr int kKeptLines = 2000;
    static constexpr int kMaxTextLength = 5115;
    using Clock = std::function<double()>; // day numbers

    explicit SensorLog(Clock clock = {});

    // Adds one line; returns it as stored (stamp, ": ", the text cut to 5115 characters).
    QString add(const QString& text);
    int count() const { return int(lines_.size()); }
    // Line i, 0 the newest; "" outside.
    QString line(int i) const;
    // Called after each add with the new line and the number of oldest lines dropped.
    std::function<void(const QString& line, int dropped)> onAdded;

private:
    Clock clock_;
    std::deque<QString> lines_;
};
