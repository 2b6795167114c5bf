/*
 * Reads rows from the running statement into the flat store one at a time, and shows the stored
 * row at the current position in the fields. fetchRow only appends, so showCurrentRow can go back
 * to any row already read.
 */
#include "engine/running/RecordsetState.h"

#include "engine/storage/StorageForm.h"

namespace tavrix::engine {

bool RecordsetState::fetchRow() {
    if (exhausted) return false;
    if (!statement->step()) {
        exhausted = true;
        statement.giveBack();  // done: let go of the read lock at once
        return false;
    }
    for (size_t i = 0; i < columns.size(); ++i)
        values.push_back(columnValue(statement->handle(), static_cast<int>(i), columns[i].type));
    ++rowCount;
    return true;
}

void RecordsetState::showCurrentRow() {
    auto& items = fields.items();
    for (size_t i = 0; i < items.size(); ++i)
        items[i].setCurrentValue(position < rowCount ? values[position * columns.size() + i]
                                                     : Value::null());
}

}  // namespace tavrix::engine
