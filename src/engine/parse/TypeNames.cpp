/*
 * Maps Jet SQL type names to Jet types by a case-insensitive linear scan of constant tables. A
 * PARAMETERS lookup tries the small parameter-only table first and then falls back to the column
 * table. The file also builds a column definition from a type and size, and picks the declared
 * type of the SQLite column that holds a Jet type, going by its storage class.
 */
#include "engine/parse/TypeNames.h"

#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// One accepted spelling and its type; autoIncrement is set only by the COUNTER and AUTOINCREMENT
// entries, both Long.
struct NamedType {
    std::string_view name;
    JetType type;
    bool autoIncrement = false;
};

// Every spelling appears once, so each name has exactly one type, while many spellings share one:
// INT, INTEGER, INTEGER4 and LONG all give Long.
constexpr NamedType kColumnTypes[] = {
    {"BIT", JetType::Boolean},
    {"BOOLEAN", JetType::Boolean},
    {"LOGICAL", JetType::Boolean},
    {"LOGICAL1", JetType::Boolean},
    {"YESNO", JetType::Boolean},
    {"BYTE", JetType::Byte},
    {"INTEGER1", JetType::Byte},
    {"SHORT", JetType::Integer},
    {"SMALLINT", JetType::Integer},
    {"INTEGER2", JetType::Integer},
    {"LONG", JetType::Long},
    {"INT", JetType::Long},
    {"INTEGER", JetType::Long},
    {"INTEGER4", JetType::Long},
    {"COUNTER", JetType::Long, true},
    {"AUTOINCREMENT", JetType::Long, true},
    {"CURRENCY", JetType::Currency},
    {"MONEY", JetType::Currency},
    {"SINGLE", JetType::Single},
    {"REAL", JetType::Single},
    {"FLOAT4", JetType::Single},
    {"IEEESINGLE", JetType::Single},
    {"DOUBLE", JetType::Double},
    {"FLOAT", JetType::Double},
    {"FLOAT8", JetType::Double},
    {"IEEEDOUBLE", JetType::Double},
    {"NUMBER", JetType::Double},
    {"NUMERIC", JetType::Double},
    {"DATETIME", JetType::Date},
    {"DATE", JetType::Date},
    {"TIME", JetType::Date},
    {"TIMESTAMP", JetType::Date},
    {"BINARY", JetType::Binary},
    {"VARBINARY", JetType::Binary},
    {"TEXT", JetType::Text},
    {"CHAR", JetType::Text},
    {"CHARACTER", JetType::Text},
    {"VARCHAR", JetType::Text},
    {"STRING", JetType::Text},
    {"ALPHANUMERIC", JetType::Text},
    {"LONGBINARY", JetType::LongBinary},
    {"OLEOBJECT", JetType::LongBinary},
    {"GENERAL", JetType::LongBinary},
    {"LONGTEXT", JetType::Memo},
    {"LONGCHAR", JetType::Memo},
    {"MEMO", JetType::Memo},
    {"NOTE", JetType::Memo},
    {"GUID", JetType::Guid},
};

// A parameter declared as Value takes whatever it is given; text is the closest we keep.
constexpr NamedType kParameterOnlyTypes[] = {
    {"SHORT", JetType::Integer},
    {"VALUE", JetType::Text},
};

}  // namespace

// The first entry equal to the name, ignoring case, wins, so "integer" and "Integer" both give
// Long with autoIncrement false; a name in no entry, such as "DECIMAL", gives nullopt.
std::optional<TypeName> columnTypeByName(std::string_view name) {
    for (const NamedType& t : kColumnTypes)
        if (equalsIgnoreCase(t.name, name)) return TypeName{t.type, t.autoIncrement};
    return std::nullopt;
}

// The parameter-only table is scanned first, so its entries take precedence. VALUE is found only
// here, so it is never a CREATE TABLE type. A column name found by the fallback keeps only its
// type: "COUNTER" gives Long, and the auto-increment flag is dropped.
std::optional<JetType> parameterTypeByName(std::string_view name) {
    for (const NamedType& t : kParameterOnlyTypes)
        if (equalsIgnoreCase(t.name, name)) return t.type;
    if (auto column = columnTypeByName(name)) return column->type;
    return std::nullopt;
}

ColumnDef makeColumnDef(std::string name, JetType type, int32_t size) {
    ColumnDef def;
    def.name = std::move(name);
    def.type = type;
    def.size = size;
    // The attributes depend on the type alone; both flags are the same for every column this
    // makes.
    def.attributes = fieldAttributes(type, false, true);
    return def;
}

std::string storageDeclaration(JetType type) {
    switch (storageClassOf(type)) {
        case StorageClass::Integer:
            return "INTEGER";
        case StorageClass::Real:
            return "REAL";
        case StorageClass::Blob:
            return "BLOB";
        default:
            // Every storage class other than Integer, Real and Blob is declared as text with the
            // JETTEXT collation, so such columns compare by that collation.
            return "TEXT COLLATE JETTEXT";
    }
}

}  // namespace tavrix::engine::sql
