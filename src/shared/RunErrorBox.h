#pragma once
// The run error box: how RUN (and ADD and CHG, which try the SQL the same way) report a failure
// of the engine. One message box, OK alone, no icon, the program's title, whose prompt names
// the error's number, description and source each in angle brackets.

#include <QString>

#include "ui/ErrorRecord.h"
#include "ui/PlatformRequests.h"

namespace tavrix::ui {
class Platform;
}

namespace tavrix::shared {

// "Error executing SQL Error: <n> <description> Source: <source> " (ends in a space).
QString RunErrorText(const ui::ErrorRecord& error);
ui::MessageBoxRequest RunErrorBox(const ui::ErrorRecord& error);
void ShowRunErrorBox(ui::Platform& platform, const ui::ErrorRecord& error);

}  // namespace tavrix::shared
