/*
 * Builds Field objects and finds a field of a Fields collection by its position from 0 or by its
 * name regardless of case; both lookups go through the shared collection helpers, which raise 3265
 * when there is none.
 */
#include "engine/fields/Field.h"

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/fields/CollectionItems.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

Field::Field(std::string name, JetType type, int32_t size, int32_t attributes,
             std::string defaultValue)
    : name_(std::move(name)),
      type_(type),
      size_(size),
      attributes_(attributes),
      defaultValue_(std::move(defaultValue)) {}

// The index counts from 0.
Field& FieldCollection::Item(int index) { return itemAt(fields_, index, "field", kSourceField); }

Field& FieldCollection::Item(std::string_view name) {
    return itemNamed(fields_, name, "field", kSourceField);
}

}  // namespace tavrix::engine
