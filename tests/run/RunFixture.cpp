/*
 * Builds the fixture every run test starts from and the helpers those tests use. SetUp fills a
 * three-row items table and a parameter QueryDef, names the file in lblDB, loads the QueryDef grid
 * from it, enables RUN and sets the help file. run fills the SQL window and clicks RUN. runSelect
 * first registers a modal handler, so the results window is handled and closed while that click is
 * still in progress. rowsInFile and tempQueryDefsInFile read the file inside changeDatabase. The
 * input helpers send synthetic key and mouse events. AddNumberedTable grows large tables by
 * doubling.
 */
#include "run/RunFixture.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "catalogue/QueryDefGrid.h"
#include "run/frmResult.h"
#include "shared/PanelLabel.h"
#include "shared/TextBox.h"
#include "ui/Grid.h"

namespace tavrix::testing {

// The base SetUp must run first; buildDatabase then fills the file before openInLabel names it in
// lblDB.
void RunFixture::SetUp() {
    CatalogueFixture::SetUp();
    buildDatabase([](engine::Database& db) {
        db.Execute(
            "CREATE TABLE items (id LONG CONSTRAINT pk PRIMARY KEY, name TEXT(50), "
            "price CURRENCY, note TEXT(50))");
        // The three notes are Null, an empty string and text, so tests can tell how a Null and an
        // empty value are each shown.
        db.Execute("INSERT INTO items VALUES (1, 'Apple', 1.5, Null)");
        db.Execute("INSERT INTO items VALUES (2, 'Pear', 2, '')");
        db.Execute("INSERT INTO items VALUES (3, 'Plum', 3.25, 'ripe')");
        db.CreateQueryDef("PriceBetween",
                          "PARAMETERS pLow Currency, pHigh Currency; SELECT name FROM items "
                          "WHERE price BETWEEN pLow AND pHigh ORDER BY id");
    });
    openInLabel();
    // LoadQueryDefGrid reads the database named by lblDB, so this must follow openInLabel.
    loadQueryDefGrid();
    // A disabled QPushButton ignores click(), so run() would do nothing without this.
    form.cmdExecute->setEnabled(true);
    state().HelpFile = programFile(QStringLiteral("tavrix.hlp"));
}

void RunFixture::loadQueryDefGrid() {
    catalogue::LoadQueryDefGrid(state(), *form.lblDB, *form.grdQDefs, *form.lblSize);
}

// Pops every override cursor, inserting each at the front. With Wait pushed and then Arrow, the
// pops give {Arrow} and then {Wait, Arrow}. Pushing them back in that order rebuilds the same
// stack.
std::vector<Qt::CursorShape> RunFixture::pointerStack() {
    std::vector<Qt::CursorShape> shapes;
    while (const QCursor* top = QGuiApplication::overrideCursor()) {
        shapes.insert(shapes.begin(), top->shape());
        QGuiApplication::restoreOverrideCursor();
    }
    for (const Qt::CursorShape shape : shapes) QGuiApplication::setOverrideCursor(shape);
    return shapes;
}

void RunFixture::run(const QString& sql) {
    form.txtSQL->setText(sql);
    form.cmdExecute->click();
}

void RunFixture::runSelect(const QString& sql, const std::function<void(run::frmResult&)>& shown) {
    // The handler is registered before the click, so the script meets the modal results window
    // while run() is still in progress. EXIT then closes it, letting the click return.
    platform.expectModal([&](QWidget& window) {
        auto& result = dynamic_cast<run::frmResult&>(window);
        shown(result);
        result.cmdExit->click();
    });
    run(sql);
}

std::vector<QStringList> RunFixture::rowsInFile(const QString& sql) {
    std::vector<QStringList> rows;
    changeDatabase([&](engine::Database& db) {
        // Each field's value becomes text through engine::valueToText; a Null value becomes the
        // marker "<Null>" instead.
        auto rs = db.OpenRecordset(sql.toStdString());
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (const engine::Field& field : rs->Fields().items())
                row << (field.Value().isNull()
                            ? QStringLiteral("<Null>")
                            : QString::fromStdString(engine::valueToText(field.Value())));
            rows.push_back(row);
        }
    });
    return rows;
}

int RunFixture::tempQueryDefsInFile() {
    int count = 0;
    changeDatabase([&](engine::Database& db) {
        for (int i = 0; i < db.QueryDefs().Count(); ++i)
            if (db.QueryDefs().Item(i).Name() == "TAVRIX_temp") ++count;
    });
    return count;
}

std::vector<ui::HelpRequest> RunFixture::helpRequests() const {
    std::vector<ui::HelpRequest> requests;
    for (const RecordedCall& call : platform.calls())
        if (call.kind == CallKind::Help)
            requests.push_back(std::get<ui::HelpRequest>(call.request));
    return requests;
}

void RunFixture::typeInto(QWidget& box, const QString& text) {
    for (QChar c : text) {
        // The key code is 0 and only the text carries the character, so only handlers that read
        // the event's text see it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &release);
    }
}

void RunFixture::clickCell(ui::Grid& grid, int row, int col) {
    const QPoint at = grid.cellRect(row, col).center();
    // A press whose button state includes the left button, then a release with no buttons held,
    // both at the cell's centre. This is the state sequence of a real left click.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
}

// One row is inserted, then the table is copied into itself while count < rows. For rows = 2000,
// count goes 1, 2, …, 1024, and the eleventh copy leaves 2048 rows. The DELETE then keeps ids up
// to rows.
void AddNumberedTable(engine::Database& db, const std::string& name, int rows) {
    db.Execute("CREATE TABLE " + name +
               " (id COUNTER, label TEXT(30), amount DOUBLE, price CURRENCY, born DATETIME, "
               "active YESNO, qty LONG, code TEXT(10), note TEXT(50), ratio SINGLE)");
    const std::string columns = "label, amount, price, born, active, qty, code, note, ratio";
    db.Execute("INSERT INTO " + name + " (" + columns +
               ") VALUES ('Row label', 1234.5, 19.99, #3/15/1997 10:30:00#, True, 42, 'AB-1', "
               "'A longer note in the row', 0.25)");
    for (int count = 1; count < rows; count *= 2)
        db.Execute("INSERT INTO " + name + " (" + columns + ") SELECT " + columns + " FROM " +
                   name);
    db.Execute("DELETE FROM " + name + " WHERE id > " + std::to_string(rows));
}

}  // namespace tavrix::testing
