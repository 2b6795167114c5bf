#pragma once
// The query error box: how ADD and CHG report a failure of the engine. One message box, OK
// alone, no icon, the program's title; its prompt is a lead naming what failed, then the
// error's number, description and source, each behind its label.

#include <QString>

#include "ui/ErrorRecord.h"
#include "ui/PlatformRequests.h"

namespace tavrix::ui {
class Platform;
}

namespace tavrix::querydefs {

// The text was rejected when it was tried through the temporary QueryDef.
inline const QString kErrorInQuery = QStringLiteral("Error in query: ");
// The QueryDef under the name the user typed could not be created.
inline const QString kErrorCreatingQueryDef = QStringLiteral("Error occurred creating querydef: ");

// lead + "Number: " + the number with a leading space (a minus sign in its place when
// negative) + " Desc: " + description + " Source: " + source.
QString QueryErrorText(const QString& lead, const ui::ErrorRecord& error);
ui::MessageBoxRequest QueryErrorBox(const QString& lead, const ui::ErrorRecord& error);

}  // namespace tavrix::querydefs
