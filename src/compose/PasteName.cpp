#include "compose/PasteName.h"

#include <optional>

#include "compose/Ticked.h"
#include "shared/GridSelection.h"
#include "shared/MainWindowParts.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::compose {

namespace {

// The selected name; nothing when the selection stands in the heading row, as it does in a
// grid without body rows.
std::optional<QString> SelectedName(ui::Grid& grid) {
    if (grid.SelStartRow() < grid.FixedRows()) return std::nullopt;
    return shared::SelectedName(grid);
}

// Only a space calls for brackets; brackets a name already has are not looked at.
QString Bracketed(const QString& name) {
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

QString TablePrefix(ui::Grid& grdTables) {
    const std::optional<QString> table = SelectedName(grdTables);
    return table ? Bracketed(*table) + QLatin1Char('.') : QString();
}

}  // namespace

void PasteName(shared::TextBox& txtSQL, ui::Grid& grdTables, const QString& name, bool addComma,
               bool addTablePrefix) {
    txtSQL.setFocus();
    const int start = txtSQL.SelStart();
    const int end = start + txtSQL.SelLength();
    QString pasted = addTablePrefix ? TablePrefix(grdTables) : QString();
    pasted += Bracketed(name);
    if (addComma) pasted += QLatin1Char(',');

    const QString text = txtSQL.Text();
    txtSQL.setText(text.left(start) + QLatin1Char(' ') + pasted + text.mid(end));
    txtSQL.setSelStart(start + static_cast<int>(pasted.size()) + 1);
}

void PasteTableName(shared::MainWindowParts& form) {
    if (const std::optional<QString> name = SelectedName(*form.grdTables)) {
        PasteName(*form.txtSQL, *form.grdTables, *name, Ticked(*form.chkTableComma), false);
    }
}

void PasteColumnName(shared::MainWindowParts& form) {
    if (const std::optional<QString> name = SelectedName(*form.grdColumns)) {
        PasteName(*form.txtSQL, *form.grdTables, *name, Ticked(*form.chkColumnComma),
                  Ticked(*form.chkTblPrefix));
    }
}

}  // namespace tavrix::compose
