// Snapshots: standing on the first row, moving forward, going back to the first row, and
// the field values in their Jet types.

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

class RecordsetTest : public EngineTest {
  protected:
    // Row 2 holds an empty name and a Null x; row 3 sets only id, so all its other fields are
    // Null.
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute(
            "CREATE TABLE t (id LONG, name TEXT(50), amount CURRENCY, flag BIT, born DATETIME, x "
            "DOUBLE)");
        db->Execute("INSERT INTO t VALUES (1, 'Ann', 12.5, True, #1/5/1995#, 0.1)");
        db->Execute("INSERT INTO t VALUES (2, '', 0, False, #7/25/2018 1:45 PM#, Null)");
        db->Execute("INSERT INTO t (id) VALUES (3)");
    }
};

// With no rows the recordset is at both Bof and Eof, moving fails with 3021, yet the field list is
// known.
TEST_F(RecordsetTest, AnEmptyResultIsAtBothEnds) {
    auto recordset = db->OpenRecordset("SELECT id FROM t WHERE id > 10");
    EXPECT_TRUE(recordset->Eof());
    EXPECT_TRUE(recordset->Bof());
    EXPECT_EQ(recordset->RecordCount(), 0);
    expectEngineError(3021, [&] { recordset->MoveNext(); });
    expectEngineError(3021, [&] { recordset->MoveFirst(); });
    EXPECT_EQ(recordset->Fields().Count(), 1);
}

TEST_F(RecordsetTest, MovesForwardCountingTheRecordsReached) {
    auto recordset = db->OpenRecordset("SELECT id, name FROM t ORDER BY id");
    EXPECT_FALSE(recordset->Eof());
    EXPECT_FALSE(recordset->Bof());
    // RecordCount counts rows reached so far, not all rows: 1 on opening, 2 after one MoveNext,
    // still 2 after MoveFirst, and 3 only once Eof is reached.
    EXPECT_EQ(recordset->RecordCount(), 1);  // rows are fetched as they are read
    EXPECT_EQ(recordset->Fields().Item(0).Value(), Value::longValue(1));
    recordset->MoveNext();
    EXPECT_EQ(recordset->RecordCount(), 2);
    // Field lookup by name ignores case: "ID" finds id.
    EXPECT_EQ(recordset->Fields().Item("ID").Value(), Value::longValue(2));

    recordset->MoveFirst();
    EXPECT_EQ(recordset->Fields().Item(0).Value(), Value::longValue(1));
    EXPECT_EQ(recordset->Fields().Item(1).Value(), Value::text("Ann"));
    EXPECT_EQ(recordset->RecordCount(), 2);
    recordset->MoveNext();
    EXPECT_EQ(recordset->Fields().Item(1).Value(), Value::text(""));
    recordset->MoveNext();
    EXPECT_EQ(recordset->Fields().Item(0).Value(), Value::longValue(3));
    EXPECT_TRUE(recordset->Fields().Item(1).Value().isNull());
    recordset->MoveNext();
    EXPECT_TRUE(recordset->Eof());
    EXPECT_EQ(recordset->RecordCount(), 3);
    // Moving on from Eof fails with 3021, while MoveFirst returns to the first row and clears Eof.
    expectEngineError(3021, [&] { recordset->MoveNext(); });
    recordset->MoveFirst();
    EXPECT_FALSE(recordset->Eof());

    recordset->Close();
    // Once the recordset is closed, moving fails with 3420.
    expectEngineError(3420, [&] { recordset->MoveNext(); });
}

TEST_F(RecordsetTest, FieldsCarryTheirJetTypesAndKeepNullApartFromEmptyText) {
    auto recordset = db->OpenRecordset("SELECT * FROM t ORDER BY id");
    FieldCollection& fields = recordset->Fields();
    ASSERT_EQ(fields.Count(), 6);
    EXPECT_EQ(fields.Item("amount").Type(), JetType::Currency);
    EXPECT_EQ(fields.Item("name").Value(), Value::text("Ann"));
    // 12.5 is expected back as Currency 125000, a count of ten-thousandths.
    EXPECT_EQ(fields.Item("amount").Value(), Value::currency(Currency{125000}));
    EXPECT_EQ(fields.Item("flag").Value(), Value::boolean(true));
    EXPECT_EQ(fields.Item("born").Value(), Value::date(Date{34704}));
    EXPECT_EQ(fields.Item("x").Value(), Value::doubleValue(0.1));
    recordset->MoveNext();
    EXPECT_EQ(fields.Item("name").Value(), Value::text(""));
    // The date with a time of day reads back as text with seconds and AM/PM.
    EXPECT_EQ(valueToText(fields.Item("born").Value()), "7/25/2018 1:45:00 PM");
    EXPECT_TRUE(fields.Item("x").Value().isNull());
    recordset->MoveNext();
    // Row 3 never set name, so it is Null, while row 2 holds empty text.
    EXPECT_TRUE(fields.Item("name").Value().isNull());
    expectEngineError(3265, [&] { fields.Item("nope"); });
    // Index 6 is one past the last of the six fields.
    expectEngineError(3265, [&] { fields.Item(6); });
}

TEST_F(RecordsetTest, ActionQueriesAreNotRecordsets) {
    expectEngineError(3219, [&] { db->OpenRecordset("DELETE FROM t"); });
    // The second argument 2 is refused with 3001 before any rows are read.
    expectEngineError(3001, [&] { db->OpenRecordset("SELECT * FROM t", 2); });
}

}  // namespace
}  // namespace tavrix::engine::testing
