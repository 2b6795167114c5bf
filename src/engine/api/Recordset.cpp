/*
 * Implements Recordset as a checked front over RecordsetState, which holds the statement, the rows
 * reached, the position and the fields. Every member except Close first refuses a closed
 * recordset. MoveNext fetches a row only when it steps just past those already reached, so
 * RecordCount grows as the snapshot is read and MoveFirst can return to row 0.
 */
#include "engine/api/Recordset.h"

#include "engine/base/ErrorNumbers.h"
#include "engine/running/RecordsetState.h"
#include "engine/storage/StorageForm.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

namespace {

EngineError noCurrentRecord() {
    return EngineError(err::kNoCurrentRecord, "There is no current record.", kSourceRecordset);
}

EngineError closedRecordset() {
    return EngineError(err::kObjectClosed, "The recordset has been closed.", kSourceRecordset);
}

}  // namespace

Recordset::Recordset(std::unique_ptr<RecordsetState> state) : state_(std::move(state)) {}

Recordset::~Recordset() = default;

bool Recordset::Eof() const {
    if (state_->closed) throw closedRecordset();
    // With 3 rows reached, position 3 is EOF. MoveNext stays there only when its fetch adds no
    // row.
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
    // Stepping onto the slot after the last row reached asks the statement for another row. If
    // that fetch throws, the position steps back, so the recordset stays on its last good row.
    if (state_->position == state_->rowCount) {
        try {
            state_->fetchRow();
        } catch (const EngineError& e) {
            --state_->position;
            throw e.withSource(kSourceRecordset);
        }
    }
    state_->showCurrentRow();
}

int64_t Recordset::RecordCount() const {
    if (state_->closed) throw closedRecordset();
    return static_cast<int64_t>(state_->rowCount);
}

FieldCollection& Recordset::Fields() {
    if (state_->closed) throw closedRecordset();
    return state_->fields;
}

void Recordset::Close() {
    // Close releases the statement, the cached rows and its hold on the database state. Unlike the
    // other members, it does not throw when the recordset is already closed.
    state_->statement.giveBack();
    state_->values.clear();
    state_->rowCount = 0;
    state_->database.reset();
    state_->closed = true;
}

}  // namespace tavrix::engine
