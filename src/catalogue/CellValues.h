#pragma once
// How the catalogue grids show the engine's values: dates in the general date form
// ("m/d/yyyy h:nn:ss AM/PM", the date left out on day 0, the time at midnight) and flags as
// "True" or "False".

#include <QString>

#include "engine/value/DateText.h"
#include "engine/value/Value.h"

namespace tavrix::catalogue {

inline QString GeneralDateText(engine::Date date) {
    return QString::fromStdString(engine::formatGeneralDate(date.days));
}

inline QString TrueFalseText(bool flag) {
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace tavrix::catalogue
