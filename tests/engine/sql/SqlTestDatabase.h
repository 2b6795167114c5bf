#pragma once
// A small in-memory world for the compiler's tests: a catalogue kept in memory and a bare
// SQLite connection with the Jet SQL functions, on which compiled statements really run.

#include <sqlite3.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/compile/Compiler.h"

namespace tavrix::engine::sql::testing {

class MemoryCatalogue : public CatalogueView {
  public:
    std::optional<TableShape> findTable(std::string_view name) const override;
    std::optional<std::string> findQuerySql(std::string_view name,
                                            std::string* storedName) const override;
    void addTable(TableShape shape);
    void saveQuery(const std::string& name, const std::string& sql);
    void apply(const CompiledQuery& query);  // records created and dropped tables

  private:
    static std::string key(std::string_view name);
    std::map<std::string, TableShape> tables_;
    std::map<std::string, std::pair<std::string, std::string>> queries_;  // key -> name, SQL
};

// The number of the EngineError that compiling the statement raises; 0 when it compiles.
int errorNumber(const std::string& sql, const CatalogueView& catalogue);

// A bound parameter value in its storage form.
using Bound = std::variant<std::monostate, long long, double, std::string>;

class SqlTestDatabase {
  public:
    SqlTestDatabase();
    ~SqlTestDatabase();
    SqlTestDatabase(const SqlTestDatabase&) = delete;
    SqlTestDatabase& operator=(const SqlTestDatabase&) = delete;

    // Compiles and runs every statement; returns the rows of the last one, each row its
    // values joined by '|' (integers in decimal, reals with up to 15 digits, Null as Null).
    std::vector<std::string> run(const std::string& jetSql, const std::vector<Bound>& params = {});
    // Runs SQLite text as it is (to inspect what the compiled statements did).
    std::vector<std::string> raw(const std::string& sqliteSql);
    // Builds the customers and orders tables the query tests use.
    void addSampleTables();

    MemoryCatalogue catalogue;
    sqlite3* db = nullptr;
};

}  // namespace tavrix::engine::sql::testing
