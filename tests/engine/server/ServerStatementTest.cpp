// Statements sent to the server whole: every table on one server and nothing the server does
// otherwise than Jet. Each answer is the one the same statement gives over local copies of
// the tables, and only the answer's rows cross; the others stay with SQLite.

#include "ServerTestSupport.h"

namespace tavrix::engine::server::testing {
namespace {

// The tables as the compiler sees them: attached from the server, or their local copies.
class Tables : public sql::CatalogueView {
  public:
    void add(sql::TableShape table) { tables_.push_back(std::move(table)); }
    // Finds a table by name with SQLite's case-insensitive compare and returns a copy of its
    // shape, or nothing when no table matches.
    std::optional<sql::TableShape> findTable(std::string_view name) const override {
        for (const sql::TableShape& table : tables_)
            if (sqlite3_stricmp(std::string(name).c_str(), table.name.c_str()) == 0) return table;
        return std::nullopt;
    }
    // This catalogue holds no saved queries, so every name resolves only to a table.
    std::optional<std::string> findQuerySql(std::string_view, std::string*) const override {
        return std::nullopt;
    }

  private:
    std::vector<sql::TableShape> tables_;
};

class ServerStatementTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Stops when the base SetUp failed, for example when no test server is running, so nothing
        // uses a missing connection.
        if (HasFatalFailure()) return;
        onServer("DROP TABLE IF EXISTS orders; DROP TABLE IF EXISTS customers");
        attachNew("customers", "id int4 PRIMARY KEY, region int4, name varchar(20)");
        attachNew("orders",
                  "id int4 PRIMARY KEY, customer int4, amount numeric(19,4), qty int2, "
                  "weight float8, paid boolean, placed date, note varchar(20)");
        // Customers 0 to 6 fall in regions 0 to 2. In orders 1 to 200, customer is Null every 13th
        // row, amount every 11th and note every 3rd. The dates start at 1899-12-01, so some fall
        // before 1899-12-30.
        onServer(
            "INSERT INTO customers SELECT i, i % 3, 'Name ' || i FROM generate_series(0, 6) i;"
            "INSERT INTO orders SELECT i, CASE WHEN i % 13 = 0 THEN NULL ELSE i % 8 END, "
            "CASE WHEN i % 11 = 0 THEN NULL ELSE i * 1.25 END, i % 5, i * 0.1, i % 2 = 0, "
            "DATE '1899-12-01' + i, CASE WHEN i % 3 = 0 THEN NULL ELSE 'n' || i END "
            "FROM generate_series(1, 200) i");
        // Each table gets two shapes from one description: one attached in schema temp that points
        // at the server, and one local in main, filled by copying temp's rows so both hold the
        // same data.
        for (const char* name : {"customers", "orders"}) {
            sql::TableShape shape = describeServerTable(connect, name);
            shape.name = name;
            sql::TableShape attached = shape, local = shape;
            attached.schema = "temp";
            attached.sourceTable = name;
            attached.server = serverConninfo(connect);
            attached.serverSource = name;
            onServerTables.add(attached);
            local.schema = "main";
            local.sourceTable = name;
            localTables.add(local);
            // The copy reads through the attached temp table that attachNew created.
            ok("CREATE TABLE main." + std::string(name) + " AS SELECT * FROM temp." + name);
        }
    }

    // The query's answer over the server's tables and over the local copies, sorted.
    struct Answers {
        std::vector<std::string> server, local;
        std::string statement;
        long long fetched = 0;
    };
    Answers answers(const std::string& jet) {
        Answers out;
        // The same Jet SQL is compiled against each catalogue, and only the compile over attached
        // tables can produce a statement sent to the server whole.
        sql::CompiledQuery attached = sql::compile(jet, onServerTables);
        sql::CompiledQuery local = sql::compile(jet, localTables);
        out.statement = attached.statements.at(0);
        // Every parameter is bound to 2, so the one query with a parameter, least, keeps orders
        // with a qty of at least 2 or a Null customer.
        std::vector<long long> parameters(attached.parameters.size(), 2);
        // serverRowsFetched is read just before and after the server run, so fetched counts only
        // the rows that crossed for that statement.
        long long before = serverRowsFetched(db);
        out.server = rows(out.statement, parameters);
        out.fetched = serverRowsFetched(db) - before;
        out.local = rows(local.statements.at(0), parameters);
        // Sorting makes the compare independent of row order, since most of these queries have no
        // ORDER BY.
        std::sort(out.server.begin(), out.server.end());
        std::sort(out.local.begin(), out.local.end());
        return out;
    }

    Tables onServerTables, localTables;
};

TEST_F(ServerStatementTest, JoinsAndGroupsOfOneServerAreSentWhole) {
    const char* sent[] = {
        "SELECT c.name, o.id, o.amount FROM customers AS c INNER JOIN orders AS o ON c.id = "
        "o.customer WHERE o.qty > 2 AND o.weight < 15.5",
        "SELECT o.customer, Count(*) AS n, Count(o.note), Sum(o.amount) AS total, Sum(o.qty), "
        "Avg(o.qty), Min(o.weight), Max(o.amount) FROM orders AS o GROUP BY o.customer",
        "SELECT c.region, Count(o.id) FROM customers AS c INNER JOIN orders AS o ON c.id = "
        "o.customer WHERE o.paid AND o.note Is Not Null GROUP BY c.region, o.paid",
        "SELECT Count(*), Sum(amount), Avg(customer) FROM orders WHERE amount >= 10 AND NOT (qty "
        "In (1, 2)) OR amount = 25",
        "SELECT Count(*), Sum(qty), Max(weight) FROM orders WHERE qty > 1000",
        "PARAMETERS least Long; SELECT c.name, o.id FROM customers AS c, orders AS o WHERE "
        "c.id = o.customer AND (o.qty >= least OR o.customer Is Null)",
        "SELECT a.id, b.id FROM orders AS a INNER JOIN orders AS b ON a.customer = b.qty "
        "WHERE a.id < 20 AND b.amount <> a.amount",
    };
    for (const char* jet : sent) {
        Answers a = answers(jet);
        // Each query must go whole, return rows, match the local answer, and fetch exactly as many
        // rows as its answer holds, so no intermediate rows crossed.
        EXPECT_NE(a.statement.find("jet_server_select"), std::string::npos) << jet;
        EXPECT_FALSE(a.server.empty()) << jet;
        EXPECT_EQ(a.server, a.local) << jet << "\n" << a.statement;
        EXPECT_EQ(a.fetched, static_cast<long long>(a.server.size())) << jet;
    }
}

TEST_F(ServerStatementTest, WhatTheServerDoesOtherwiseStaysWithSqlite) {
    const char* kept[] = {
        // Text compares and groups by Jet's collation; dates before 1899-12-30 count their
        // time of day the other way; a sum of Doubles depends on the order of its terms.
        "SELECT c.name, o.id FROM customers AS c INNER JOIN orders AS o ON c.id = o.customer "
        "WHERE c.name = 'NAME 3'",
        "SELECT o.placed, Count(*) FROM orders AS o GROUP BY o.placed",
        "SELECT o.note, Count(*) FROM orders AS o GROUP BY o.note",
        "SELECT Sum(weight) FROM orders",
        // Jet rounds a number to ten-thousandths before comparing it with Currency.
        "SELECT Count(*) FROM orders WHERE amount > 2.50001",
        "SELECT c.name, o.id FROM customers AS c LEFT JOIN orders AS o ON c.id = o.customer",
        "SELECT c.id, Count(*) FROM customers AS c INNER JOIN orders AS o ON c.id = o.customer "
        "GROUP BY c.id HAVING Count(*) > 20",
        "SELECT TOP 3 id FROM orders ORDER BY amount",
        "SELECT c.id, o.qty * 2 FROM customers AS c INNER JOIN orders AS o ON c.id = o.customer",
    };
    for (const char* jet : kept) {
        Answers a = answers(jet);
        // None of these may be sent whole, yet each must still give the local answer.
        EXPECT_EQ(a.statement.find("jet_server_select"), std::string::npos) << jet;
        EXPECT_EQ(a.server, a.local) << jet;
    }
}

TEST_F(ServerStatementTest, TheServerSortsNumbersWithNullFirst) {
    // customer is Null in every 13th order, so there is a Null group whose place under DESC must
    // agree with the local answer; these rows are compared unsorted, so order counts.
    const std::string jet =
        "SELECT o.customer, Count(*) AS n FROM orders AS o INNER JOIN customers AS c ON "
        "c.region = o.qty GROUP BY o.customer ORDER BY o.customer DESC";
    const std::string statement = sql::compile(jet, onServerTables).statements.at(0);
    ASSERT_NE(statement.find("jet_server_select"), std::string::npos);
    EXPECT_EQ(rows(statement), rows(sql::compile(jet, localTables).statements.at(0)));
    // Changes made in the transaction are what the server's statement reads.
    ok("BEGIN; DELETE FROM orders WHERE customer Is Null");
    // A count of 0 shows that the statement sent to the server did not see the Null-customer rows
    // deleted in the open transaction.
    EXPECT_EQ(rows(sql::compile("SELECT Count(*) FROM orders AS a INNER JOIN orders AS b ON "
                                "a.id = b.id WHERE a.customer Is Null",
                                onServerTables)
                       .statements.at(0)),
              (std::vector<std::string>{"0"}));
    ok("ROLLBACK");
}

}  // namespace
}  // namespace tavrix::engine::server::testing
