// libFuzzer target: any text goes through parse, bind and emit against a small fixed
// catalogue. The compiler may refuse it with an EngineError, never crash or hang; what it
// accepts must prepare on SQLite against the same tables, or the emitter wrote bad SQL.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/compile/Compiler.h"
#include "engine/value/TextCompare.h"

namespace {

using namespace tavrix::engine;
using namespace tavrix::engine::sql;

// A catalogue view over two maps keyed by case-folded names, so a lookup of ORDERS or orders finds
// the table stored as Orders.
class FixedCatalogue : public CatalogueView {
  public:
    std::optional<TableShape> findTable(std::string_view name) const override {
        auto it = tables.find(key(name));
        if (it == tables.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName) const override {
        auto it = queries.find(key(name));
        if (it == queries.end()) return std::nullopt;
        // The query's name as it was saved, not as it was asked for, goes back through storedName
        // when the caller passes one.
        if (storedName) *storedName = it->second.first;
        return it->second.second;
    }
    // Folds each character with foldCase, so "Big Orders" and "BIG ORDERS" give the same key.
    static std::string key(std::string_view name) {
        std::string k;
        for (char c : name) k += foldCase(c);
        return k;
    }
    std::map<std::string, TableShape> tables;
    // Folded name mapped to the saved name and the saved SQL text.
    std::map<std::string, std::pair<std::string, std::string>> queries;
};

// An in-memory SQLite database with the Jet SQL functions registered, plus a catalogue whose
// tables come from the compiler's own output for the same CREATE TABLE text.
struct World {
    FixedCatalogue catalogue;
    sqlite3* db = nullptr;

    World() {
        sqlite3_open(":memory:", &db);
        registerJetSqlFunctions(db);
        const char* tables[] = {
            "CREATE TABLE Customers (CustomerID COUNTER PRIMARY KEY, Name TEXT(50), City TEXT, "
            "Balance CURRENCY, Active BIT, Joined DATETIME)",
            "CREATE TABLE Orders (OrderID LONG, CustomerID LONG, Amount MONEY, Qty SHORT, "
            "Note MEMO, Rate DOUBLE, Part BYTE, Weight SINGLE, Blob LONGBINARY, "
            "CONSTRAINT pk PRIMARY KEY (OrderID))",
            "CREATE TABLE [Order Details] ([Order ID] LONG, [Line #] COUNTER, [Unit Price] "
            "CURRENCY, Code GUID)",
        };
        // Each CREATE is compiled against the catalogue as filled so far; its statements run on
        // SQLite, and the table shape it reports is recorded under its folded name.
        for (const char* sql : tables) {
            CompiledQuery q = compile(sql, catalogue);
            for (const std::string& s : q.statements)
                sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr);
            catalogue.tables[FixedCatalogue::key(q.createdTable->name)] = *q.createdTable;
        }
        auto save = [this](const char* name, const char* sql) {
            catalogue.queries[FixedCatalogue::key(name)] = {name, sql};
        };
        // The saved queries give references a declared parameter, aggregates, a union, a query
        // naming itself, text that does not parse, and an action query.
        save("Big Orders",
             "PARAMETERS [Least] Currency; SELECT OrderID, Amount AS Value FROM "
             "Orders WHERE Amount >= [Least]");
        save("Totals",
             "SELECT CustomerID, Sum(Amount) AS Total, Count(*) FROM Orders GROUP BY "
             "CustomerID");
        save("Names", "SELECT Name FROM Customers UNION SELECT Note FROM Orders");
        save("Loop", "SELECT * FROM Loop");
        save("Broken", "SELECT FROM WHERE");
        save("Appender", "INSERT INTO Orders (OrderID) VALUES ([id])");
    }
};

// SQLite's own limits on statement depth and size; everything else is an emitter fault.
bool isSqliteLimit(const std::string& message) {
    // The error messages SQLite gives at its size and depth limits, matched as substrings of the
    // message.
    const char* limits[] = {"parser stack overflow",
                            "Expression tree is too large",
                            "too many terms in compound SELECT",
                            "too many columns",
                            "too many FROM clause terms",
                            "string or blob too big",
                            "too many arguments on function"};
    for (const char* limit : limits)
        if (message.find(limit) != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for all later ones; statements are only prepared below,
    // never run, so the tables stay as built.
    static World world;
    std::string_view sql(reinterpret_cast<const char*>(data), size);
    try {
        // The summary parse runs on the same text only to show it does not crash; its result and
        // any refusal are ignored.
        parseSummary(sql);
    } catch (const EngineError&) {
    }
    CompiledQuery query;
    try {
        query = compile(sql, world.catalogue);
    } catch (const EngineError& e) {
        // A refusal must give a position from -1 up to the input's length; anything else aborts,
        // so the fuzzer keeps the input.
        if (e.position() < -1 || e.position() > static_cast<int>(size)) std::abort();
        return 0;
    }
    for (const std::string& statement : query.statements) {
        sqlite3_stmt* stmt = nullptr;
        // Prepare only compiles the statement on SQLite; it is finalized at once, and only the
        // return code is used.
        int rc = sqlite3_prepare_v2(world.db, statement.c_str(), static_cast<int>(statement.size()),
                                    &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) continue;
        std::string message = sqlite3_errmsg(world.db);
        // Later statements may name a table an earlier one creates.
        if (message.find("no such table") != std::string::npos && query.createdTable) break;
        // A statement creating a table the fixed catalogue already has stops the check instead of
        // counting as a fault.
        if (message.find("already exists") != std::string::npos) break;
        if (isSqliteLimit(message)) break;
        // Any other failure prints SQLite's message and the emitted statement, then aborts so the
        // crash carries both.
        std::fprintf(stderr, "emitted SQL does not prepare: %s\n%s\n", message.c_str(),
                     statement.c_str());
        std::abort();
    }
    return 0;
}
