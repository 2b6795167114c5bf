#pragma once
// Pointing at the fault in a refused SQL text: once RUN, ADD or CHG has reported an engine
// error that names a position in the text, the SQL window selects the text found there.

#include <QString>

#include "ui/ErrorRecord.h"

namespace tavrix::shared {

class TextBox;

// sql is the text the engine was given (the SQL window's Text() when the command began).
// Selects the token that starts at the error's position, as the engine's lexer reads it; at
// the end of the text the caret stands there. An error without a position selects nothing.
void SelectErrorPosition(TextBox& txtSQL, const QString& sql, const ui::ErrorRecord& error);

}  // namespace tavrix::shared
