/*
 * Takes dates from the wall clock, uptime from the steady one, and the zone and locale from Qt's
 * view of the system.
 */
#include "platform/host/SystemClock.h"

#include <chrono>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace tamsel::host {

Date SystemClock::now() const { return Date::fromSystemTime(std::chrono::system_clock::now()); }

double SystemClock::uptime() const {
    // Only differences between readings mean anything: the steady clock's epoch is unspecified.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int SystemClock::secondsFromGMT(Date date) const {
    // Daylight saving counts as of `date`, not as of now.
    const auto when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.unixSeconds() * 1000), QTimeZone::utc());
    return QTimeZone::systemTimeZone().offsetFromUtc(when);
}

std::string SystemClock::timeZoneIdentifier() const { return QTimeZone::systemTimeZoneId().toStdString(); }

std::string SystemClock::localeIdentifier() const { return QLocale::system().name().toStdString(); }

}  // namespace tamsel::host
