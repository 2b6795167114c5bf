/*
 * Implements QueryDef, a named or temporary query over a shared DatabaseState, and QueryDefs, the
 * lazily loaded collection of saved queries. SetSQL saves through saveWithEntry and rebuilds the
 * Parameters collection from what it returns; otherwise Parameters fills itself on first use.
 * OpenRecordset, Execute and Emitted refuse pass-through queries, then compile the current SQL on
 * every call. The collection rereads the catalogue only after Refresh, while Delete and
 * insertSorted keep a loaded list in step with the file.
 */
#include "engine/api/QueryDef.h"

#include <algorithm>

#include "engine/base/ErrorNumbers.h"
#include "engine/compile/Compiler.h"
#include "engine/fields/CollectionItems.h"
#include "engine/parse/ParameterName.h"
#include "engine/running/DatabaseState.h"
#include "engine/running/QueryEntry.h"
#include "engine/running/QueryRunner.h"
#include "engine/running/RecordsetState.h"
#include "engine/value/JetDate.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

QueryDef::QueryDef(std::shared_ptr<DatabaseState> db, std::string name, std::string sql,
                   QueryType type, Date created, Date updated,
                   std::unique_ptr<ParameterCollection> parameters)
    : db_(std::move(db)),
      name_(std::move(name)),
      sql_(std::move(sql)),
      type_(type),
      created_(created),
      updated_(updated),
      parameters_(std::move(parameters)) {}

QueryDef::~QueryDef() = default;

bool QueryDef::Updatable() const { return !db_->readOnly; }

namespace {

// A pass-through query (brought over from a Jet file) is SQL for an ODBC data source, kept as
// written: this engine neither analyses nor runs it.
void refusePassThrough(QueryType type, const std::string& name) {
    // Each runner calls this before compileQuery, so pass-through text never reaches the compiler.
    if (type == QueryType::PassThrough)
        throw EngineError(err::kServerConnectFailed,
                          "'" + name +
                              "' is a pass-through query: its SQL is meant for an ODBC data "
                              "source, which this engine cannot reach, so it cannot run here.",
                          kSourceQueryDef);
}

}  // namespace

void QueryDef::SetSQL(const std::string& sql) {
    db_->requireOpen(kSourceQueryDef);
    sql::ParsedSummary summary;
    // The summary is seeded with the current type so a pass-through query, which is never parsed,
    // keeps its type.
    summary.type = type_;
    try {
        // The members are assigned only after parsing and saving succeed, so a parse or save error
        // leaves sql_, type_ and parameters_ unchanged.
        if (type_ != QueryType::PassThrough) summary = sql::parseSummary(sql);
    } catch (const EngineError& e) {
        throw e.withSource(kSourceQueryDef);
    }
    Date now{currentDate()};
    std::optional<std::vector<sql::ParameterInfo>> parameters;
    // A temporary QueryDef changes only in memory, with no write check. Its parameters stay empty,
    // so Parameters analyses the new text on demand.
    if (!name_.empty()) {
        db_->requireWritable(kSourceQueryDef);
        auto save = [&] {
            // false means no row has this name, for example after another object deleted it; the
            // throw leaves through saveWithEntry.
            if (!db_->catalogue.updateQuery(name_, sql, summary.type, now))
                throw EngineError(err::kItemNotFound,
                                  "The QueryDef '" + name_ + "' no longer exists.",
                                  kSourceQueryDef);
        };
        parameters = saveWithEntry(*db_, save, name_, sql, summary.type, kSourceQueryDef);
    }
    sql_ = sql;
    type_ = summary.type;
    updated_ = now;
    // An empty result clears the collection rather than keeping the old one, whose entries may not
    // fit the new text.
    parameters_ = parameters ? parameterCollection(*parameters) : nullptr;
}

ParameterCollection& QueryDef::Parameters() {
    // A pass-through query gets an empty collection because its text is never analysed.
    if (!parameters_ && type_ == QueryType::PassThrough)
        parameters_ = std::make_unique<ParameterCollection>();
    // The analysis runs once per SQL text, and the result stays until SetSQL replaces it. If
    // savedQueryParameters throws, parameters_ stays null, so the next call tries again.
    if (!parameters_)
        parameters_ =
            parameterCollection(savedQueryParameters(*db_, name_, sql_, type_, kSourceQueryDef));
    return *parameters_;
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(int type) {
    // Compiled for every run (a compile is reused only while the catalogue is unchanged),
    // so a query on a saved query sees its current SQL.
    refusePassThrough(type_, name_);
    auto compiled = compileQuery(*db_, sql_, kSourceQueryDef);
    // Values come from this QueryDef's Parameters collection; while it is still null, nothing is
    // supplied.
    auto values = parameterValues(*compiled, parameters_.get(), kSourceQueryDef);
    return std::make_unique<Recordset>(openSnapshot(db_, *compiled, values, type, kSourceQueryDef));
}

void QueryDef::Execute(int /*options*/) {
    // Every execution is atomic and raises its error, as with the fail-on-error option.
    refusePassThrough(type_, name_);
    // The count is zeroed first so that a failed run does not report the previous count.
    recordsAffected_ = 0;
    recordsAffected_ = executeText(*db_, sql_, parameters_.get(), kSourceQueryDef);
}

EmittedSql QueryDef::Emitted() {
    refusePassThrough(type_, name_);
    auto compiled = compileQuery(*db_, sql_, kSourceQueryDef);
    EmittedSql emitted;
    emitted.statements = compiled->statements;
    // A crosstab whose columns come from its data has no row statements yet, so only its
    // pivot-values statement is returned, and it is flagged as such.
    if (compiled->crosstab && compiled->statements.empty()) {
        emitted.statements.push_back(compiled->crosstab->pivotValuesSql);
        emitted.pivotValuesOnly = true;
    }
    // Names and types come from the compile, not from the Parameters collection, so values set on
    // the QueryDef are not included.
    for (const sql::ParameterInfo& parameter : compiled->parameters)
        emitted.parameters.push_back({parameter.name, parameter.type});
    return emitted;
}

QueryDefCollection::QueryDefCollection(std::shared_ptr<DatabaseState> db) : db_(std::move(db)) {}

QueryDefCollection::~QueryDefCollection() = default;

void QueryDefCollection::load() {
    if (loaded_) return;
    db_->requireOpen(kSourceDatabase);
    // Stored parameter lists become collections at once. A query without one gets its Parameters
    // analysed on first use.
    for (QueryRecord& record : db_->catalogue.queries())
        items_.push_back(std::make_unique<QueryDef>(
            db_, std::move(record.name), std::move(record.sql), record.type, record.created,
            record.updated, record.parameters ? parameterCollection(*record.parameters) : nullptr));
    loaded_ = true;
}

int QueryDefCollection::Count() {
    load();
    return static_cast<int>(items_.size());
}

QueryDef& QueryDefCollection::Item(int index) {
    load();
    // itemAt and itemNamed raise the not-found error, with Database as the source.
    return itemAt(items_, index, "QueryDef", kSourceDatabase);
}

QueryDef& QueryDefCollection::Item(std::string_view name) {
    load();
    return itemNamed(items_, name, "QueryDef", kSourceDatabase);
}

void QueryDefCollection::Delete(std::string_view name) {
    db_->requireOpen(kSourceDatabase);
    db_->requireWritable(kSourceDatabase);
    // The catalogue is changed first, and the in-memory item is removed only after that succeeds.
    // Any reference Item gave out for this query is destroyed by the erase.
    if (!db_->catalogue.deleteQuery(name)) throw noItemNamed("QueryDef", name, kSourceDatabase);
    // The match is case-insensitive, as in Item. On a collection never loaded the erase finds
    // nothing, and load later reads the catalogue without this query.
    std::erase_if(items_, [&](const auto& item) { return equalsIgnoreCase(item->Name(), name); });
}

void QueryDefCollection::Refresh() {
    items_.clear();
    loaded_ = false;
}

void QueryDefCollection::insertSorted(std::unique_ptr<QueryDef> item) {
    // This is skipped before the first load, because load will read the new query from the
    // catalogue with the rest.
    if (!loaded_) return;
    // lower_bound needs items_ in case-insensitive name order. For example, "beta" goes between
    // "Alpha" and "Gamma", which keeps that order.
    auto position = std::lower_bound(
        items_.begin(), items_.end(), item,
        [](const auto& a, const auto& b) { return compareIgnoreCase(a->Name(), b->Name()) < 0; });
    items_.insert(position, std::move(item));
}

}  // namespace tavrix::engine
