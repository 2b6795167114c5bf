/*
 * Sets up QueryDef command tests on top of the run fixture, with helpers that read and change the
 * database file through changeDatabase. SetUp adds three QueryDefs, reloads the grid and enables
 * the command buttons. storeTemp replaces the temporary QueryDef and reloads the grid so grid and
 * file agree. The lookups walk the QueryDefs collection by index, and engineError turns a caught
 * engine exception into the record its message box shows.
 */
#include "querydefs/QueryDefFixture.h"

#include <QPushButton>

#include "shared/GridSelection.h"
#include "ui/Grid.h"

namespace tavrix::testing {

void QueryDefFixture::SetUp() {
    RunFixture::SetUp();
    // The QueryDefs go into the file before the grid's first load, so that load already lists
    // them.
    changeDatabase([](engine::Database& db) {
        db.CreateQueryDef("A cheap", "SELECT name FROM items WHERE price < 2");
        db.CreateQueryDef("B names", "SELECT name FROM items");
        db.CreateQueryDef("C raise", "UPDATE items SET price = price * 2");
    });
    loadQueryDefGrid();
    for (QPushButton* command : {form.cmdAdd, form.cmdChg, form.cmdDel}) command->setEnabled(true);
}

void QueryDefFixture::storeTemp(const QString& sql) {
    changeDatabase([&](engine::Database& db) {
        // Deleting first lets CreateQueryDef succeed when an earlier call already stored the name.
        try {
            db.QueryDefs().Delete("TAVRIX_temp");
        } catch (const engine::EngineError&) {  // none stored yet
        }
        db.CreateQueryDef("TAVRIX_temp", sql.toStdString());
    });
    loadQueryDefGrid();
}

void QueryDefFixture::clickRow(int row) {
    shared::SelectQueryDefRow(*form.grdQDefs, row);
    // The row is selected before Click is emitted, so whatever answers the click sees it already
    // selected.
    emit form.grdQDefs->Click();
}

std::optional<QString> QueryDefFixture::sqlInFile(const QString& name) {
    std::optional<QString> sql;
    changeDatabase([&](engine::Database& db) {
        for (int i = 0; i < db.QueryDefs().Count(); ++i) {
            const engine::QueryDef& queryDef = db.QueryDefs().Item(i);
            // Every QueryDef is checked, so with a repeated name the last match wins; no match
            // leaves the optional empty.
            if (queryDef.Name() == name.toStdString()) sql = QString::fromStdString(queryDef.SQL());
        }
    });
    return sql;
}

QStringList QueryDefFixture::namesInFile() {
    QStringList names;
    changeDatabase([&](engine::Database& db) {
        for (int i = 0; i < db.QueryDefs().Count(); ++i)
            names << QString::fromStdString(db.QueryDefs().Item(i).Name());
    });
    return names;
}

// Only EngineError is caught; if use throws nothing, the default-built record is returned.
ui::ErrorRecord QueryDefFixture::engineError(const std::function<void(engine::Database&)>& use) {
    ui::ErrorRecord record;
    changeDatabase([&](engine::Database& db) {
        try {
            use(db);
        } catch (const engine::EngineError& e) {
            record = {e.number(), QString::fromStdString(e.description()),
                      QString::fromStdString(e.source())};
        }
    });
    return record;
}

const ui::MessageBoxRequest& QueryDefFixture::messageBox(std::size_t call) const {
    // at throws std::out_of_range for an index past the recorded calls, and std::get throws if
    // that call was not a message box.
    return std::get<ui::MessageBoxRequest>(platform.calls().at(call).request);
}

const ui::MessageBoxRequest& QueryDefFixture::lastMessageBox() const {
    return std::get<ui::MessageBoxRequest>(platform.calls().back().request);
}

void QueryDefFixture::focusElsewhere() {
    form.cmdSelDB->setFocus();
    // ASSERT_FALSE ends this helper on failure, not the test that called it.
    ASSERT_FALSE(sqlWindowHasFocus());
}

}  // namespace tavrix::testing
