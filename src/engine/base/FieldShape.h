#pragma once
// Field.Size and Field.Attributes as the engine reports them for a column of a Jet type.

#include <cstdint>

#include "engine/base/JetType.h"

namespace tavrix::engine {

// Byte width for numbers and dates, the declared length for Text and Binary, 0 for Memo
// and LongBinary.
inline int32_t fieldSize(JetType type, int32_t declaredLength) {
    switch (type) {
        case JetType::Boolean:
        case JetType::Byte:
            return 1;
        case JetType::Integer:
            return 2;
        case JetType::Long:
        case JetType::Single:
            return 4;
        case JetType::Currency:
        case JetType::Double:
        case JetType::Date:
            return 8;
        case JetType::Guid:
            return 16;
        case JetType::Text:
        case JetType::Binary:
            return declaredLength > 0 ? declaredLength : 255;
        default:
            return 0;
    }
}

// Fixed size for numbers and dates, variable for the rest; updatable in a table.
inline int32_t fieldAttributes(JetType type, bool autoIncrement, bool updatable) {
    bool variable = type == JetType::Text || type == JetType::Memo || type == JetType::Binary ||
                    type == JetType::LongBinary;
    int32_t attributes = variable ? kFieldVariable : kFieldFixed;
    if (autoIncrement) attributes |= kFieldAutoIncrement;
    if (updatable) attributes |= kFieldUpdatable;
    return attributes;
}

}  // namespace tavrix::engine
