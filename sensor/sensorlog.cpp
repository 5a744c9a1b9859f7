/*
 * Stamps each text, puts it at the front of the deque and tells the listener.
 */
#include "sensor/sensorlog.h"

#include "core/text/daytime.h"

SensorLog::SensorLog(Clock clock) : clock_(clock ? std::move(clock) : Clock(&daytime::now)) {}

QString SensorLog::add(const QString& text) {
    int dropped = 0;
    // Trimming comes before the insert: at 2001 lines one is dropped, and the new line makes 2001
    // again.
    while (count() > kKeptLines) {
        lines_.pop_back();
        ++dropped;
    }
    const QString line = daytime::format(QStringLiteral("dd-mm-yyyy hh:nn:ss:zzz"), clock_()) +
                         QStringLiteral(": ") + text.left(kMaxTextLength);
    lines_.push_front(line);
    if (onAdded) onAdded(line, dropped);
    return line;
}

QString SensorLog::line(int i) const {
    return i >= 0 && i < count() ? lines_[std::size_t(i)] : QString();
}
