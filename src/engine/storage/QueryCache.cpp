/*
 * Remembers what compiling on one file can reuse: compiled queries in a list ordered by recent use
 * and keyed by exact SQL text, plus the catalogue's table shapes and saved-query texts keyed by
 * name folded in ASCII. validate drops everything once the generation differs. find moves a hit to
 * the front, and store evicts from the back at kMaxCompiled. RememberingCatalogue checks its map
 * first and, on a miss, asks the inner catalogue and keeps the answer, not-found answers included.
 */
#include "engine/storage/QueryCache.h"

namespace tavrix::engine {

namespace {

// Enough for the saved queries of a large database to be enumerated without evicting
// each other; a compiled select is a few kilobytes at most.
constexpr size_t kMaxCompiled = 2048;
constexpr size_t kMaxNames = 4096;

// The catalogue matches names with SQLite's NOCASE, which folds ASCII letters only; a key
// folded any further could join two names the catalogue tells apart.
std::string nameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace

void QueryCache::validate(uint64_t generation) {
    if (generation == generation_) return;
    clear();
    generation_ = generation;
}

void QueryCache::forgetCompiles() {
    compiledBySql_.clear();
    compiled_.clear();
}

void QueryCache::clear() {
    forgetCompiles();
    tables_.clear();
    savedQueries_.clear();
}

std::shared_ptr<const sql::CompiledQuery> QueryCache::find(const std::string& jetSql) {
    auto found = compiledBySql_.find(jetSql);
    if (found == compiledBySql_.end()) return nullptr;
    // splice moves the node without invalidating the iterator kept in compiledBySql_, and the
    // map's string_view key still points at the node's own string, so the map needs no update.
    compiled_.splice(compiled_.begin(), compiled_, found->second);
    return found->second->second;
}

const std::optional<sql::LiteralShape>& QueryCache::shapeOf(const std::string& jetSql) {
    // The empty check makes the first call compute a shape even for empty text, since shape_ has
    // never been set for it.
    if (jetSql != shapedSql_ || shapedSql_.empty()) {
        shape_ = sql::insertValuesShape(jetSql);
        shapedSql_ = jetSql;
    }
    return shape_;
}

void QueryCache::store(const std::string& jetSql,
                       std::shared_ptr<const sql::CompiledQuery> compiled) {
    // An entry already present is kept: the new compile is dropped and the old one is not moved to
    // the front.
    if (compiledBySql_.contains(jetSql)) return;
    if (compiled_.size() >= kMaxCompiled) {
        // The map entry goes first because its key views the string held by the node that pop_back
        // destroys.
        compiledBySql_.erase(compiled_.back().first);
        compiled_.pop_back();
    }
    compiled_.emplace_front(jetSql, std::move(compiled));
    compiledBySql_.emplace(compiled_.front().first, compiled_.begin());
}

std::optional<sql::TableShape> QueryCache::RememberingCatalogue::findTable(
    std::string_view name) const {
    std::string key = nameKey(name);
    if (auto found = cache_.tables_.find(key); found != cache_.tables_.end()) return found->second;
    auto shape = inner().findTable(name);
    // At the cap the whole map is cleared rather than one entry evicted, so it never holds more
    // than kMaxNames entries.
    if (cache_.tables_.size() >= kMaxNames) cache_.tables_.clear();
    // A nullopt shape is stored too, so a name the catalogue lacks is not asked about again in
    // this generation.
    cache_.tables_.emplace(std::move(key), shape);
    return shape;
}

std::optional<std::string> QueryCache::RememberingCatalogue::findQuerySql(
    std::string_view name, std::string* storedName) const {
    std::string key = nameKey(name);
    auto found = cache_.savedQueries_.find(key);
    if (found == cache_.savedQueries_.end()) {
        SavedQuery saved;
        saved.sql = inner().findQuerySql(name, &saved.storedName);
        if (cache_.savedQueries_.size() >= kMaxNames) cache_.savedQueries_.clear();
        found = cache_.savedQueries_.emplace(std::move(key), std::move(saved)).first;
    }
    // The caller's storedName is written only when the saved query exists, and is otherwise left
    // untouched.
    if (storedName && found->second.sql) *storedName = found->second.storedName;
    return found->second.sql;
}

}  // namespace tavrix::engine
