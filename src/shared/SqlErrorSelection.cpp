#include "shared/SqlErrorSelection.h"

#include "engine/parse/Lexer.h"
#include "shared/TextBox.h"
#include "shared/Utf16Offsets.h"

namespace tavrix::shared {

void SelectErrorPosition(TextBox& txtSQL, const QString& sql, const ui::ErrorRecord& error) {
    if (error.position < 0) return;
    const std::string utf8 = sql.toStdString();
    const std::string_view text(utf8);
    const engine::sql::Token token = engine::sql::tokenAt(text, error.position);
    const int start = utf16Length(text.substr(0, static_cast<size_t>(token.pos)));
    const int end = utf16Length(text.substr(0, static_cast<size_t>(token.end)));
    // Text() offsets count a line break as CR LF, as the engine's text has it.
    txtSQL.setSelStart(start);
    txtSQL.setSelLength(end - start);
}

}  // namespace tavrix::shared
