#pragma once
// ADD, CHG and DEL on the run fixture's shop database, which here also holds three more
// QueryDefs. The grid lists them in name order: "A cheap", "B names", "C raise",
// "PriceBetween". The three commands are enabled, as Sel. DB leaves them.

#include <functional>
#include <optional>

#include "run/RunFixture.h"
#include "shared/TextBox.h"

namespace tavrix::testing {

class QueryDefFixture : public RunFixture {
  protected:
    void SetUp() override;

    // Stores sql as the temporary QueryDef, as an earlier run left it, and reloads the grid.
    void storeTemp(const QString& sql);
    // Clicks row's QueryDef in the grid, loading its SQL into the SQL window.
    void clickRow(int row);
    // The SQL of the QueryDef named name in the file, or nothing when there is none.
    std::optional<QString> sqlInFile(const QString& name);
    // The names of every QueryDef in the file, in name order.
    QStringList namesInFile();
    // The engine's error for the first failure of use on the database, as its box shows it.
    ui::ErrorRecord engineError(const std::function<void(engine::Database&)>& use);

    const ui::MessageBoxRequest& messageBox(std::size_t call) const;
    const ui::MessageBoxRequest& lastMessageBox() const;
    bool sqlWindowHasFocus() { return form.focusWidget() == form.txtSQL; }
    // Gives the focus to another control, so a test sees the command hand it back.
    void focusElsewhere();
};

}  // namespace tavrix::testing
