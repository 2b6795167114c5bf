/*
 * Formats elapsed seconds as hh:nn:ss. RunClock drops the milliseconds, so the start and end of a
 * run differ by whole seconds.
 */
#include "run/ExecTime.h"

namespace tavrix::run {

namespace {
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
}

QDateTime RunClock() {
    QDateTime now = QDateTime::currentDateTime();
    // Zeroes the milliseconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString ExecTimeText(int64_t seconds) {
    // For example, 90061 becomes 3661, which is 01:01:01. A run of -5 becomes 86395, which is
    // 23:59:55.
    int64_t ofDay = seconds % kSecondsPerDay;
    if (ofDay < 0) ofDay += kSecondsPerDay;  // a clock set back during the run
    const auto twoDigits = [](int64_t n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    return twoDigits(ofDay / 3600) + QLatin1Char(':') + twoDigits(ofDay / 60 % 60) +
           QLatin1Char(':') + twoDigits(ofDay % 60);
}

QString ExecTimeText(const QDateTime& start, const QDateTime& end) {
    return ExecTimeText(start.secsTo(end));
}

}  // namespace tavrix::run
