// Queries through the engine (compile, run, values converted for the fields) against the
// same queries written by hand in SQLite SQL on the same file, on a 100,000-row table.

#include "EngineBenchSupport.h"
#include "engine/api/Engine.h"
#include "engine/compile/Compiler.h"

namespace {

using namespace tavrix::engine;

constexpr int kRows = 100000;

void fillItems(Workspace& workspace, Database& db) {
    db.Execute("CREATE TABLE categories (id LONG CONSTRAINT pkc PRIMARY KEY, label TEXT(30))");
    db.Execute(
        "CREATE TABLE items (id LONG CONSTRAINT pki PRIMARY KEY, name TEXT(50), category LONG, "
        "price DOUBLE)");
    db.Execute("CREATE INDEX byName ON items (name)");
    auto addCategory = db.CreateQueryDef(
        "", "PARAMETERS pId Long; INSERT INTO categories VALUES (pId, 'Category ' & pId)");
    auto addItem =
        db.CreateQueryDef("",
                          "PARAMETERS pId Long, pName Text, pCategory Long, pPrice Double; "
                          "INSERT INTO items VALUES (pId, pName, pCategory, pPrice)");
    workspace.BeginTrans();
    for (int c = 0; c < 100; ++c) {
        addCategory->Parameters().Item(0).SetValue(Value::longValue(c));
        addCategory->Execute();
    }
    for (int i = 0; i < kRows; ++i) {
        addItem->Parameters().Item(0).SetValue(Value::longValue(i));
        addItem->Parameters().Item(1).SetValue(
            Value::text("Item " + std::to_string((i * 7919) % kRows)));
        addItem->Parameters().Item(2).SetValue(Value::longValue(i % 100));
        addItem->Parameters().Item(3).SetValue(Value::doubleValue(i * 0.25));
        addItem->Execute();
    }
    workspace.CommitTrans();
}

tavrix::bench::BenchDatabase& fixture() {
    static tavrix::bench::BenchDatabase instance(fillItems);
    return instance;
}

using tavrix::bench::QueryCase;

const QueryCase kCases[] = {
    {"point lookup", "SELECT * FROM items WHERE id = 54321",
     "SELECT id, name, category, price FROM items WHERE id = 54321"},
    {"range with Like",
     "SELECT id, name FROM items WHERE id BETWEEN 20000 AND 30000 AND name Like 'Item 1*'",
     "SELECT id, name FROM items WHERE id BETWEEN 20000 AND 30000 AND name LIKE 'Item 1%'"},
    {"join with GROUP BY",
     "SELECT c.label, Count(*) AS n, Sum(i.price) AS total FROM items AS i INNER JOIN categories "
     "AS c "
     "ON i.category = c.id GROUP BY c.label",
     "SELECT c.label, count(*) AS n, sum(i.price) AS total FROM items AS i JOIN categories AS c "
     "ON i.category = c.id GROUP BY c.label"},
    {"ORDER BY on text", "SELECT id, name FROM items WHERE category = 7 ORDER BY name",
     "SELECT id, name FROM items WHERE category = 7 ORDER BY name"},
    // The engine finds the pivot values first, then runs the crosstab for them; the baseline
    // knows its columns. The gap is that pass and Mod as a function call (the baseline's %).
    {"crosstab", "TRANSFORM Sum(price) SELECT category FROM items GROUP BY category PIVOT id Mod 4",
     "SELECT category, sum(price) FILTER (WHERE id % 4 = 0) AS \"0\", sum(price) FILTER (WHERE "
     "id % 4 = 1) AS \"1\", sum(price) FILTER (WHERE id % 4 = 2) AS \"2\", sum(price) FILTER "
     "(WHERE id % 4 = 3) AS \"3\" FROM items GROUP BY category"},
    // The same with its columns given: no pass for the pivot values.
    {"crosstab, columns given",
     "TRANSFORM Sum(price) SELECT category FROM items GROUP BY category PIVOT id Mod 4 IN (0, 1, "
     "2, 3)",
     "SELECT category, sum(price) FILTER (WHERE id % 4 = 0) AS \"0\", sum(price) FILTER (WHERE "
     "id % 4 = 1) AS \"1\", sum(price) FILTER (WHERE id % 4 = 2) AS \"2\", sum(price) FILTER "
     "(WHERE id % 4 = 3) AS \"3\" FROM items GROUP BY category"},
    // A subquery used as a value must return one record at most. This one looks a category
    // up by its key, so it can give no more: nothing is counted.
    {"correlated subquery",
     "SELECT i.id, i.name FROM items AS i WHERE i.price > (SELECT c.id * 200 FROM categories AS "
     "c WHERE c.id = i.category)",
     "SELECT i.id, i.name FROM items AS i WHERE i.price > (SELECT c.id * 200 FROM categories AS "
     "c WHERE c.id = i.category)"},
    // Not a lookup by a key: a record could find two. The engine finds the values that more
    // than one record has once; the rest read as far as their first match, as SQLite does.
    {"correlated subquery, records counted",
     "SELECT i.id, i.name FROM items AS i WHERE i.id < 10000 AND i.price > (SELECT c.id * 200 "
     "FROM categories AS c WHERE c.id + 0 = i.category)",
     "SELECT i.id, i.name FROM items AS i WHERE i.id < 10000 AND i.price > (SELECT c.id * 200 "
     "FROM categories AS c WHERE c.id + 0 = i.category)"},
    // An aggregate returns one record anyway: nothing to count.
    {"correlated aggregate",
     "SELECT i.id, i.name FROM items AS i WHERE i.price > (SELECT Max(c.id) * 200 FROM "
     "categories AS c WHERE c.id = i.category)",
     "SELECT i.id, i.name FROM items AS i WHERE i.price > (SELECT max(c.id) * 200 FROM "
     "categories AS c WHERE c.id = i.category)"},
    // All over a subquery that does not depend on the row: summed up once for the statement.
    {"All over a subquery",
     "SELECT id FROM items WHERE price >= All (SELECT price FROM items WHERE category = 7)",
     "SELECT id FROM items WHERE price >= (SELECT max(price) FROM items WHERE category = 7)"},
};

}  // namespace

int main(int argc, char** argv) {
    tavrix::bench::registerQueryCases(
        kCases, []() -> Database& { return fixture().database(); }, [] { return fixture().raw(); },
        benchmark::kMicrosecond);
    return tavrix::bench::runWithRatios(argc, argv);
}
