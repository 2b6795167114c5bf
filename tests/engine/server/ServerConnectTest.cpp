// Connect strings, an unreachable server, and how a server table's columns map to Jet types.

#include "ServerTestSupport.h"

namespace tavrix::engine::server::testing {
namespace {

// Tests serverConninfo, which turns an engine connect string into a libpq connection string, and
// describeServerTable and describeServerUniqueKeys, which read a server table's columns and unique
// keys. Passwords in any of the shown forms, a string without the ODBC prefix and an unknown
// keyword are refused with 3151, and a connect_timeout of 5 is added when absent. An unreachable
// server fails with a message naming its host. Server column types map to Jet types and sizes, and
// types with no mapping are refused with 3259.
TEST(ServerConnectTest, PasswordsAreRefusedWithWhereToPutThem) {
    for (const char* connect :
         {"ODBC;host=db password=secret", "ODBC;host=db PassWord = secret",
          "odbc;postgresql://clerk:secret@db/shop", "ODBC;postgresql://db/shop?password=secret"}) {
        // Each form is refused: a keyword in any case and spacing, URI user info, and a URI query
        // parameter. The message points to ~/.pgpass and PGPASSWORD and never echoes the secret.
        EngineError e = expectEngineError(3151, [&] { serverConninfo(connect); });
        EXPECT_NE(e.description().find("~/.pgpass"), std::string::npos) << connect;
        EXPECT_NE(e.description().find("PGPASSWORD"), std::string::npos) << connect;
        EXPECT_EQ(e.description().find("secret"), std::string::npos) << connect;
    }
}

TEST(ServerConnectTest, TheConnectionStringGainsATimeoutUnlessItHasOne) {
    // A keyword string gains ' connect_timeout=5' and a URI gains '?connect_timeout=5', while an
    // existing value such as 2 is kept as given.
    EXPECT_EQ(serverConninfo("ODBC;host=db dbname=shop"), "host=db dbname=shop connect_timeout=5");
    EXPECT_EQ(serverConninfo("ODBC;host=db connect_timeout=2"), "host=db connect_timeout=2");
    EXPECT_EQ(serverConninfo("ODBC;postgresql://db/shop"),
              "postgresql://db/shop?connect_timeout=5");
    // A string without the ODBC; prefix, here one naming a file, is refused, and so is an unknown
    // keyword such as colour.
    expectEngineError(3151, [] { serverConninfo(";DATABASE=/data/back.mdb"); });
    expectEngineError(3151, [] { serverConninfo("ODBC;host=db colour=blue"); });
}

TEST(ServerConnectTest, AnUnreachableServerIsJetsConnectionFailure) {
    // Port 1 on the loopback address: nothing listens there, so the refusal is immediate.
    EngineError e = expectEngineError(
        3151, [] { describeServerTable("ODBC;host=127.0.0.1 port=1 dbname=shop", "orders"); });
    // rfind from position 0 checks that the message begins with the ODBC--connection prefix naming
    // the host.
    EXPECT_EQ(e.description().rfind("ODBC--connection to '127.0.0.1' failed.", 0), 0u)
        << e.description();
}

class ServerDescribeTest : public ServerTest {};

TEST_F(ServerDescribeTest, ColumnsMapToJetTypes) {
    onServer(
        "DROP TABLE IF EXISTS described; CREATE TABLE described (id serial PRIMARY KEY, "
        "small int2 NOT NULL, whole int4, single float4, dbl float8, "
        "cur numeric(19,4), cash money, flag boolean, day date, moment timestamp, "
        "name varchar(40) UNIQUE, long_name varchar(300), notes text, picture bytea)");
    // A schema-qualified name such as public.described is accepted.
    sql::TableShape shape = describeServerTable(connect, "public.described");
    struct Expected {
        JetType type;
        int size;
    };
    // In column order, serial and int4 map to Long, numeric(19,4) and money to Currency, and date
    // and timestamp to Date. varchar(40) maps to Text of size 40, while varchar(300) and text
    // become Memo with size 0.
    const Expected expected[] = {
        {JetType::Long, 4},     {JetType::Integer, 2},   {JetType::Long, 4},
        {JetType::Single, 4},   {JetType::Double, 8},    {JetType::Currency, 8},
        {JetType::Currency, 8}, {JetType::Boolean, 1},   {JetType::Date, 8},
        {JetType::Date, 8},     {JetType::Text, 40},     {JetType::Memo, 0},
        {JetType::Memo, 0},     {JetType::LongBinary, 0}};
    ASSERT_EQ(shape.columns.size(), std::size(expected));
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        EXPECT_EQ(shape.columns[i].type, expected[i].type) << shape.columns[i].name;
        EXPECT_EQ(shape.columns[i].size, expected[i].size) << shape.columns[i].name;
    }
    // Only the serial column is auto-increment, and NOT NULL makes small required.
    EXPECT_TRUE(shape.columns[0].attributes & kFieldAutoIncrement);
    EXPECT_FALSE(shape.columns[2].attributes & kFieldAutoIncrement);
    EXPECT_TRUE(shape.columns[1].required);
    EXPECT_FALSE(shape.columns[2].required);
    // Unique keys come back as id then name, each as its list of columns.
    EXPECT_EQ(describeServerUniqueKeys(connect, "described"),
              (std::vector<std::vector<std::string>>{{"id"}, {"name"}}));
}

TEST_F(ServerDescribeTest, UnmappableTypesAndMissingTablesAreRefused) {
    const struct {
        const char* type;
        const char* named;
    } odd[] = {{"timestamptz", "timestamp with time zone"}, {"int8", "bigint"}};
    for (const auto& c : odd) {
        onServer(std::string("DROP TABLE IF EXISTS odd; CREATE TABLE odd (id int4, stamp ") +
                 c.type + ")");
        EngineError e = expectEngineError(3259, [&] { describeServerTable(connect, "odd"); });
        EXPECT_NE(e.description().find("'stamp'"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find(c.named), std::string::npos) << e.description();
    }
    // A table the server does not have gives 3011.
    expectEngineError(3011, [&] { describeServerTable(connect, "no_such_table"); });
}

}  // namespace
}  // namespace tavrix::engine::server::testing
