#pragma once
// The run's duration as the results windows show it: "hh:nn:ss", taken to the second.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace tavrix::run {

// The current date and time with a resolution of one second.
QDateTime RunClock();

// The difference taken as a time of day: two digits each for hours, minutes and seconds, so a
// run of 24 hours or more shows only the part beyond whole days.
QString ExecTimeText(int64_t seconds);
QString ExecTimeText(const QDateTime& start, const QDateTime& end);

}  // namespace tavrix::run
