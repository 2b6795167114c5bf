/*
 * A forward-only recordset over a statement: rows are fetched one at a time as MoveNext reaches
 * them, and kept in one flat vector. After each move the Fields collection is loaded with the
 * current row. RecordsetState holds the statement, the values, the row count and the position, and
 * each Recordset method but Close first refuses a closed recordset with 3420. Field lookups by
 * index or by name raise 3265 when nothing matches.
 */
#include "RecordsetState.h"
#include "StorageForm.h"
#include "value/TextCompare.h"

namespace tavrix::engine {

namespace {

EngineError noCurrentRecord() {
    return EngineError(3021, "There is no current record.", kSourceRecordset);
}

EngineError closedRecordset() {
    return EngineError(3420, "The recordset has been closed.", kSourceRecordset);
}

}  // namespace

Field::Field(std::string name, JetType type, int32_t size, int32_t attributes,
             std::string defaultValue)
    : name_(std::move(name)),
      type_(type),
      size_(size),
      attributes_(attributes),
      defaultValue_(std::move(defaultValue)) {}

Field& FieldCollection::Item(int index) {
    if (index < 0 || index >= Count())
        throw EngineError(
            3265, "There is no field number " + std::to_string(index) + " in this collection.",
            kSourceField);
    return fields_[static_cast<size_t>(index)];
}

Field& FieldCollection::Item(std::string_view name) {
    // The name match ignores case, and the first match wins when two fields share a name.
    for (Field& field : fields_)
        if (equalsIgnoreCase(field.Name(), name)) return field;
    throw EngineError(3265,
                      "There is no field named '" + std::string(name) + "' in this collection.",
                      kSourceField);
}

bool RecordsetState::fetchRow() {
    if (exhausted) return false;
    if (!statement->step()) {
        exhausted = true;
        statement.giveBack();  // done: let go of the read lock at once
        return false;
    }
    // Values are stored row after row, so with 3 columns, row 2's second field sits at 2*3+1 = 7.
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

Recordset::Recordset(std::unique_ptr<RecordsetState> state) : state_(std::move(state)) {}

Recordset::~Recordset() = default;

bool Recordset::Eof() const {
    if (state_->closed) throw closedRecordset();
    // Only rows fetched so far count, so EOF turns true once MoveNext has tried for a row past the
    // last one.
    return state_->position >= state_->rowCount;
}

bool Recordset::Bof() const {
    if (state_->closed) throw closedRecordset();
    // Without MovePrevious the position only leaves the first row forwards, so BOF is
    // true exactly when there are no records.
    return state_->rowCount == 0;
}

void Recordset::MoveFirst() {
    if (state_->closed) throw closedRecordset();
    if (state_->rowCount == 0) throw noCurrentRecord();
    state_->position = 0;
    state_->showCurrentRow();
}

void Recordset::MoveNext() {
    if (state_->closed) throw closedRecordset();
    if (state_->position >= state_->rowCount) throw noCurrentRecord();
    ++state_->position;
    // Rows are fetched only here. Stepping onto the first unfetched position reads one more row;
    // if there is none, position stays equal to rowCount and the recordset is at EOF.
    if (state_->position == state_->rowCount) {
        try {
            state_->fetchRow();
        } catch (const EngineError& e) {
            // The position is put back so that a failed read leaves the current row as it was.
            --state_->position;
            throw e.withSource(kSourceRecordset);
        }
    }
    state_->showCurrentRow();
}

int64_t Recordset::RecordCount() const {
    // The rows read so far, not the total the query would give.
    if (state_->closed) throw closedRecordset();
    return static_cast<int64_t>(state_->rowCount);
}

FieldCollection& Recordset::Fields() {
    if (state_->closed) throw closedRecordset();
    return state_->fields;
}

void Recordset::Close() {
    // The statement goes first so that its read lock is released. Setting closed then makes every
    // other method raise 3420.
    state_->statement.giveBack();
    state_->values.clear();
    state_->rowCount = 0;
    state_->database.reset();
    state_->closed = true;
}

}  // namespace tavrix::engine
