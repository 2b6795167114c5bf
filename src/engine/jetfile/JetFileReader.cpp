/*
 * Reads a Jet file in two phases behind JetFile: the constructor checks the header, opens the file
 * through libmdb, reads MSysObjects with the engine's own row code, rebuilds libmdb's catalogue
 * from it, and then reads each user table's definition, the saved queries and the relationships
 * into a JetDatabase. Each user table's JetTableReader stays open, so readRows can stream one
 * table's rows at a time afterwards. finishReading must come last: it places the notes counting
 * damaged rows at the positions recorded while each table was read. Any JetDamage thrown during
 * construction or readRows becomes the file's damage error, naming the path.
 */
#include "engine/jetfile/JetFileReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "engine/base/EngineError.h"
#include "engine/jetfile/JetReadProgress.h"
#include "engine/jetfile/JetTableReader.h"
#include "engine/jetfile/LibMdb.h"
#include "engine/jetfile/SavedQueryText.h"
#include "engine/jetformat/JetDamage.h"
#include "engine/jetformat/JetFileHeader.h"
#include "engine/jetformat/JetImportSource.h"
#include "engine/jetformat/JetPropertyBlock.h"

namespace tavrix::engine::jet {
namespace {

// MSysObjects.Type values.
constexpr int kObjectTable = 1;
constexpr int kObjectLinkedOdbc = 4;
constexpr int kObjectQuery = 5;
constexpr int kObjectLinkedTable = 6;
// An object with any of these bits in its Flags counts as a system object, as does a name
// beginning with "msys".
constexpr int32_t kSystemObjectFlags = static_cast<int32_t>(0x80000002u);
// The low 24 bits of an object's Id are its table definition page: Id 0x0100002A gives page 0x2A.
constexpr uint32_t kObjectIdPageMask = 0x00ffffffu;
// Only the low 7 bits of Type go into libmdb's catalogue entry, so higher bits never stop a table
// from being matched as MDB_TABLE.
constexpr int kObjectTypeMask = 0x7f;
constexpr unsigned long kObjectsDefinitionPage = 2;  // MSysObjects' definition, in every file

// The cast to unsigned char keeps tolower defined for bytes above 127.
char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Folds only single bytes through tolower; it orders the schema's tables and queries.
bool lessCaseInsensitive(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowered(x) < lowered(y); });
}

// `prefix` in lower case.
bool startsWithIgnoringCase(const std::string& name, const std::string& prefix) {
    // Only the name's characters are lowered, so "MSysACEs" matches "msys" but an upper-case
    // prefix would never match.
    return name.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), name.begin(),
                      [](char p, char c) { return p == lowered(c); });
}

// Complements the Flags test in isSystem, and is the only test for relationship tables, which
// carry no flags.
bool isSystemName(const std::string& name) { return startsWithIgnoringCase(name, "msys"); }

// Older design tools leave the rows of a cut or copy in a table of this name; it is no user's.
bool isClipboardTable(const std::string& name) { return startsWithIgnoringCase(name, "~tmpclp"); }

// A system table read through the same raw row path as user tables, its values
// looked up by column name.
class SystemTable {
  public:
    // All rows are read into memory at once; system tables are looked up many times afterwards.
    SystemTable(MdbCatalogEntry* entry, const JetHeaderInfo& header) {
        JetTableReader reader(entry, header);
        for (const auto& column : reader.columns()) names_.push_back(column.name);
        rows_ = reader.readRows();
    }
    size_t size() const { return rows_.size(); }
    // A linear search by exact column name. A column the table lacks yields a shared static Null,
    // so the typed readers below give nullopt for it rather than throwing.
    const Value& at(size_t row, const std::string& column) const {
        static const Value null;
        for (size_t c = 0; c < names_.size(); ++c)
            if (names_[c] == column) return rows_[row][c];
        return null;
    }
    std::optional<std::string> text(size_t row, const std::string& column) const {
        return as(row, column, [](const Value& value) { return value.asString(); });
    }
    std::optional<int64_t> number(size_t row, const std::string& column) const {
        return as(row, column, [](const Value& value) { return value.asInt64(); });
    }
    std::optional<std::vector<uint8_t>> bytes(size_t row, const std::string& column) const {
        return as(row, column, [](const Value& value) { return value.asBytes(); });
    }
    // A missing or Null date becomes a default Date.
    Date date(size_t row, const std::string& column) const {
        return as(row, column, [](const Value& value) { return value.asDate(); }).value_or(Date{});
    }

  private:
    // A system column whose definition a damaged file gives another type holds values of
    // that type, which the conversion refuses.
    template <typename Convert>
    auto as(size_t row, const std::string& column, Convert convert) const
        -> std::optional<decltype(convert(Value()))> {
        // A Null value, including that of a missing column, is nullopt before any conversion is
        // tried.
        const Value& value = at(row, column);
        if (value.isNull()) return std::nullopt;
        try {
            return convert(value);
        } catch (const std::bad_variant_access&) {
            // A failed variant access means the stored value has another type than the conversion
            // expects; damaged reports the file as damaged instead of letting the access error
            // escape.
            damaged("the system column " + column + " is not of its type");
        }
    }

    std::vector<std::string> names_;
    std::vector<std::vector<Value>> rows_;
};

// One row of MSysObjects, with missing values already replaced by defaults in readCatalog.
struct CatalogObject {
    int32_t id = 0;
    std::string name;
    int type = 0;
    int32_t flags = 0;
    Date created;
    Date updated;
    std::string database;     // a linked table's back-end
    std::string foreignName;  // and its name there
};

}  // namespace

class JetFileReader {
  public:
    // header_ is declared before handle_, so checkJetHeader refuses a wrong or locked file before
    // libmdb opens it. A null handle from mdb_open is never passed to mdb_close.
    explicit JetFileReader(const std::string& path)
        : header_(checkJetHeader(path)), handle_(mdb_open(path.c_str(), MDB_NOFLAGS), &mdb_close) {
        mdb_ = handle_.get();
        if (!mdb_) damaged("its first pages cannot be read");
        database_.format = header_.format;
        database_.codePage = header_.codePage;
    }

    // Everything but the user tables' rows, which readRows reads table by table.
    JetDatabase readSchema() {
        // The catalogue must come first: readTable, readQueries and readRelationships all look up
        // libmdb entries that readCatalog creates.
        readCatalog();
        reportReadProgress(ReadStep::Moved);
        // Clipboard tables are noted and skipped, other system tables are skipped silently, type-6
        // links are kept as links, and type-4 links are only noted.
        for (const auto& object : objects_) {
            if (object.type == kObjectTable && isClipboardTable(object.name))
                note(object.name, "a temporary table of a cut or copy, not a user table");
            else if (object.type == kObjectTable && !isSystem(object))
                readTable(object);
            if (object.type == kObjectLinkedTable)
                database_.links.push_back({object.name, object.database, object.foreignName});
            if (object.type == kObjectLinkedOdbc)
                note(object.name, "a linked table: its data lives in another database");
        }
        readQueries();
        readRelationships();
        auto byName = [](const auto& a, const auto& b) {
            return lessCaseInsensitive(a.name, b.name);
        };
        // Tables are sorted together with their readers, so table index i of the schema is also
        // the index readRows takes.
        sortTablesByName();
        std::sort(database_.queries.begin(), database_.queries.end(), byName);
        // database_ is moved out, so only the first call gives a full schema.
        return std::move(database_);
    }

    // The rows of the schema's table number `table`; a count of damaged ones is noted at the
    // place the table's notes keep for it.
    void readRows(size_t table, const RowTaker& take) {
        // at throws for an index outside the schema's tables.
        TableRows& rows = tableRows_.at(table);
        rows.reader->readRows(take);
        // The count is known only once every row has been read, so its note is held back until
        // finishReading.
        if (rows.reader->damagedRows() > 0)
            damagedRowNotes_.push_back(
                {rows.damagedNoteAt,
                 {rows.name, std::to_string(rows.reader->damagedRows()) +
                                 " of its rows are damaged: a row that could not be found is "
                                 "left out, a value that could not be read is Null"}});
    }

    void finishReading(std::vector<JetImportNote>& notes) {
        reportReadProgress(ReadStep::Finished);
        // A stable sort keeps the reading order of two tables whose notes share a position.
        std::stable_sort(damagedRowNotes_.begin(), damagedRowNotes_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Example: with held positions 2 and 5, the first note is inserted at 2, and the second at
        // 5 + 1 = 6, because the first insertion moved it. The positions count the schema's notes,
        // so `notes` must begin with those notes, in order.
        size_t placedBefore = 0;  // each note placed moves the later places on by one
        for (auto& [at, note] : damagedRowNotes_)
            notes.insert(notes.begin() + static_cast<std::ptrdiff_t>(at + placedBefore++),
                         std::move(note));
        damagedRowNotes_.clear();
    }

  private:
    // The table's catalogue entry by name and kind; a name lookup that ignores
    // the kind could find a form or report of the same name first.
    MdbCatalogEntry* tableEntry(const std::string& name) const {
        // The first catalogue entry of table kind with exactly this name wins.
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE && name == entry->object_name) return entry;
        }
        return nullptr;
    }
    MdbCatalogEntry* tableEntry(const CatalogObject& object) const {
        // Matches on the definition page rather than the name, so two objects with the same name
        // cannot be confused.
        const auto page = static_cast<uint32_t>(object.id) & kObjectIdPageMask;
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE && entry->table_pg == page) return entry;
        }
        return nullptr;
    }

    // Either a system flag bit or an "msys" name prefix makes the object a system one.
    static bool isSystem(const CatalogObject& object) {
        return (object.flags & kSystemObjectFlags) != 0 || isSystemName(object.name);
    }

    void note(const std::string& object, const std::string& reason) {
        database_.notes.push_back({object, reason});
    }

    // The catalogue is read with our own row code, not libmdb's (which trusts the bytes of
    // the objects' property blocks and can loop on them); libmdb's catalogue, where its table
    // reading looks up definitions and column properties, is filled from what was read.
    void readCatalog() {
        // A stack entry pointing at definition page 2 lets JetTableReader read MSysObjects before
        // any catalogue exists. libmdb's old catalogue is freed only after that read and is then
        // rebuilt row by row below.
        MdbCatalogEntry objects{};
        objects.mdb = mdb_;
        objects.object_type = MDB_TABLE;
        objects.table_pg = kObjectsDefinitionPage;
        std::strcpy(objects.object_name, "MSysObjects");
        const SystemTable table(&objects, header_);
        mdb_free_catalog(mdb_);
        mdb_->catalog = g_ptr_array_new();
        for (size_t r = 0; r < table.size(); ++r) {
            CatalogObject object;
            // Missing values default to 0 or "". A missing ForeignName defaults to the object's
            // own name.
            object.id = static_cast<int32_t>(table.number(r, "Id").value_or(0));
            object.name = table.text(r, "Name").value_or("");
            object.type = static_cast<int>(table.number(r, "Type").value_or(0));
            object.flags = static_cast<int32_t>(table.number(r, "Flags").value_or(0));
            object.created = table.date(r, "DateCreate");
            object.updated = table.date(r, "DateUpdate");
            object.database = table.text(r, "Database").value_or("");
            object.foreignName = table.text(r, "ForeignName").value_or(object.name);
            // Every MSysObjects row gets a libmdb entry, forms and queries too, so that lookups by
            // page and name find it.
            catalogueEntry(object, table.at(r, "LvProp"));
            objects_.push_back(std::move(object));
        }
    }

    // Allocated as libmdb allocates its own, which mdb_close frees.
    void catalogueEntry(const CatalogObject& object, const Value& properties) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_malloc0(sizeof(MdbCatalogEntry)));
        entry->mdb = mdb_;
        // At most MDB_MAX_OBJ_NAME characters are copied into the zeroed allocation; a longer name
        // is cut.
        object.name.copy(entry->object_name, MDB_MAX_OBJ_NAME);
        entry->object_type = object.type & kObjectTypeMask;
        entry->table_pg = static_cast<uint32_t>(object.id) & kObjectIdPageMask;
        entry->flags = object.flags;
        g_ptr_array_add(mdb_->catalog, entry);
        ++mdb_->num_catalog;
        // Properties are converted only from a LongBinary value that passes isSoundPropertyBlock.
        // Any other value leaves the entry without properties and adds a note.
        if (properties.isNull()) return;
        const bool bytes = properties.type() == JetType::LongBinary;
        std::vector<uint8_t> block = bytes ? properties.asBytes() : std::vector<uint8_t>{};
        if (!bytes || !isSoundPropertyBlock(block)) {
            note(object.name,
                 "its properties are damaged; they were not read (a column's "
                 "Required, default value and the like)");
            return;
        }
        // Only a table's reading looks its properties up (its columns' Required, default
        // value and the like); the other objects' are many in a file of forms and reports,
        // and converting them would cost the time of the whole catalogue read again.
        if (entry->object_type == MDB_TABLE)
            entry->props = mdb_kkd_to_props(mdb_, block.data(), block.size());
    }

    // A table object with no definition at its page stops the whole read as damage, unlike the
    // objects that are only noted.
    void readTable(const CatalogObject& object) {
        MdbCatalogEntry* entry = tableEntry(object);
        if (!entry)
            damaged("table '" + object.name + "' is in the catalogue but has no definition");
        reportReadProgress(ReadStep::Moved);
        auto reader = std::make_unique<JetTableReader>(entry, header_);
        JetTable table;
        table.name = object.name;
        table.created = object.created;
        table.updated = object.updated;
        table.columns = reader->columns();
        // An index on a column the engine cannot hold is noted and left out; the table keeps its
        // other indexes.
        for (JetIndex& index : reader->readIndexes()) {
            if (index.onUnsupportedColumn)
                note(object.name + "." + index.name,
                     "an index or key on a column of a type the engine cannot hold");
            else
                table.indexes.push_back(std::move(index));
        }
        // The position is taken before this table's column notes, so its damaged-row count goes
        // ahead of them and after the notes of earlier tables.
        const size_t damagedNoteAt = database_.notes.size();
        for (const auto& column : reader->unsupportedColumns())
            note(object.name + "." + column, "a column of a type the engine cannot hold");
        for (const auto& column : table.columns)
            if (column.fileTypeCode == 0x10)
                note(object.name + "." + column.name,
                     "a Numeric column, brought over as Double (exact up to 15 digits)");
        database_.tables.push_back(std::move(table));
        // The reader is kept open, so the rows can be read later, one table at a time.
        tableRows_.push_back({object.name, std::move(reader), damagedNoteAt});
    }

    void sortTablesByName() {
        // Sorts a permutation of indexes, then moves both vectors through it, so they stay
        // aligned.
        std::vector<size_t> order(database_.tables.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return lessCaseInsensitive(database_.tables[a].name, database_.tables[b].name);
        });
        std::vector<JetTable> tables;
        std::vector<TableRows> rows;
        for (size_t i : order) {
            tables.push_back(std::move(database_.tables[i]));
            rows.push_back(std::move(tableRows_[i]));
        }
        database_.tables = std::move(tables);
        tableRows_ = std::move(rows);
    }

    void readQueries() {
        // Without MSysQueries no query is brought over, and no query is noted either.
        MdbCatalogEntry* entry = tableEntry("MSysQueries");
        if (!entry) return;
        const SystemTable table(entry, header_);
        // Rows are grouped by ObjectId. A row without one is grouped under 0.
        std::map<int32_t, std::vector<StoredQueryRow>> byObject;
        for (size_t r = 0; r < table.size(); ++r) {
            StoredQueryRow row;
            row.attribute = static_cast<int>(table.number(r, "Attribute").value_or(0));
            if (auto order = table.bytes(r, "Order")) row.order = std::move(*order);
            row.name1 = table.text(r, "Name1");
            row.name2 = table.text(r, "Name2");
            row.expression = table.text(r, "Expression");
            if (auto flag = table.number(r, "Flag")) row.flag = static_cast<int>(*flag);
            byObject[static_cast<int32_t>(table.number(r, "ObjectId").value_or(0))].push_back(
                std::move(row));
        }
        for (const auto& object : objects_) {
            if (object.type != kObjectQuery) continue;
            // A query object whose Id has no rows is noted rather than rebuilt.
            auto rows = byObject.find(object.id);
            if (rows == byObject.end()) {
                note(object.name, "a saved query without a stored definition");
                continue;
            }
            try {
                // A definition that does not rebuild only adds a note carrying the error's
                // description, and the other queries go on.
                RebuiltQuery rebuilt =
                    rebuildSavedQuery(rows->second, queryTypeFromObjectFlags(object.flags));
                database_.queries.push_back(
                    JetQuery{object.name, rebuilt.type, std::move(rebuilt.sql),
                             std::move(rebuilt.connect), object.created, object.updated});
            } catch (const EngineError& error) {
                note(object.name, error.description());
            }
        }
    }

    void readRelationships() {
        MdbCatalogEntry* entry = tableEntry("MSysRelationships");
        if (!entry) return;
        const SystemTable table(entry, header_);
        // icolumn keeps a pair's place, so multi-column keys can be put back in order after
        // grouping.
        struct Keyed {
            int64_t position;
            JetRelationship::ColumnPair pair;
        };
        std::map<std::string, std::vector<Keyed>> columns;
        for (size_t r = 0; r < table.size(); ++r) {
            // Rows sharing szRelationship are one relationship. Its tables and grbit come from the
            // first such row read.
            const std::string name = table.text(r, "szRelationship").value_or("");
            auto found =
                std::find_if(database_.relationships.begin(), database_.relationships.end(),
                             [&](const auto& relation) { return relation.name == name; });
            if (found == database_.relationships.end()) {
                JetRelationship relation;
                relation.name = name;
                relation.table = table.text(r, "szObject").value_or("");
                relation.referencedTable = table.text(r, "szReferencedObject").value_or("");
                relation.attributes = static_cast<int32_t>(table.number(r, "grbit").value_or(0));
                database_.relationships.push_back(std::move(relation));
            }
            columns[name].push_back({table.number(r, "icolumn").value_or(0),
                                     {table.text(r, "szColumn").value_or(""),
                                      table.text(r, "szReferencedColumn").value_or("")}});
        }
        // Relationships among the system tables (later files have some) are not the user's.
        std::erase_if(database_.relationships, [](const auto& relation) {
            // System relationships are removed only after every row has been grouped, so their
            // column rows are still read but never used.
            return isSystemName(relation.table) || isSystemName(relation.referencedTable);
        });
        for (auto& relation : database_.relationships) {
            auto& pairs = columns[relation.name];
            // A stable sort keeps the file's order among pairs with equal icolumn values.
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.position < b.position; });
            for (auto& keyed : pairs) relation.columns.push_back(std::move(keyed.pair));
        }
        // A relationship is dropped and noted when any of its pairs names a column missing from
        // its table, such as a column left out for its type.
        std::erase_if(database_.relationships, [&](const JetRelationship& relation) {
            if (!lacksAColumn(relation)) return false;
            note(relation.name, "a relationship on a column of a type the engine cannot hold");
            return true;
        });
    }

    // A relationship on a column that was left out of its table (or of the table it refers to).
    bool lacksAColumn(const JetRelationship& relation) const {
        // Table and column names are compared exactly. A table missing from the schema counts as
        // not lacking the column.
        auto lacks = [&](const std::string& tableName, const std::string& column) {
            for (const JetTable& table : database_.tables)
                if (table.name == tableName)
                    return std::none_of(table.columns.begin(), table.columns.end(),
                                        [&](const JetColumn& c) { return c.name == column; });
            return false;  // a table that was not brought over is reported on its own
        };
        return std::any_of(relation.columns.begin(), relation.columns.end(), [&](const auto& pair) {
            return lacks(relation.table, pair.column) ||
                   lacks(relation.referencedTable, pair.referencedColumn);
        });
    }

    // A user table's reader, kept open for its rows.
    struct TableRows {
        std::string name;
        // Owns the reader; the move in sortTablesByName keeps it valid.
        std::unique_ptr<JetTableReader> reader;
        size_t damagedNoteAt = 0;  // where among the notes a count of damaged rows goes
    };

    JetHeaderInfo header_;
    std::unique_ptr<MdbHandle, decltype(&mdb_close)> handle_;  // closed on every way out
    // A non-owning copy of the handle, for the libmdb calls.
    MdbHandle* mdb_ = nullptr;
    JetDatabase database_;
    std::vector<CatalogObject> objects_;
    std::vector<TableRows> tableRows_;  // in the order of the schema's tables
    // Each damaged-row note waits here with its position until finishReading inserts it.
    std::vector<std::pair<size_t, JetImportNote>> damagedRowNotes_;
};

namespace {

// Runs a step of the reading with the file's damage reported as 3049 naming the file.
template <typename Step>
auto namingDamage(const std::string& path, Step step) {
    // Whatever the step returns is passed through; only JetDamage is translated.
    try {
        return step();
    } catch (const JetDamage& damage) {
        throw damagedFileError(path, damage.what);
    }
}

}  // namespace

JetFile::JetFile(const std::string& path) : path_(path) {
    namingDamage(path_, [&] {
        // Construction does all schema reading; a failure leaves no JetFile behind.
        reader_ = std::make_unique<JetFileReader>(path_);
        schema_ = reader_->readSchema();
    });
}

JetFile::~JetFile() = default;

// A table's rows can be read in any order; damage found while reading them names the file just as
// damage in the schema does.
void JetFile::readRows(size_t table, const RowTaker& take) {
    namingDamage(path_, [&] { reader_->readRows(table, take); });
}

void JetFile::finishReading(std::vector<JetImportNote>& notes) { reader_->finishReading(notes); }

// Holds every row of every table in memory, reading the tables in schema order.
JetDatabase readJetFile(const std::string& path) {
    JetFile file(path);
    // A copy of the schema, so rows can be appended while file keeps its own schema.
    JetDatabase whole = file.schema();
    for (size_t t = 0; t < whole.tables.size(); ++t)
        file.readRows(
            t, [&](std::vector<Value>& row) { whole.tables[t].rows.push_back(std::move(row)); });
    file.finishReading(whole.notes);
    return whole;
}

}  // namespace tavrix::engine::jet
