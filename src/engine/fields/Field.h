#pragma once
// A field of a recordset (with the current record's value) or of a table definition, and
// the Fields collection.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

class Field {
  public:
    Field(std::string name, JetType type, int32_t size, int32_t attributes,
          std::string defaultValue = {});
    const std::string& Name() const { return name_; }
    JetType Type() const { return type_; }
    int32_t Size() const { return size_; }
    int32_t Attributes() const { return attributes_; }
    // A table field's default value as written ("0", "Date()"); empty when it has none.
    const std::string& DefaultValue() const { return defaultValue_; }
    // The value in the current record of a recordset; Null for a table definition's field.
    const engine::Value& Value() const { return value_; }
    // Copied in place, so a text reuses the room the previous record's text had.
    void setCurrentValue(const engine::Value& value) { value_ = value; }

  private:
    std::string name_;
    JetType type_;
    int32_t size_;
    int32_t attributes_;
    std::string defaultValue_;
    engine::Value value_;
};

class FieldCollection {
  public:
    int Count() const { return static_cast<int>(fields_.size()); }
    Field& Item(int index);              // 3265 when out of range
    Field& Item(std::string_view name);  // case-insensitive; 3265 when none
    std::vector<Field>& items() { return fields_; }
    const std::vector<Field>& items() const { return fields_; }

  private:
    std::vector<Field> fields_;
};

}  // namespace tavrix::engine
