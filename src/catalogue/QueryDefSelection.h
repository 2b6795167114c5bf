#pragma once
// Selecting a QueryDef in the QueryDef grid loads its stored SQL into the SQL window, once the
// unsaved-SQL guard agrees. The text loaded is kept in LoadedSql so the guard can tell later
// whether the user changed it, and the row in SelectedQdRow so a refused selection can be put
// back.

class QLabel;

namespace tavrix::ui {
class Grid;
}
namespace tavrix::shared {
struct AppState;
class MainWindowParts;
class TextBox;
}  // namespace tavrix::shared

namespace tavrix::catalogue {

// Loads the SQL of the QueryDef in the grid's first selected row into sqlBox. A heading row
// or an empty name loads nothing, but SelectedQdRow still moves to the row. Catches nothing:
// a database that has gone or a QueryDef deleted meanwhile leaves the SQL window and
// LoadedSql as they were and goes to the caller.
void ShowQueryDefSql(shared::AppState& state, const QLabel& dbLabel, ui::Grid& grid,
                     shared::TextBox& sqlBox);

// The grid's click: the guarded selection and load. When the user wants a chance to save the
// SQL window's text, the selection goes back to the row loaded last.
void QueryDefGridClick(shared::MainWindowParts& form);

// The grid's double-click, up to the run: the guarded selection and load. False when the user
// wants a chance to save the SQL window's text, and nothing is to run. Without a QueryDef row
// nothing is loaded, and the SQL window's text runs as it stands.
bool LoadQueryDefToRun(shared::MainWindowParts& form);

}  // namespace tavrix::catalogue
