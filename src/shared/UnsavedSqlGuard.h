#pragma once
// The unsaved-SQL guard, asked by every command that replaces the SQL window's text.

namespace tavrix::shared {

struct AppState;
class TextBox;

// True when the SQL window's text may be replaced: it is blank (spaces only), it equals
// LoadedSql exactly, or the user answers No to the question whether to keep it.
bool OkToReplaceSql(const TextBox& txtSQL, const AppState& state);

}  // namespace tavrix::shared
