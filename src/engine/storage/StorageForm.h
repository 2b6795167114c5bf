#pragma once
// Reading a result column back into a Value of its Jet type, from the storage form the
// compiler's contract gives each type (Booleans as -1/0, Currency as ten-thousandths,
// dates as day numbers, text as UTF-8).

#include <sqlite3.h>

#include "engine/base/JetType.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

// The value in column `column` of the current row, as a Value of type `type`. A value whose
// storage class does not fit the type is converted by the value layer's rules; one that
// can't be is given as it is stored (an expression's type is only the compiler's best guess).
Value columnValue(sqlite3_stmt* statement, int column, JetType type);

}  // namespace tavrix::engine
