#pragma once
// The main window's own commands on the SQL window: the unsaved-SQL guard, MAX SQL and
// Clear SQL.

class QPushButton;
class QWidget;

namespace tavrix::ui {
class Platform;
}

namespace tavrix::app {

struct AppState;
class TextBox;

// True when the SQL window's text may be replaced: it is blank (spaces only), it equals
// LoadedSql exactly, or the user answers No to the question whether to keep it.
bool OkToReplaceSql(const TextBox& txtSQL, const AppState& state);

// Enlarges the SQL window over the database label and the QueryDef grid (up to the table
// grid's left edge and the first button row's top), or restores its designed place and size;
// the button's caption tells which ("MAX SQL"/"Max SQL" normal, "Norm SQL" enlarged).
void ToggleSqlWindowSize(QPushButton& cmdMaxSql, TextBox& txtSQL, const QWidget& grdTables,
                         const QWidget& cmdSelDB, const AppState& state);

// Empties the SQL window when the guard allows it. LoadedSql is kept.
void ClearSql(TextBox& txtSQL, const AppState& state);

// Keeps the SQL window's designed place and size, in whole twips, for the restore.
void RememberSqlWindowDesign(const TextBox& txtSQL, AppState& state);

}  // namespace tavrix::app
