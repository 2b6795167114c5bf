// tavrix-sql FILE attach / detach: attached tables from the command line.

#include <gtest/gtest.h>

#include <sstream>

#include "LinkCommand.h"
#include "engine/base/JetType.h"
#include "engine/cases/ScratchFolder.h"

namespace tavrix::tools {
namespace {

using namespace engine;

TEST(LinkCommandTest, AttachesAndDetachesWithoutTouchingTheSource) {
    cases::ScratchFolder folder;
    DBEngine engine;
    {
        // The back file is created and filled inside its own block, so its Database is released
        // before front links to one of its tables.
        auto back = engine.Workspaces(0).CreateDatabase(folder.file("back.mdb"));
        back->Execute("CREATE TABLE tblOrders (id LONG, amount CURRENCY)");
        back->Execute("INSERT INTO tblOrders VALUES (1, 10)");
    }
    auto front = engine.Workspaces(0).CreateDatabase(folder.file("front.mdb"));
    front->Execute("CREATE TABLE Customers (id LONG)");
    std::ostringstream out;
    // The printed line names the local name, the field count of the linked table (id and amount
    // give 2) and where it comes from. attachedFrom gives the same source text, or an empty string
    // for a table stored in the file.
    attachTable(*front, "Orders", ";DATABASE=back.mdb", "tblOrders", out);
    EXPECT_EQ(out.str(), "Attached Orders (2 fields): tblOrders in ;DATABASE=back.mdb\n");
    EXPECT_EQ(attachedFrom(front->TableDefs().Item("Orders")), "tblOrders in ;DATABASE=back.mdb");
    EXPECT_EQ(attachedFrom(front->TableDefs().Item("Customers")), "");
    // A query on the local name Orders reads the linked rows, so the sum is the back file's single
    // amount, 10.
    EXPECT_EQ(valueToText(
                  front->OpenRecordset("SELECT Sum(amount) FROM Orders")->Fields().Item(0).Value()),
              "10");

    // Detaching a table that lives in the front file itself is refused with error 3219.
    try {
        detachTable(*front, "Customers", out);
        ADD_FAILURE() << "a table of the file was detached";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.number(), 3219);
    }
    // The name is matched regardless of case, while the printed line uses the stored name Orders.
    detachTable(*front, "orders", out);
    EXPECT_EQ(out.str().substr(out.str().rfind("Detached")), "Detached Orders\n");
    EXPECT_EQ(front->TableDefs().Count(), 4);  // Customers and the catalogue's tables
    // Reopening the back file shows that detaching left its table and its one row in place.
    auto back = engine.Workspaces(0).OpenDatabase(folder.file("back.mdb"));
    EXPECT_EQ(back->TableDefs().Item("tblOrders").RecordCount(), 1);
}

}  // namespace
}  // namespace tavrix::tools
