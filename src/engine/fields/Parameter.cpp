#include "engine/fields/Parameter.h"

#include "engine/base/EngineError.h"
#include "engine/parse/ParameterName.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

Parameter::Parameter(std::string name, JetType type) : name_(std::move(name)), type_(type) {}

void Parameter::SetValue(const engine::Value& value) {
    try {
        value_ = convertValue(value, type_);
    } catch (const EngineError& e) {
        // A value out of the type's range is refused like any other value the parameter
        // cannot take, so whoever asked for it can ask again.
        if (e.number() == 3349)
            throw EngineError(3421, "The value is too large or too small for the parameter's type.",
                              kSourceParameter);
        throw e.withSource(kSourceParameter);
    }
    set_ = true;
}

Parameter& ParameterCollection::Item(int index) {
    if (index < 0 || index >= Count())
        throw EngineError(
            3265, "There is no parameter number " + std::to_string(index) + " in this collection.",
            kSourceParameter);
    return parameters_[static_cast<size_t>(index)];
}

Parameter* ParameterCollection::find(std::string_view name) {
    std::string reference = sql::parameterNameOf(name);
    for (Parameter& parameter : parameters_)
        if (equalsIgnoreCase(parameter.Name(), name) ||
            equalsIgnoreCase(parameter.Name(), reference))
            return &parameter;
    return nullptr;
}

Parameter& ParameterCollection::Item(std::string_view name) {
    if (Parameter* parameter = find(name)) return *parameter;
    throw EngineError(3265,
                      "There is no parameter named '" + std::string(name) + "' in this collection.",
                      kSourceParameter);
}

}  // namespace tavrix::engine
