/*
 * Holds a query parameter's value, converted to the parameter's declared type, and finds a
 * parameter by its position or by any spelling of its name.
 */
#include "engine/fields/Parameter.h"

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/fields/CollectionItems.h"
#include "engine/parse/ParameterName.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

Parameter::Parameter(std::string name, JetType type) : name_(std::move(name)), type_(type) {}

void Parameter::SetValue(const engine::Value& value) {
    try {
        // set_ is raised only after the conversion succeeds, so a refused value leaves the earlier
        // value and isSet() as they were.
        value_ = convertValue(value, type_);
    } catch (const EngineError& e) {
        // A value out of the type's range is refused like any other value the parameter
        // cannot take, so whoever asked for it can ask again.
        if (e.number() == err::kNumericOverflow)
            throw EngineError(err::kConversionFailed,
                              "The value is too large or too small for the parameter's type.",
                              kSourceParameter);
        // Any other conversion error is raised again with the parameter's source.
        throw e.withSource(kSourceParameter);
    }
    set_ = true;
}

Parameter& ParameterCollection::Item(int index) {
    return itemAt(parameters_, index, "parameter", kSourceParameter);
}

Parameter* ParameterCollection::find(std::string_view name) {
    // The name is tried both as given and in the form parameterNameOf gives it, each compared
    // without regard to case; the first parameter that matches either is returned.
    std::string reference = sql::parameterNameOf(name);
    for (Parameter& parameter : parameters_)
        if (equalsIgnoreCase(parameter.Name(), name) ||
            equalsIgnoreCase(parameter.Name(), reference))
            return &parameter;
    return nullptr;
}

Parameter& ParameterCollection::Item(std::string_view name) {
    if (Parameter* parameter = find(name)) return *parameter;
    throw noItemNamed("parameter", name, kSourceParameter);
}

}  // namespace tavrix::engine
