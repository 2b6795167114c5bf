#pragma once
// A parameter of a query, with the value given to it, and the Parameters collection.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/value/Value.h"

namespace tavrix::engine {

class Parameter {
  public:
    Parameter(std::string name, JetType type);
    const std::string& Name() const { return name_; }
    JetType Type() const { return type_; }
    const engine::Value& Value() const { return value_; }
    bool isSet() const { return set_; }
    // Converts to the declared type; 3421 when it cannot hold the value.
    void SetValue(const engine::Value& value);

  private:
    std::string name_;
    JetType type_;
    engine::Value value_;
    bool set_ = false;
};

class ParameterCollection {
  public:
    int Count() const { return static_cast<int>(parameters_.size()); }
    Parameter& Item(int index);              // from 0; 3265 when out of range
    Parameter& Item(std::string_view name);  // case-insensitive; 3265 when none
    // The parameter of that name, written as Name() reports it or in any other spelling of
    // the same reference (`Forms!D!X` for `[Forms]![D]![X]`); nullptr when none.
    Parameter* find(std::string_view name);
    std::vector<Parameter>& items() { return parameters_; }

  private:
    std::vector<Parameter> parameters_;
};

}  // namespace tavrix::engine
