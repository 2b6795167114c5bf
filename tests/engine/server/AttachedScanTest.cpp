// Reading an attached server table: what the server is asked for, and values in the
// engine's storage form.

#include "ServerTestSupport.h"

namespace tavrix::engine::server::testing {
namespace {

class AttachedScanTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (HasFatalFailure()) return;
        attachNew("items", "id int4 PRIMARY KEY, code int4, name varchar(40), price numeric(19,4)");
        onServer(
            "INSERT INTO items SELECT i, i % 100, 'Item ' || i, i * 1.25 "
            "FROM generate_series(1, 1000) i;"
            "INSERT INTO items VALUES (0, NULL, NULL, NULL);"
            "CREATE INDEX items_code ON items (code)");
    }
    // The query's rows, and checks the server sent no more than those.
    std::vector<std::string> fetchedExactly(const std::string& sql,
                                            const std::vector<long long>& numbers = {}) {
        long long before = serverRowsFetched(db);
        std::vector<std::string> result = rows(sql, numbers);
        EXPECT_EQ(serverRowsFetched(db) - before, static_cast<long long>(result.size())) << sql;
        return result;
    }
};

// The attached table as the compiler sees it: a table with the fields the server gave.
class AttachedCatalogue : public sql::CatalogueView {
  public:
    explicit AttachedCatalogue(sql::TableShape table) : table_(std::move(table)) {}
    std::optional<sql::TableShape> findTable(std::string_view name) const override {
        if (sqlite3_stricmp(std::string(name).c_str(), table_.name.c_str()) != 0)
            return std::nullopt;
        return table_;
    }
    std::optional<std::string> findQuerySql(std::string_view, std::string*) const override {
        return std::nullopt;
    }

  private:
    sql::TableShape table_;
};

TEST_F(AttachedScanTest, JetSqlAsTheCompilerEmitsItIsNarrowedOnTheServer) {
    AttachedCatalogue catalogue(describeServerTable(connect, "items"));
    struct Case {
        const char* jet;
        size_t rows;
    };
    const Case cases[] = {
        {"SELECT id FROM items WHERE code = 7", 10},
        {"SELECT id FROM items WHERE code Between 3 And 4", 20},
        {"SELECT id FROM items WHERE code In (1, 2, 3) AND id > 500", 15},
        {"SELECT id FROM items WHERE code > 97", 20},
        {"SELECT id FROM items WHERE code Is Null", 1},
        {"SELECT id FROM items WHERE name = 'ITEM 5'", 1},  // case aside, as Jet compares
        {"SELECT id FROM items WHERE name In ('item 6', 'ITEM 7')", 2},
        {"SELECT id FROM items WHERE name Like 'item 99*'", 11},
        {"SELECT id FROM items WHERE price >= 1240", 9},  // Currency: 1240.0000 and up
        {"PARAMETERS pCode Long; SELECT id FROM items WHERE code = pCode", 10},
    };
    for (const Case& c : cases) {
        sql::CompiledQuery query = sql::compile(c.jet, catalogue);
        ASSERT_EQ(query.statements.size(), 1u) << c.jet;
        // A parameter is bound as the engine binds a Long.
        std::vector<long long> parameters(query.parameters.size(), 42);
        EXPECT_EQ(fetchedExactly(query.statements[0], parameters).size(), c.rows)
            << c.jet << "\n"
            << query.statements[0];
    }
}

TEST_F(AttachedScanTest, OrderAndTextFollowJetRules) {
    EXPECT_EQ(rows("SELECT id, price FROM items WHERE id < 3 ORDER BY price DESC"),
              (std::vector<std::string>{"2|25000", "1|12500", "0|NULL"}));
    EXPECT_EQ(rows("SELECT name FROM items WHERE id IN (2, 10, 100) ORDER BY name"),
              (std::vector<std::string>{"Item 10", "Item 100", "Item 2"}));
    // A text range is left to SQLite: its JETTEXT order is not the server's.
    EXPECT_EQ(rows("SELECT count(*) FROM items WHERE name >= 'item 998'"),
              (std::vector<std::string>{"2"}));
}

TEST_F(AttachedScanTest, ALocalTableJoinsTheAttachedOne) {
    ok("CREATE TABLE picks (id INTEGER, note TEXT); INSERT INTO picks VALUES (5, 'a'), (500, 'b')");
    EXPECT_EQ(fetchedExactly("SELECT p.note, i.name FROM picks p JOIN items i ON i.id = p.id "
                             "ORDER BY p.note"),
              (std::vector<std::string>{"a|Item 5", "b|Item 500"}));
}

TEST_F(AttachedScanTest, ScansOfOneServerShareItsConnection) {
    // The outer scan still streams while the inner one needs the connection.
    EXPECT_EQ(rows("SELECT count(*) FROM items a JOIN items b ON b.code = a.code "
                   "WHERE a.id BETWEEN 1 AND 5"),
              (std::vector<std::string>{"50"}));
    // Queries that stop early, outside a transaction and inside one, leave it ready.
    EXPECT_EQ(rows("SELECT id FROM items ORDER BY id LIMIT 1"), (std::vector<std::string>{"0"}));
    ok("BEGIN; INSERT INTO items (id) VALUES (5000)");
    EXPECT_EQ(rows("SELECT id FROM items ORDER BY id DESC LIMIT 1"),
              (std::vector<std::string>{"5000"}));
    ok("COMMIT");
    EXPECT_EQ(serverValue("SELECT count(*) FROM items"), "1002");
}

TEST_F(AttachedScanTest, EveryMappedTypeRoundTripsInStorageForm) {
    attachNew("typed",
              "id serial PRIMARY KEY, small int2, whole int4, single float4, "
              "dbl float8, cur numeric(19,4), cash money, flag boolean, day date, "
              "moment timestamp, name varchar(40), notes text, picture bytea");
    // Storage form: Boolean -1, Currency in ten-thousandths, dates in days since 1899-12-30
    // (-1.25 is 12/29/1899 6 AM: Jet's time of day counts forward before day 0 too).
    ok("INSERT INTO typed (small, whole, single, dbl, cur, cash, flag, day, moment, name, "
       "notes, picture) VALUES (-7, 70000, 0.1, 0.1, -123456789, 1250000, "
       "-1, 45351, -1.25, 'Åsa ''q''', 'long text', x'00ff10')");
    ok("INSERT INTO typed (flag) VALUES (0)");
    EXPECT_EQ(rows("SELECT id, small, whole, single = CAST(0.1 AS REAL), dbl, cur, cash, "
                   "flag, day, moment, name, notes, hex(picture) FROM typed ORDER BY id"),
              (std::vector<std::string>{"1|-7|70000|0|0.1|-123456789|1250000|-1|45351.0|-1.25|"
                                        "Åsa 'q'|long text|00FF10",
                                        "2|NULL|NULL|NULL|NULL|NULL|NULL|0|NULL|NULL|NULL|NULL|"}));
    EXPECT_EQ(rows("SELECT typeof(single), single FROM typed WHERE id = 1"),
              (std::vector<std::string>{"real|0.100000001490116"}));
    EXPECT_EQ(serverValue("SELECT cur::text || ' ' || cash::numeric || ' ' || flag || ' ' || day "
                          "|| ' ' || moment FROM typed WHERE id = 1"),
              "-12345.6789 125.00 true 2024-02-29 1899-12-29 06:00:00");
}

}  // namespace
}  // namespace tavrix::engine::server::testing
