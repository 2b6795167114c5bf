// tavrix-sql: runs Jet SQL on a database of ours from the command line.

#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CaseCommand.h"
#include "ErrorCaret.h"
#include "ImportCommand.h"
#include "Interrupt.h"
#include "LinkCommand.h"
#include "ResultPrinter.h"
#include "ScriptCommand.h"
#include "StatementSplitter.h"
#include "engine/api/Engine.h"
#include "engine/base/Version.h"

namespace {

using namespace tavrix::engine;
using tavrix::tools::OutputForm;
using tavrix::tools::pointingIntoSql;
using tavrix::tools::printTable;

// Printed whole by --help and after every usage error.
const char* kUsage = R"(Usage:
  tavrix-sql create FILE
      Makes a new, empty database.
  tavrix-sql FILE [--csv | --json | --emit] [--transaction] [--param NAME=VALUE ...] [SQL]
      Runs Jet SQL: the SQL argument, or standard input when it is left out. Several
      statements are separated by semicolons (the semicolon that ends a PARAMETERS clause
      belongs to its statement; semicolons inside quotes and [names] do not count). Lines
      that begin with -- are comments. A query that returns records prints them as an
      aligned table, or with --csv as CSV with a header row (Null is an empty field, empty
      text is ""); any other statement prints "N records affected". Each statement is
      atomic: a failing one changes nothing, and the run stops there.
      --json prints each result as one line of JSON: an array with an object per record,
      keyed by field name (numbers as numbers, Null as null, Yes/No as true/false, dates as
      ISO 8601 text yyyy-mm-ddThh:mm:ss, binary data as base64); a statement that returns
      no records prints {"recordsAffected":N}.
      --transaction runs all the statements in one transaction: when one fails, the whole
      run is rolled back and nothing of it is kept. Without it every statement is its own
      durable commit, which makes long scripts slow.
      --emit prints, instead of running each statement, the SQLite SQL it compiles to,
      followed by its parameters (the placeholder ?N each binds to, name and type). Run it
      elsewhere with the libtavrix_sqlite extension loaded.
  tavrix-sql FILE --save NAME SQL
      Stores the SQL as the QueryDef NAME.
  tavrix-sql FILE --run NAME [--csv | --json | --emit] [--param NAME=VALUE ...]
      Runs the stored QueryDef NAME.
  tavrix-sql FILE --list
      Lists the QueryDefs (name, type, parameters) and the tables, an attached table with
      where it is attached from (its record count is -1: the engine keeps none for it).
  tavrix-sql FILE attach NAME CONNECT SOURCE
      Attaches the table SOURCE of another database as the table NAME: CONNECT is
      ";DATABASE=PATH" for a database file (a relative PATH is taken from FILE's folder),
      or "ODBC;" and a libpq connection string for a PostgreSQL server. A password never
      goes in CONNECT: libpq reads it from ~/.pgpass (or PGPASSFILE) or PGPASSWORD.
      Its saved queries use it like a table of their own.
  tavrix-sql FILE detach NAME
      Removes the attached table NAME; its data stays where it is.
  tavrix-sql FILE move-to-server CONNECT [TABLE ...]
      Moves the tables named (every table of FILE when none is) to the PostgreSQL server
      CONNECT names ("ODBC;host=... dbname=... user=..."): each is made there with its
      fields, keys, indexes and relationships, its records are copied, and in FILE it is
      replaced by an attached table of the same name, so every saved query keeps working.
      All or nothing: when any step fails, FILE and the server are left as they were.
  tavrix-sql import SOURCE.mdb TARGET.mdb
      Brings a Jet 3 or Jet 4 database file over into a new database TARGET (which must
      not exist yet): tables, rows, keys, indexes, relationships and saved queries. Prints
      what was brought over and anything that could not be, by name and reason.
  tavrix-sql --cases FILE.sqlcase ...
      Runs every case of the SQL case files, each on a new temporary database; prints
      a line for each failure and a summary, and exits with status 1 if any case fails.
  tavrix-sql --help
      Shows this text.
  tavrix-sql --version
      Prints "tavrix-sql <version>".

--param gives a parameter its value as text; it is converted to the parameter's declared
type (a parameter that is not declared is text). On failure the program writes
"Error <number>: <description>" to standard error and exits with status 1; an error found in
the SQL is followed by its line and column and that line with a caret under the place. A
wrong command line exits with status 2. Ctrl+C stops the statement that runs, undoing what it
changed (the statements before it stay done, unless --transaction undoes the whole run), and
exits with status 130.

Values print the same whatever the locale (LANG, LC_ALL), so that scripts can read them:
dates as m/d/yyyy h:nn:ss AM/PM, numbers with "." as the decimal point and no grouping.
)";

// Thrown by parseArguments and runCommand for a command line that cannot be run; main turns it
// into exit status 2 followed by the usage text.
struct UsageError {
    std::string message;
};

// The parsed command line. At most one of create, attach, detach, move-to-server, list, save or a
// run by queryDef is set, and when none is set, the SQL argument or standard input is run as a
// script.
struct Options {
    std::string file;
    bool create = false;
    bool list = false;
    tavrix::tools::RunOptions run;
    std::optional<std::string> save;
    std::optional<std::string> queryDef;
    std::optional<std::string> sql;
    // attach NAME CONNECT SOURCE, or detach NAME, or move-to-server CONNECT TABLE...
    std::vector<std::string> attach;
    std::optional<std::string> detach;
    std::vector<std::string> moveToServer;
};

// Subcommands are recognised by position: create must come first, and attach, move-to-server and
// detach come second, after FILE. Each takes the rest of the line, so words written after them are
// taken as their arguments and never read as options.
Options parseArguments(const std::vector<std::string>& args) {
    Options options;
    if (args.empty()) throw UsageError{"no database file given"};
    size_t i = 0;
    if (args[0] == "create") {
        if (args.size() != 2) throw UsageError{"create takes one FILE"};
        options.create = true;
        options.file = args[1];
        return options;
    }
    // i now points past FILE, so the option loop starts at args[1].
    options.file = args[i++];
    if (args.size() > 1 && args[1] == "attach") {
        if (args.size() != 5) throw UsageError{"attach takes NAME CONNECT SOURCE"};
        // Five arguments in all: FILE attach NAME CONNECT SOURCE, stored in that order as
        // attach[0..2].
        options.attach.assign(args.begin() + 2, args.end());
        return options;
    }
    if (args.size() > 1 && args[1] == "move-to-server") {
        if (args.size() < 3) throw UsageError{"move-to-server takes CONNECT [TABLE ...]"};
        // moveToServer[0] is CONNECT and any further entries are table names; when there are none,
        // every table is moved.
        options.moveToServer.assign(args.begin() + 2, args.end());
        return options;
    }
    if (args.size() > 1 && args[1] == "detach") {
        if (args.size() != 3) throw UsageError{"detach takes NAME"};
        options.detach = args[2];
        return options;
    }
    // Takes the argument after an option and advances i past it, so --save NAME consumes NAME.
    auto valueOf = [&](const std::string& option) {
        if (i >= args.size()) throw UsageError{option + " needs a value"};
        return args[i++];
    };
    while (i < args.size()) {
        const std::string& arg = args[i++];
        if (arg == "--csv" || arg == "--json" || arg == "--emit") {
            OutputForm form = arg == "--csv"    ? OutputForm::Csv
                              : arg == "--json" ? OutputForm::Json
                                                : OutputForm::EmittedSql;
            // Repeating the same form is allowed; two different forms, such as --csv --json, are
            // refused.
            if (options.run.form != OutputForm::Table && options.run.form != form)
                throw UsageError{"--csv, --json and --emit go alone"};
            options.run.form = form;
        } else if (arg == "--transaction") {
            options.run.transaction = true;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--save") {
            options.save = valueOf(arg);
        } else if (arg == "--run") {
            options.queryDef = valueOf(arg);
        } else if (arg == "--param") {
            std::string assignment = valueOf(arg);
            size_t equals = assignment.find('=');
            // The name must not be empty, but the value may be: NAME= gives an empty text, and a
            // later --param for the same name replaces the earlier one.
            if (equals == std::string::npos || equals == 0)
                throw UsageError{"--param takes NAME=VALUE"};
            options.run.params[assignment.substr(0, equals)] = assignment.substr(equals + 1);
        } else if (arg.rfind("--", 0) == 0) {
            throw UsageError{"unknown option " + arg};
        } else if (!options.sql) {
            options.sql = arg;
        } else {
            throw UsageError{
                "more than one SQL argument (put several statements in one, separated by ;)"};
        }
    }
    // Counts the modes that exclude one another: --run with --list gives 2 and is refused.
    int modes = (options.save ? 1 : 0) + (options.queryDef ? 1 : 0) + (options.list ? 1 : 0);
    if (modes > 1) throw UsageError{"--save, --run and --list go alone"};
    // For --save, the word after NAME lands in options.sql through the loop's SQL branch.
    if (options.save && !options.sql) throw UsageError{"--save needs NAME and SQL"};
    if ((options.queryDef || options.list) && options.sql)
        throw UsageError{"unexpected SQL argument"};
    // --transaction is refused with --save, --run, --list and --emit; only the script path begins
    // a transaction.
    if (options.run.transaction && (modes > 0 || options.run.form == OutputForm::EmittedSql))
        throw UsageError{"--transaction is for running a script of statements"};
    return options;
}

// Labels for the Type column of --list.
std::string typeName(QueryType type) {
    switch (type) {
        case QueryType::Select:
            return "Select";
        case QueryType::Crosstab:
            return "Crosstab";
        case QueryType::Delete:
            return "Delete";
        case QueryType::Update:
            return "Update";
        case QueryType::Append:
            return "Append";
        case QueryType::MakeTable:
            return "Make-table";
        case QueryType::DataDefinition:
            return "Data-definition";
        case QueryType::PassThrough:
            return "Pass-through";
        case QueryType::Union:
            return "Union";
    }
    // A value outside the listed cases prints as its number.
    return std::to_string(static_cast<int>(type));
}

// Reading Parameters can raise an engine error for a QueryDef; the error number is shown in the
// cell instead of ending the whole listing.
std::string parameterList(QueryDef& query) {
    try {
        std::string list;
        for (Parameter& parameter : query.Parameters().items()) {
            if (!list.empty()) list += ", ";
            // The type is printed as the enum's number.
            list +=
                parameter.Name() + " (" + std::to_string(static_cast<int>(parameter.Type())) + ")";
        }
        return list;
    } catch (const EngineError& e) {
        return "(cannot analyse: error " + std::to_string(e.number()) + ")";
    }
}

// Prints two tables, QueryDefs and then tables, separated by a blank line; Fields and Records are
// right-aligned as numbers.
void list(Database& database, std::ostream& out) {
    std::vector<std::vector<std::string>> queries;
    QueryDefCollection& queryDefs = database.QueryDefs();
    for (int i = 0; i < queryDefs.Count(); ++i) {
        QueryDef& query = queryDefs.Item(i);
        queries.push_back({query.Name(), typeName(query.Type()), parameterList(query)});
    }
    printTable({"QueryDef", "Type", "Parameters (type)"}, queries, {false, false, false}, out);
    out << '\n';
    std::vector<std::vector<std::string>> tables;
    TableDefCollection& tableDefs = database.TableDefs();
    for (int i = 0; i < tableDefs.Count(); ++i) {
        TableDef& table = tableDefs.Item(i);
        // Tables with the system-object attribute are left out.
        if (table.Attributes() & kTableSystemObject) continue;
        tables.push_back({table.Name(), std::to_string(table.Fields().Count()),
                          std::to_string(table.RecordCount()), tavrix::tools::attachedFrom(table)});
    }
    printTable({"Table", "Fields", "Records", "Attached from"}, tables, {false, true, true, false},
               out);
}

// Returns 0 on success; every failure leaves by an exception that main maps to an exit status. One
// DBEngine lives for the call, and its first workspace creates or opens the file.
int runCommand(const Options& options) {
    DBEngine engine;
    Workspace& workspace = engine.Workspaces(0);
    if (options.create) {
        workspace.CreateDatabase(options.file);
        return 0;
    }
    // move-to-server runs before the file is opened here, since it must not be open otherwise in
    // this process.
    if (!options.moveToServer.empty()) {
        tavrix::tools::moveToServer(options.file, options.moveToServer[0],
                                    {options.moveToServer.begin() + 1, options.moveToServer.end()},
                                    std::cout);
        return 0;
    }
    // Every remaining command needs the file open, and OpenDatabase's errors go up to main.
    auto database = workspace.OpenDatabase(options.file);
    if (!options.attach.empty()) {
        tavrix::tools::attachTable(*database, options.attach[0], options.attach[1],
                                   options.attach[2], std::cout);
    } else if (options.detach) {
        tavrix::tools::detachTable(*database, *options.detach, std::cout);
    } else if (options.list) {
        list(*database, std::cout);
    } else if (options.save) {
        // pointingIntoSql gives an error its SQL text, so that main can print the line with a
        // caret under the place.
        pointingIntoSql(*options.sql,
                        [&] { database->CreateQueryDef(*options.save, *options.sql); });
    } else if (options.queryDef) {
        // The watch is begun only around running SQL; the commands above have no Ctrl+C handling
        // of their own.
        tavrix::tools::InterruptOnCtrlC interruptible(*database);
        QueryDef& query = database->QueryDefs().Item(*options.queryDef);
        pointingIntoSql(query.SQL(),
                        [&] { tavrix::tools::runQuery(query, options.run, std::cout); });
        // Raises the engine's stopped error for a Ctrl+C that came after the query ended, rather
        // than exiting with 0.
        interruptible.checkpoint();
    } else {
        // Without an SQL argument, the whole of standard input is read before anything runs.
        std::string script =
            options.sql ? *options.sql : std::string(std::istreambuf_iterator<char>(std::cin), {});
        auto statements = tavrix::tools::splitStatements(script);
        // A script of only blanks, comments or semicolons is a usage error, exit status 2.
        if (statements.empty()) throw UsageError{"no SQL to run"};
        tavrix::tools::InterruptOnCtrlC interruptible(*database);
        tavrix::tools::RunOptions run = options.run;
        // Checks for Ctrl+C after each statement, so a press between statements stops the run
        // before the next one.
        run.afterEachStatement = [&] { interruptible.checkpoint(); };
        tavrix::tools::runStatements(workspace, *database, statements, run, std::cout, std::cerr);
    }
    return 0;
}

}  // namespace

// --help, -h and --version count only when they are the sole argument. --cases and import take
// over the rest of the line and return their own status, without the exception mapping below.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "tavrix-sql " << tavrix::kVersion << '\n';
        return 0;
    }
    if (!args.empty() && args[0] == "--cases")
        return tavrix::tools::runCasesCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "import")
        return tavrix::tools::runImportCommand({args.begin() + 1, args.end()}, std::cout,
                                               std::cerr);
    // Everything else maps failures to exit statuses: 2 for the command line, 1 for an engine or
    // other error, and 130 for an interrupted statement.
    try {
        return runCommand(parseArguments(args));
    } catch (const UsageError& e) {
        std::cerr << "tavrix-sql: " << e.message << "\n\n" << kUsage;
        return 2;
    } catch (const tavrix::tools::ErrorInSql& e) {
        std::cerr << "Error " << e.error.number() << ": " << e.error.description() << '\n'
                  << tavrix::tools::errorCaret(e.sql, e.error.position());
        return 1;
    } catch (const EngineError& e) {
        std::cerr << "Error " << e.number() << ": " << e.description() << '\n';
        // Only kErrStopped exits with 130; any other engine error exits with 1.
        return e.number() == kErrStopped ? tavrix::tools::kInterruptedExitStatus : 1;
    } catch (const std::exception& e) {
        // Any other standard exception prints its what() text and exits with 1.
        std::cerr << "Error: " << e.what() << '\n';
        return 1;
    }
}
