// Parameters: found by the compiler, set from the values the program passes, converted to
// the declared type and always bound.

#include "EngineTestSupport.h"

namespace tavrix::engine::testing {
namespace {

class ParameterTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        db->Execute(
            "CREATE TABLE t (id LONG, name TEXT(50), amount DOUBLE, flag BIT, born DATETIME)");
        db->Execute("INSERT INTO t VALUES (1, 'Ann', 1.5, True, #1/5/1995#)");
        db->Execute("INSERT INTO t VALUES (2, 'O''Brien', 2.5, False, #7/25/2018#)");
    }
};

TEST_F(ParameterTest, ListsDeclaredParametersWithTheirTypes) {
    db->CreateQueryDef(
        "q",
        "PARAMETERS [Low] Long, [Who] Text; SELECT * FROM t WHERE id >= [Low] AND name <> [Who]");
    ParameterCollection& parameters = db->QueryDefs().Item("q").Parameters();
    ASSERT_EQ(parameters.Count(), 2);
    EXPECT_EQ(parameters.Item(0).Name(), "Low");
    EXPECT_EQ(parameters.Item(0).Type(), JetType::Long);
    EXPECT_EQ(parameters.Item("who").Type(), JetType::Text);
    expectEngineError(3265, [&] { parameters.Item(2); });
    expectEngineError(3265, [&] { parameters.Item("nobody"); });
}

// Each case sets a parameter, then reads it back; the value read must already be in the declared
// type, so for example Boolean true given to pLong comes back as Long -1.
TEST_F(ParameterTest, ConvertsValuesToTheDeclaredType) {
    auto query = db->CreateQueryDef("",
                                    "PARAMETERS pLong Long, pShort Short, pBit Bit, pSingle "
                                    "IEEESingle, pDate DateTime, pText Text; "
                                    "SELECT id FROM t WHERE id = pLong");
    // A parameter name, the value passed to SetValue, and the value Value() must return
    // afterwards.
    struct Case {
        const char* parameter;
        Value given;
        Value expected;
    };
    const Case cases[] = {
        {"pLong", Value::text("42"), Value::longValue(42)},
        {"pLong", Value::integer(7), Value::longValue(7)},
        {"pLong", Value::boolean(true), Value::longValue(-1)},
        {"pShort", Value::longValue(300), Value::integer(300)},
        {"pBit", Value::text("True"), Value::boolean(true)},
        {"pBit", Value::integer(0), Value::boolean(false)},
        {"pSingle", Value::text("2.5"), Value::single(2.5f)},
        {"pDate", Value::text("1/5/1995"), Value::date(Date{34704})},
        {"pText", Value::single(1.5f), Value::text("1.5")},
        {"pText", Value::text(""), Value::text("")},
    };
    // Every case sets a parameter of the same query, so a later case overwrites an earlier value
    // of that parameter.
    for (const Case& c : cases) {
        Parameter& parameter = query->Parameters().Item(c.parameter);
        parameter.SetValue(c.given);
        // On a mismatch the message names the parameter and shows the value that was given.
        EXPECT_EQ(parameter.Value(), c.expected) << c.parameter << " <- " << valueToText(c.given);
    }
    // expectEngineError returns the caught error, so its source can be checked as well as its
    // number.
    EngineError e = expectEngineError(
        3421, [&] { query->Parameters().Item("pLong").SetValue(Value::text("abc")); });
    EXPECT_EQ(e.source(), kSourceParameter);
    // Out of the type's range is a value the parameter cannot take, like any other.
    expectEngineError(
        3421, [&] { query->Parameters().Item("pShort").SetValue(Value::longValue(40000)); });
}

// The error on an unset parameter counts the parameters still missing, and setting them one by one
// lowers that count.
TEST_F(ParameterTest, RunningWithAParameterUnsetFails) {
    auto query = db->CreateQueryDef(
        "", "PARAMETERS a Long, b Long; SELECT id FROM t WHERE id BETWEEN a AND b");
    EngineError none = expectEngineError(3061, [&] { query->OpenRecordset(); });
    // Neither a nor b is set yet, so the description should mention 2.
    EXPECT_NE(none.description().find('2'), std::string::npos) << none.description();
    query->Parameters().Item("a").SetValue(Value::longValue(1));
    EngineError one = expectEngineError(3061, [&] { query->OpenRecordset(); });
    EXPECT_NE(one.description().find('1'), std::string::npos) << one.description();
    // The text "2" is converted to Long 2, so the query runs as BETWEEN 1 AND 2 and returns the
    // rows with ids 1 and 2.
    query->Parameters().Item("b").SetValue(Value::text("2"));
    EXPECT_EQ(readAll(*query->OpenRecordset()).size(), 2u);

    // A bracketed name that is no field of t becomes an implicit parameter; this ad hoc SQL gives
    // no way to set it, so the run fails.
    expectEngineError(3061, [&] { db->OpenRecordset("SELECT id FROM t WHERE id = [Which one?]"); });
}

TEST_F(ParameterTest, ValuesAreBoundNeverSpliced) {
    auto query = db->CreateQueryDef("", "SELECT id FROM t WHERE name = [Who]");
    ASSERT_EQ(query->Parameters().Count(), 1);
    EXPECT_EQ(query->Parameters().Item(0).Type(), JetType::Text);  // undeclared: Text
    // Each text paired with the row count it must match: "ann" finds the row stored as 'Ann', so
    // comparison ignores case; the quoted strings match no name because they are bound as data.
    const std::pair<const char*, size_t> cases[] = {
        {"O'Brien", 1u}, {"ann", 1u}, {"x' OR '1'='1", 0u}, {"\"; DROP TABLE t; --", 0u}};
    for (const auto& [text, count] : cases) {
        query->Parameters().Item("Who").SetValue(Value::text(text));
        EXPECT_EQ(readAll(*query->OpenRecordset()).size(), count) << text;
    }
    // Both rows are still there after the injection-shaped values, so none of them ran as SQL.
    EXPECT_EQ(db->TableDefs().Item("t").RecordCount(), 2);
}

TEST_F(ParameterTest, ActionQueriesTakeParametersToo) {
    db->CreateQueryDef(
        "rename",
        "PARAMETERS NewName Text, Which Long; UPDATE t SET name = NewName WHERE id = Which");
    QueryDef& rename = db->QueryDefs().Item("rename");
    rename.Parameters().Item("NewName").SetValue(Value::text("Zoe"));
    // An Integer is given for the Long parameter Which and converted on the way in.
    rename.Parameters().Item("Which").SetValue(Value::integer(1));
    rename.Execute();
    EXPECT_EQ(rename.RecordsAffected(), 1);
    EXPECT_EQ(rows(*db, "SELECT name FROM t WHERE id = 1"),
              (std::vector<std::vector<std::string>>{{"Zoe"}}));
}

}  // namespace
}  // namespace tavrix::engine::testing
