/*
 * Forwards the unsaved-SQL check to the guard, using txtSQL, which must be set before the call.
 */
#include "shared/MainWindowParts.h"

#include "shared/UnsavedSqlGuard.h"

namespace tavrix::shared {

bool MainWindowParts::OkToReplaceSql() { return shared::OkToReplaceSql(*txtSQL, state_); }

}  // namespace tavrix::shared
