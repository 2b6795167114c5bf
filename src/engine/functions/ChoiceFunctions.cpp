// Switch and Choose. Both receive every argument already evaluated, as Jet evaluates them
// all (an error in a branch not chosen still stops the query). IIf is not here: the emitter
// writes it as a CASE so that only the branch it takes is evaluated.
#include <cmath>

#include "engine/functions/FunctionArguments.h"

namespace tavrix::engine::sql {

namespace {

// Switch(condition1, value1, condition2, value2, ...): the value of the first true
// condition; Null when none is true.
Value switchFunction(Arguments args) {
    if (args.size() % 2 != 0) invalidArgument("Switch");
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i].isNull()) continue;
        if (numberArgument(args[i], "Switch") != 0) return args[i + 1];
    }
    return Value::null();
}

// Choose(index, choice1, choice2, ...): the index rounded to a whole number; Null when it
// names no choice.
Value choose(Arguments args) {
    if (args[0].isNull()) invalidUseOfNull("Choose");
    double index = std::nearbyint(numberArgument(args[0], "Choose"));
    if (index < 1 || index > static_cast<double>(args.size() - 1)) return Value::null();
    return args[static_cast<size_t>(index)];
}

constexpr FunctionSpec kChoiceFunctions[] = {
    {"Switch", 2, 126, switchFunction, ResultRule::CommonOfChoices},
    {"Choose", 2, 126, choose, ResultRule::CommonOfChoices},
};

}  // namespace

std::span<const FunctionSpec> choiceFunctions() { return kChoiceFunctions; }

}  // namespace tavrix::engine::sql
