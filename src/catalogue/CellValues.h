#pragma once
// How the windows show the engine's values: dates in the system's general date form (its
// short date, then the time with seconds; the date left out on day 0, the time at midnight),
// numbers with the system's decimal separator, flags as "True" or "False". The system is the
// default QLocale; the C locale and US English keep the engine's own texts
// ("m/d/yyyy h:nn:ss AM/PM", "." as the decimal point). Command-line tools print the engine's
// texts whatever the locale.

#include <QString>

#include "engine/value/Value.h"

namespace tavrix::catalogue {

QString GeneralDateText(engine::Date date);

// A non-null value as text: dates and numbers in the system's form, the rest as the engine
// writes them.
QString ValueText(const engine::Value& value);

inline QString TrueFalseText(bool flag) {
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace tavrix::catalogue
