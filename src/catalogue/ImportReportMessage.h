#pragma once
// The message shown once a Jet file has been imported into a new database: what came over, and
// everything that did not come over, or not exactly, with the reason.

#include <QString>

#include "engine/import/ImportReport.h"
#include "ui/PlatformRequests.h"

namespace tavrix::catalogue {

ui::MessageBoxRequest ImportReportMessage(const engine::jet::ImportReport& report,
                                          const QString& source, const QString& target);

}  // namespace tavrix::catalogue
