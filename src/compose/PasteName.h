#pragma once
// Pasting table and column names into the SQL window: Paste Tbl and Paste Col, and the
// double-clicks of the table and column grids, insert the name selected in their grid at the
// caret, replacing the selection. A space always goes in front; a name with a space is
// bracketed; a comma and, for a column, its table's name in front are added on request.

#include <QString>

namespace tavrix::ui {
class Grid;
}
namespace tavrix::shared {
class TextBox;
class MainWindowParts;
}  // namespace tavrix::shared

namespace tavrix::compose {

// Replaces txtSQL's selection with a space and the pasted text (the table prefix, the name, a
// comma), and puts the caret right behind it. The prefix is the name in the table grid's first
// selected row followed by "."; none when that grid has no table row. Leaves the focus in the
// SQL window. LoadedSql is not touched, so pasted text counts as unsaved.
void PasteName(shared::TextBox& txtSQL, ui::Grid& grdTables, const QString& name, bool addComma,
               bool addTablePrefix);

// Paste Tbl and the table grid's double-click; Paste Col and the column grid's double-click.
// A grid without a body row pastes nothing.
void PasteTableName(shared::MainWindowParts& form);
void PasteColumnName(shared::MainWindowParts& form);

}  // namespace tavrix::compose
