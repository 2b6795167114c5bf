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
