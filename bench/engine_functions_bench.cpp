// The built-in functions on a 100,000-row table: a Like-heavy, a date-function-heavy and a
// Format-heavy query through the engine, against the nearest plain SQLite query on the same
// file (LIKE, strftime and printf doing the same work with SQLite's own functions).

#include "EngineBenchSupport.h"
#include "engine/api/Engine.h"
#include "engine/compile/Compiler.h"

namespace {

using namespace tavrix::engine;

constexpr int kRows = 100000;

void fillEvents(Workspace& workspace, Database& db) {
    db.Execute("CREATE TABLE events (id LONG, name TEXT(50), happened DATETIME, amount DOUBLE)");
    auto add = db.CreateQueryDef("",
                                 "PARAMETERS pId Long, pName Text, pWhen DateTime, pAmount "
                                 "Double; INSERT INTO events VALUES (pId, pName, pWhen, pAmount)");
    workspace.BeginTrans();
    for (int i = 0; i < kRows; ++i) {
        add->Parameters().Item(0).SetValue(Value::longValue(i));
        add->Parameters().Item(1).SetValue(
            Value::text("Event " + std::to_string((i * 7919) % kRows)));
        // Days from 1/1/1990 on, with a time of day.
        add->Parameters().Item(2).SetValue(Value::date(Date{32874.0 + i * 0.37}));
        add->Parameters().Item(3).SetValue(Value::doubleValue(i * 1.25));
        add->Execute();
    }
    workspace.CommitTrans();
}

tavrix::bench::BenchDatabase& fixture() {
    static tavrix::bench::BenchDatabase instance(fillEvents);
    return instance;
}

using tavrix::bench::QueryCase;

// SQLite keeps dates as Julian days in its own functions: day 0 of ours is 2415018.5.
const QueryCase kCases[] = {
    {"Like-heavy", "SELECT id FROM events WHERE name Like '*1?3*' OR name Like 'Event [5-7]#*'",
     "SELECT id FROM events WHERE name LIKE '%1_3%' OR name GLOB 'Event [5-7][0-9]*'"},
    {"date functions",
     "SELECT Year(happened) AS y, DatePart('q', happened) AS q, DateAdd('m', 1, happened) AS next, "
     "DateDiff('d', happened, #1/1/2030#) AS remaining FROM events",
     "SELECT strftime('%Y', happened + 2415018.5) AS y, (strftime('%m', happened + 2415018.5) + 2) "
     "/ 3 AS q, julianday(happened + 2415018.5, '+1 month') - 2415018.5 AS next, "
     "47484 - CAST(happened AS INTEGER) AS remaining FROM events"},
    {"Format",
     "SELECT Format(happened, 'yyyy-mm-dd hh:nn') AS d, Format(amount, '#,##0.00') AS a FROM "
     "events",
     "SELECT strftime('%Y-%m-%d %H:%M', happened + 2415018.5) AS d, printf('%,.2f', amount) AS a "
     "FROM events"},
};

}  // namespace

int main(int argc, char** argv) {
    tavrix::bench::registerQueryCases(
        kCases, []() -> Database& { return fixture().database(); }, [] { return fixture().raw(); },
        benchmark::kMillisecond);
    return tavrix::bench::runWithRatios(argc, argv);
}
