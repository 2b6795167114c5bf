#pragma once
// Jet's type codes for fields and parameters, and its query type codes.

#include <cstdint>

namespace tavrix::engine {

enum class JetType : int {
    Empty = 0,  // a Value with no type yet (never a field's type)
    Boolean = 1,
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,     // 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
};

enum class QueryType : int {
    Select = 0,
    Crosstab = 16,
    Delete = 32,
    Update = 48,
    Append = 64,
    MakeTable = 80,
    DataDefinition = 96,
    PassThrough = 112,
    Union = 128,
};

// How the values of a type are kept in SQLite (the storage contract, contract/TableShape.h):
// whole numbers (Boolean as -1/0, Currency in ten-thousandths), reals (dates as days), text,
// or bytes. Empty values are Null.
enum class StorageClass { Null, Integer, Real, Text, Blob };

inline StorageClass storageClassOf(JetType type) {
    switch (type) {
        case JetType::Empty:
            return StorageClass::Null;
        case JetType::Boolean:
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
        case JetType::Currency:
            return StorageClass::Integer;
        case JetType::Single:
        case JetType::Double:
        case JetType::Date:
            return StorageClass::Real;
        case JetType::Binary:
        case JetType::LongBinary:
            return StorageClass::Blob;
        case JetType::Text:
        case JetType::Memo:
        case JetType::Guid:
            break;
    }
    return StorageClass::Text;
}

// Text, Memo, Guid.
inline bool isTextType(JetType type) {
    return type == JetType::Text || type == JetType::Memo || type == JetType::Guid;
}
// Boolean to Double: the types arithmetic is done in.
inline bool isNumberType(JetType type) {
    return type >= JetType::Boolean && type <= JetType::Double;
}
// Boolean, Byte, Integer, Long.
inline bool isIntegerType(JetType type) {
    return type >= JetType::Boolean && type <= JetType::Long;
}
// A number or a date: every type a value converts to a number from.
inline bool isNumberOrDateType(JetType type) { return isNumberType(type) || type == JetType::Date; }

inline bool returnsRecords(QueryType type) {
    return type == QueryType::Select || type == QueryType::Crosstab || type == QueryType::Union;
}

// Field.Attributes bits.
inline constexpr int32_t kFieldFixed = 1;
inline constexpr int32_t kFieldVariable = 2;
inline constexpr int32_t kFieldAutoIncrement = 16;
inline constexpr int32_t kFieldUpdatable = 32;

// TableDef.Attributes bits.
inline constexpr int32_t kTableHidden = 1;
inline constexpr int32_t kTableSystemObject = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t kTableAttached = 0x40000000;
inline constexpr int32_t kTableAttachedOdbc = 0x20000000;

// OpenRecordset and Execute option codes used by the program.
inline constexpr int kSnapshot = 4;
inline constexpr int kFailOnError = 128;

}  // namespace tavrix::engine
