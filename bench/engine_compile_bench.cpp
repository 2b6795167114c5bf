// Compiling Jet SQL (parse, bind, emit) against SQLite's own prepare of the statement the
// compiler emits: the ratio says what our front end costs next to SQLite's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "EngineBenchSupport.h"
#include "engine/compile/Compiler.h"

namespace {

using namespace tavrix::engine;
using namespace tavrix::engine::sql;

// A catalogue held in memory, so only the compiler is measured.
class BenchCatalogue : public CatalogueView {
  public:
    // Linear, case-blind match: "customers" finds "Customers" because the lengths are equal (9)
    // and each char pair agrees after tolower. A copy of the shape is returned.
    std::optional<TableShape> findTable(std::string_view name) const override {
        for (const TableShape& t : tables)
            if (t.name.size() == name.size() &&
                std::equal(name.begin(), name.end(), t.name.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return t;
        return std::nullopt;
    }
    // No saved queries exist, so any query name the compiler looks up resolves to nothing.
    std::optional<std::string> findQuerySql(std::string_view, std::string*) const override {
        return std::nullopt;
    }
    // Filled by the Fixture, one shape per CREATE TABLE it compiles.
    std::vector<TableShape> tables;
};

// A report query of the kind users keep: parameters, a three-table join, grouping, Like,
// currency arithmetic and sorting on text.
constexpr const char* kQuery =
    "PARAMETERS [Start Date] DateTime, [End Date] DateTime; "
    "SELECT c.Name, c.City, Count(o.OrderID) AS Orders, Sum(d.[Unit Price] * d.Quantity) AS "
    "Revenue, Max(o.OrderDate) AS [Last Order] "
    "FROM (Customers AS c INNER JOIN Orders AS o ON c.CustomerID = o.CustomerID) "
    "INNER JOIN [Order Details] AS d ON o.OrderID = d.OrderID "
    "WHERE o.OrderDate Between [Start Date] And [End Date] And c.Name Like 'A*' "
    "And d.Discount = 0 And c.Country In ('UK', 'France', 'Germany') "
    "GROUP BY c.Name, c.City HAVING Sum(d.[Unit Price] * d.Quantity) > 1000 "
    "ORDER BY Sum(d.[Unit Price] * d.Quantity) DESC, c.Name";

// An in-memory SQLite with the Jet functions registered. Each DDL statement is compiled against
// the shapes added so far, its emitted statements run, and its table shape appended; kQuery is
// compiled only after all three tables exist, so its joins bind.
struct Fixture {
    Fixture() {
        sqlite3_open(":memory:", &db);
        registerJetSqlFunctions(db);
        const char* ddl[] = {
            "CREATE TABLE Customers (CustomerID COUNTER PRIMARY KEY, Name TEXT(50), City TEXT(30), "
            "Country TEXT(20))",
            "CREATE TABLE Orders (OrderID COUNTER PRIMARY KEY, CustomerID LONG, OrderDate "
            "DATETIME)",
            "CREATE TABLE [Order Details] (OrderID LONG, [Unit Price] CURRENCY, Quantity SHORT, "
            "Discount SINGLE)",
        };
        for (const char* sql : ddl) {
            CompiledQuery q = compile(sql, catalogue);
            for (const std::string& s : q.statements)
                sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr);
            // The shape the compiler produced for the CREATE TABLE, used by every later compile.
            catalogue.tables.push_back(*q.createdTable);
        }
        // Only the first emitted statement is kept for the baseline; at(0) throws if the compiler
        // emitted none.
        emitted = compile(kQuery, catalogue).statements.at(0);
    }
    ~Fixture() { sqlite3_close(db); }
    BenchCatalogue catalogue;
    sqlite3* db = nullptr;
    std::string emitted;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void compileJetSql(benchmark::State& state) {
    Fixture& f = fixture();
    // Each iteration runs the whole parse, bind and emit; the result goes to DoNotOptimize so the
    // compile is not dropped.
    for (auto _ : state) benchmark::DoNotOptimize(compile(kQuery, f.catalogue));
}

void prepareEmittedSql(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        // The length is passed, so SQLite stops at the string's end. The statement is prepared and
        // finalized but never stepped: only preparation is timed.
        sqlite3_prepare_v2(f.db, f.emitted.c_str(), static_cast<int>(f.emitted.size()), &statement,
                           nullptr);
        benchmark::DoNotOptimize(statement);
        sqlite3_finalize(statement);
    }
}

// The /engine and /baseline suffixes pair these two for the ratio printed after the table.
BENCHMARK(compileJetSql)->Name("compile report query/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(prepareEmittedSql)->Name("compile report query/baseline")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return tavrix::bench::runWithRatios(argc, argv); }
