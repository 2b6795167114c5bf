/*
 * Implements Database, which hands out its QueryDefs and TableDefs collections, creates QueryDefs
 * and TableDefs, and runs SQL text directly. Every collection, QueryDef and recordset made here
 * shares one DatabaseState through shared_ptr, so closing clears an open flag rather than
 * releasing the connection. Each collection is made on first access and then kept. CreateQueryDef
 * also hands a newly saved query to QueryDefs, so a loaded collection stays in step without a
 * Refresh.
 */
#include "engine/api/Database.h"

#include "engine/base/ErrorNumbers.h"
#include "engine/compile/Compiler.h"
#include "engine/running/DatabaseState.h"
#include "engine/running/QueryEntry.h"
#include "engine/running/QueryRunner.h"
#include "engine/running/RecordsetState.h"
#include "engine/value/JetDate.h"

namespace tavrix::engine {

namespace {

// Object names: not empty, at most 64 characters, no brackets, bangs, dots, accents
// graves or control characters, and no leading space.
void checkObjectName(const std::string& name, const std::string& source) {
    // Example: " Orders" fails on its leading space, "Q1.Sales" on its dot, and a 65-character
    // name on length. The size counts bytes, so a character encoded in several bytes uses several
    // of the 64.
    bool valid = !name.empty() && name.size() <= 64 && name.front() != ' ';
    for (char c : name)
        valid = valid && c != '[' && c != ']' && c != '!' && c != '.' && c != '`' &&
                static_cast<unsigned char>(c) >= 32;
    if (!valid) throw EngineError(err::kInvalidName, "'" + name + "' is not a valid name.", source);
}

}  // namespace

Database::Database(Workspace& /*workspace*/, std::shared_ptr<DatabaseState> state)
    : state_(std::move(state)) {}

Database::~Database() { Close(); }

const std::string& Database::Name() const { return state_->path; }

bool Database::Updatable() const { return !state_->readOnly; }

QueryDefCollection& Database::QueryDefs() {
    state_->requireOpen(kSourceDatabase);
    if (!queryDefs_) queryDefs_ = std::make_unique<QueryDefCollection>(state_);
    return *queryDefs_;
}

TableDefCollection& Database::TableDefs() {
    state_->requireOpen(kSourceDatabase);
    if (!tableDefs_) tableDefs_ = std::make_unique<TableDefCollection>(state_);
    return *tableDefs_;
}

std::unique_ptr<QueryDef> Database::CreateQueryDef(const std::string& name,
                                                   const std::string& sql) {
    state_->requireOpen(kSourceDatabase);
    // One timestamp serves as both DateCreated and LastUpdated, so a new query shows the two
    // equal.
    Date now{currentDate()};
    // A script's rows make one temporary QueryDef each: only the first of a shape is parsed.
    if (name.empty())
        if (auto type = knownShapeType(*state_, sql))
            return std::make_unique<QueryDef>(state_, name, sql, *type, now, now);
    sql::ParsedSummary summary;
    try {
        summary = sql::parseSummary(sql);
    } catch (const EngineError& e) {
        // The error is rethrown with Database as its source, so the caller sees the object it
        // called.
        throw e.withSource(kSourceDatabase);
    }
    // A temporary query stops here with nothing written, so a read-only file or an invalid or
    // taken name is no error for it.
    if (name.empty()) return std::make_unique<QueryDef>(state_, name, sql, summary.type, now, now);

    // The checks run in this order: writable, then valid name, then free name. A read-only file is
    // therefore reported before any problem with the name.
    state_->requireWritable(kSourceDatabase);
    checkObjectName(name, kSourceDatabase);
    if (state_->catalogue.nameTaken(name))
        throw EngineError(err::kObjectExists, "An object named '" + name + "' already exists.",
                          kSourceDatabase);
    // saveWithEntry runs the insert lambda and gives back an optional parameter list; when it is
    // set, the new QueryDefs start with a known Parameters collection.
    auto parameters = saveWithEntry(
        *state_,
        [&] {
            state_->catalogue.insertQuery(QueryRecord{name, sql, summary.type, now, now, {}});
        },
        name, sql, summary.type, kSourceDatabase);
    // A fresh collection is built on each call because each QueryDef owns its own.
    auto known = [&]() -> std::unique_ptr<ParameterCollection> {
        return parameters ? parameterCollection(*parameters) : nullptr;
    };
    // The collection gets its own QueryDef object, separate from the one returned, so a later
    // SetSQL on one leaves the other's in-memory SQL unchanged.
    if (queryDefs_)
        queryDefs_->insertSorted(
            std::make_unique<QueryDef>(state_, name, sql, summary.type, now, now, known()));
    return std::make_unique<QueryDef>(state_, name, sql, summary.type, now, now, known());
}

std::unique_ptr<TableDef> Database::CreateTableDef(const std::string& name) {
    state_->requireOpen(kSourceDatabase);
    checkObjectName(name, kSourceDatabase);
    Date now{currentDate()};
    // It starts with 0 attributes and a record count of 0. Setting appended_ to false marks it as
    // outside any collection, which SetSourceTableName and TableDefCollection::Append both
    // require.
    auto tableDef = std::make_unique<TableDef>(state_, name, 0, 0, now, now, FieldCollection());
    tableDef->appended_ = false;
    return tableDef;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& sql, int type) {
    auto compiled = compileQuery(*state_, sql, kSourceDatabase);
    // No Parameters collection is passed, so the text gets no parameter values from any QueryDef.
    auto values = parameterValues(*compiled, nullptr, kSourceDatabase);
    return std::make_unique<Recordset>(
        openSnapshot(state_, *compiled, values, type, kSourceDatabase));
}

void Database::Execute(const std::string& sql, int /*options*/) {
    // Every execution is atomic and raises its error, as with the fail-on-error option.
    state_->recordsAffected = 0;
    state_->recordsAffected = executeText(*state_, sql, nullptr, kSourceDatabase);
}

int64_t Database::RecordsAffected() const { return state_->recordsAffected; }

// This goes to the connection shared by every object of this database, so it reaches a statement
// started by any of them.
void Database::Interrupt() noexcept { state_->connection->interrupt(); }

void Database::SetProgressHandler(std::function<void()> handler) {
    state_->connection->setProgressHandler(std::move(handler));
}

void Database::Close() {
    // The connection itself goes with the last object that uses it (a recordset may still
    // be reading); from here on this Database and its QueryDefs refuse work.
    state_->open = false;
}

}  // namespace tavrix::engine
