// Every type's JSON form, and a whole result written as one line.

#include <gtest/gtest.h>

#include <sstream>

#include "JsonPrinter.h"
#include "engine/cases/ScratchFolder.h"

namespace tavrix::tools {
namespace {

using engine::Value;

// Currency is held as an integer of ten-thousandths and printed with trailing zeros dropped, so
// 123450000 gives 12345, 1234567 gives 123.4567 and -2500 gives -0.25. A date is printed as quoted
// ISO text. For example, the fraction .5729166667 of a day is 13.75 hours, so it prints as
// 13:45:00.
TEST(JsonPrinter, EachTypeKeepsItsKind) {
    struct Case {
        Value value;
        const char* json;
    };
    const Case cases[] = {
        {Value::null(), "null"},
        {Value::boolean(true), "true"},
        {Value::boolean(false), "false"},
        {Value::longValue(-2147483647), "-2147483647"},
        {Value::currency({123450000}), "12345"},
        {Value::currency({1234567}), "123.4567"},
        {Value::currency({-2500}), "-0.25"},
        {Value::currency({-12500}), "-1.25"},
        {Value::single(0.1f), "0.1"},
        {Value::doubleValue(0.1), "0.1"},
        {Value::doubleValue(1e300), "1e+300"},
        {Value::date({45352.5729166667}), "\"2024-03-01T13:45:00\""},
        {Value::date({-36522}), "\"1800-01-01T00:00:00\""},
        {Value::text("say \"hi\"\\\n\t\x01é"), "\"say \\\"hi\\\"\\\\\\n\\t\\u0001é\""},
        {Value::text(""), "\"\""},
        {Value::binary({'M', 'a', 'n', 'y'}), "\"TWFueQ==\""},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonValue(c.value), c.json);
}

// Each printRecordsetJson call writes one JSON array and then a newline. Field names become object
// keys and are escaped like text values. A Null field prints as null, and a query with no rows
// still writes [].
TEST(JsonPrinter, ResultIsOneLineOfObjectsKeyedByFieldName) {
    engine::cases::ScratchFolder folder;
    engine::DBEngine engine;
    auto db = engine.Workspaces(0).CreateDatabase(folder.file("json.mdb"));
    db->Execute("CREATE TABLE T (ID LONG, [Odd \"Name\"] TEXT(10))");
    db->Execute("INSERT INTO T VALUES (1, 'a')");
    db->Execute("INSERT INTO T VALUES (2, Null)");
    std::ostringstream out;
    printRecordsetJson(*db->OpenRecordset("SELECT * FROM T ORDER BY ID"), out);
    printRecordsetJson(*db->OpenRecordset("SELECT * FROM T WHERE ID > 5"), out);
    EXPECT_EQ(out.str(),
              "[{\"ID\":1,\"Odd \\\"Name\\\"\":\"a\"},{\"ID\":2,\"Odd \\\"Name\\\"\":null}]\n"
              "[]\n");
}

}  // namespace
}  // namespace tavrix::tools
