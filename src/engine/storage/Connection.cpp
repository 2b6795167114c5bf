#include "engine/storage/Connection.h"

#include <utility>

#include "engine/base/ErrorNumbers.h"
#include "engine/functions/SqlFunctions.h"

namespace tavrix::engine {

namespace {

std::string sqliteMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "unknown failure"; }

// SQLite counts every allocation under a process-wide lock for its memory statistics, which
// nothing here reads: a lock and its release for each of the many small allocations that
// preparing a statement makes. They can be turned off only before SQLite starts, which the
// first connection makes it do; when something else started it first, they stay on.
void leaveOutMemoryStatistics() {
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)once;
}

// Idle statements kept for reuse; the least recently returned go first.
constexpr size_t kMaxPooledStatements = 32;

// Steps of SQLite's virtual machine between calls of the progress handler: a fraction of a
// millisecond, often enough for a window to stay responsive, rare enough to cost nothing.
constexpr int kProgressSteps = 10000;

}  // namespace

EngineError sqliteError(sqlite3* db, int resultCode, const std::string& source) {
    std::string message = sqliteMessage(db);
    // Our SQL functions raise Jet's own errors through the message.
    if (auto jetError = sql::jetErrorFromSqliteMessage(message))
        return jetError->withSource(source);
    // What the compiler's limits let through can still be deeper than SQLite's parser takes.
    if (message == "parser stack overflow" || message.starts_with("Expression tree is too large"))
        return EngineError(err::kQueryTooComplex,
                           "The query is too complex: it nests subqueries or expressions too "
                           "deeply.",
                           source);
    switch (resultCode) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return EngineError(err::kDuplicateKey,
                               "The change would create duplicate values in an index, primary key "
                               "or relationship (" +
                                   message + ").",
                               source);
        case SQLITE_CONSTRAINT_NOTNULL:
            return EngineError(err::kNullNotAllowed,
                               "A required field cannot hold Null (" + message + ").", source);
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return EngineError(err::kRelatedRecordRequired,
                               "A related record is required in the other table.", source);
        default:
            break;
    }
    switch (resultCode & 0xff) {
        case SQLITE_INTERRUPT:
            return stoppedError(source);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return EngineError(err::kLocked,
                               "The database is locked by another user; try again later.", source);
        case SQLITE_READONLY:
            return EngineError(err::kReadOnly, "The database is read-only; it cannot be changed.",
                               source);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return EngineError(err::kDamagedDatabase,
                               "The database file is damaged or is not a database.", source);
        case SQLITE_FULL:
        case SQLITE_NOMEM:
            return EngineError(err::kOutOfResources, "The system ran out of disk space or memory.",
                               source);
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            return EngineError(err::kCannotOpenFile,
                               "The database file cannot be opened or read (" + message + ").",
                               source);
        default:
            return EngineError(err::kStorageFailed, "The storage engine failed: " + message + ".",
                               source);
    }
}

Statement::Statement(sqlite3* db, std::string_view sql, const std::string& source, bool persistent)
    : source_(source) {
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw sqliteError(db, sqlite3_extended_errcode(db), source);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), source_(std::move(other.source_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        source_ = std::move(other.source_);
    }
    return *this;
}

void Statement::bindText(int index, std::string_view text) {
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::bindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

void Statement::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

void Statement::bindValue(int index, const Value& value) {
    switch (storageClassOf(value.type())) {
        case StorageClass::Null:
            bindNull(index);
            break;
        case StorageClass::Integer:
            bindInt(index, value.asInt64());
            break;
        case StorageClass::Real:
            bindDouble(index, value.asDouble());
            break;
        case StorageClass::Text:
            bindText(index, value.asString());
            break;
        case StorageClass::Blob: {
            const auto& bytes = value.asBytes();
            sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
    }
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3* db = sqlite3_db_handle(stmt_);
    EngineError error = sqliteError(db, sqlite3_extended_errcode(db), source_);
    sqlite3_reset(stmt_);
    throw error;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::columnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

Connection::Connection(const std::string& path, int flags, const std::string& source) {
    leaveOutMemoryStatistics();
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        EngineError error = sqliteError(db_, rc, source);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw error;
    }
    // SQLite rolling a transaction back on its own (a full disk, say) undoes catalogue
    // changes as surely as our own rollbacks do.
    sqlite3_rollback_hook(
        db_,
        [](void* connection) {
            auto* self = static_cast<Connection*>(connection);
            self->noteCatalogueChange();
            self->checkedInWriteTransaction_ = false;
        },
        this);
    // A write transaction's end lets other connections commit again.
    sqlite3_commit_hook(
        db_,
        [](void* connection) {
            static_cast<Connection*>(connection)->checkedInWriteTransaction_ = false;
            return 0;
        },
        this);
}

Connection::~Connection() {
    cache_.clear();
    pool_.clear();
    // A recordset's statement may still be alive; close_v2 waits for it to be finalized.
    sqlite3_close_v2(db_);
}

void Connection::setProgressHandler(std::function<void()> handler) {
    progressHandler_ = std::move(handler);
    if (!progressHandler_) {
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        db_, kProgressSteps,
        [](void* connection) {
            auto* self = static_cast<Connection*>(connection);
            self->inProgressHandler_ = true;
            self->progressHandler_();
            self->inProgressHandler_ = false;
            return self->stopFromProgressHandler_.exchange(false) ? 1 : 0;
        },
        this);
}

void Connection::interrupt() noexcept {
    if (inProgressHandler_)
        stopFromProgressHandler_ = true;
    else
        sqlite3_interrupt(db_);
}

void Connection::exec(const std::string& sql, const std::string& source) {
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw sqliteError(db_, sqlite3_extended_errcode(db_), source);
}

Connection::CachedStatement Connection::cached(std::string_view sql, const std::string& source) {
    auto found = cache_.find(std::string(sql));
    if (found == cache_.end()) {
        Statement statement(db_, sql, source, true);
        found = cache_.emplace(std::string(sql), std::move(statement)).first;
    }
    found->second.setSource(source);
    return CachedStatement(found->second);
}

StatementLease Connection::lease(const std::string& sql, const std::string& source) {
    for (auto idle = pool_.begin(); idle != pool_.end(); ++idle) {
        if (idle->first != sql) continue;
        Statement statement = std::move(idle->second);
        pool_.erase(idle);
        statement.setSource(source);
        return StatementLease(*this, sql, std::move(statement));
    }
    try {
        return StatementLease(*this, sql, Statement(db_, sql, source, true));
    } catch (const EngineError&) {
        if (auto why = attachedFiles_.failureBehind(sqliteMessage(db_)))
            throw why->withSource(source);
        throw;
    }
}

void Connection::returnToPool(std::string sql, Statement statement) {
    statement.reset();
    pool_.emplace_front(std::move(sql), std::move(statement));
    if (pool_.size() > kMaxPooledStatements) pool_.pop_back();
}

std::optional<uint32_t> Connection::fileChangeCounter() const {
    // Read through SQLite's own handle on the file: opening a second descriptor and closing
    // it would drop every POSIX lock this process holds on the file.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    // Header bytes 18 and 19 are the write and read versions (1 for a rollback journal,
    // which is what moves the counter at 24 on every commit); 24-27 the counter, big-endian.
    unsigned char header[10] = {};
    if (file->pMethods->xRead(file, header, sizeof header, 18) != SQLITE_OK) return std::nullopt;
    if (header[0] != 1 || header[1] != 1) return std::nullopt;
    return (uint32_t{header[6]} << 24) | (uint32_t{header[7]} << 16) | (uint32_t{header[8]} << 8) |
           uint32_t{header[9]};
}

std::optional<uint64_t> Connection::generationInCheckedWriteTransaction() const {
    if (checkedInWriteTransaction_ && sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE)
        return generation_;
    return std::nullopt;
}

std::optional<uint64_t> Connection::generationIfUnchanged() const {
    if (auto generation = generationInCheckedWriteTransaction()) return generation;
    if (seenChangeCounter_ && fileChangeCounter() == seenChangeCounter_) return generation_;
    return std::nullopt;
}

uint64_t Connection::changeGeneration(const std::string& source) {
    // data_version moves with every commit made by another connection, schema_version with
    // every change of the schema (our own DDL included). Reading them takes the lock that
    // holds the counter still until the transaction ends.
    auto versions = cached("SELECT * FROM pragma_data_version, pragma_schema_version", source);
    versions->step();
    int64_t dataVersion = versions->columnInt(0);
    int64_t schemaVersion = versions->columnInt(1);
    if (dataVersion != seenDataVersion_ || schemaVersion != seenSchemaVersion_) {
        seenDataVersion_ = dataVersion;
        seenSchemaVersion_ = schemaVersion;
        ++generation_;
    }
    seenChangeCounter_ = sqlite3_get_autocommit(db_) ? std::nullopt : fileChangeCounter();
    checkedInWriteTransaction_ = sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
    return generation_;
}

bool Connection::rollbackTo(const std::string& savepoint) {
    noteCatalogueChange();
    std::string undo = "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint;
    return sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

StatementLease::StatementLease(StatementLease&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      sql_(std::move(other.sql_)),
      statement_(std::move(other.statement_)) {}

StatementLease& StatementLease::operator=(StatementLease&& other) noexcept {
    if (this != &other) {
        giveBack();
        connection_ = std::exchange(other.connection_, nullptr);
        sql_ = std::move(other.sql_);
        statement_ = std::move(other.statement_);
    }
    return *this;
}

void StatementLease::giveBack() {
    if (connection_ && statement_)
        connection_->returnToPool(std::move(sql_), std::move(statement_));
    connection_ = nullptr;
    statement_ = Statement();
}

}  // namespace tavrix::engine
