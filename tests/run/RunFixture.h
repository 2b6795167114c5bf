#pragma once
// Whole runs of the SQL window's text: the main window with a small shop database open in
// lblDB and its QueryDef grid loaded, RUN enabled, and helpers that drive the run's windows
// through their controls (found by objectName) and read what reached the database file.

#include <QStringList>
#include <Qt>
#include <functional>
#include <vector>

#include "catalogue/CatalogueFixture.h"

class QWidget;

namespace tavrix::run {
class frmResult;
}

namespace tavrix::testing {

class RunFixture : public CatalogueFixture {
  protected:
    void SetUp() override;

    shared::AppState& state() { return program.State(); }
    // Puts sql into the SQL window and clicks RUN.
    void run(const QString& sql);
    // Runs sql expecting the select results window; shown gets the window while it is open,
    // and EXIT closes it afterwards.
    void runSelect(const QString& sql, const std::function<void(run::frmResult&)>& shown);
    // Loads the QueryDef grid from the open database.
    void loadQueryDefGrid();

    // Rows of a query read through an engine of its own, values as text, Null as "<Null>".
    std::vector<QStringList> rowsInFile(const QString& sql);
    // How many QueryDefs of the file carry the temporary name.
    int tempQueryDefsInFile();

    // The texts of every message box and the help requests shown so far.
    std::vector<ui::HelpRequest> helpRequests() const;

    template <class Control>
    static Control& control(QWidget& form, const char* name) {
        auto* found = form.findChild<Control*>(QString::fromLatin1(name));
        if (!found) throw std::logic_error(std::string("no control ") + name);
        return *found;
    }
    // Types text key by key: each character pressed and released.
    static void typeInto(QWidget& box, const QString& text);
    // A mouse click on a grid cell.
    static void clickCell(ui::Grid& grid, int row, int col);
    // The pointers laid over the windows, the topmost last; the stack is left as it was.
    static std::vector<Qt::CursorShape> pointerStack();
    // What a finished run leaves: the arrow, once.
    inline static const std::vector<Qt::CursorShape> arrowOnly{Qt::ArrowCursor};
};

// A table of rows records with a counter id and nine more columns of text, numbers, dates and
// yes/no values, built by doubling so that large tables take a few statements.
void AddNumberedTable(engine::Database& db, const std::string& name, int rows);

}  // namespace tavrix::testing
