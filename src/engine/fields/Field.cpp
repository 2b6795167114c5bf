#include "engine/fields/Field.h"

#include "engine/base/EngineError.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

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
    for (Field& field : fields_)
        if (equalsIgnoreCase(field.Name(), name)) return field;
    throw EngineError(3265,
                      "There is no field named '" + std::string(name) + "' in this collection.",
                      kSourceField);
}

}  // namespace tavrix::engine
