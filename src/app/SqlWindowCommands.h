#pragma once
// The main window's own commands on the SQL window: MAX SQL and Clear SQL.

class QPushButton;
class QWidget;

namespace tavrix::shared {
struct AppState;
class TextBox;
}  // namespace tavrix::shared

namespace tavrix::app {

// Enlarges the SQL window over the database label and the QueryDef grid (up to the table
// grid's left edge and the first button row's top), or restores its designed place and size;
// the button's caption tells which ("MAX SQL"/"Max SQL" normal, "Norm SQL" enlarged).
void ToggleSqlWindowSize(QPushButton& cmdMaxSql, shared::TextBox& txtSQL, const QWidget& grdTables,
                         const QWidget& cmdSelDB, const shared::AppState& state);

// Empties the SQL window when the guard allows it. LoadedSql is kept.
void ClearSql(shared::TextBox& txtSQL, const shared::AppState& state);

// Keeps the SQL window's designed place and size, in whole twips, for the restore.
void RememberSqlWindowDesign(const shared::TextBox& txtSQL, shared::AppState& state);

}  // namespace tavrix::app
