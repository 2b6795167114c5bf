#pragma once
// FieldTypeName: the engine's field and parameter type codes as the column grid and the
// parameters dialog show them ("TEXT", "LONG", ...); any code without a name shows "OTHER".

#include <QString>

namespace tavrix::shared {

QString FieldTypeName(int typeCode);

}  // namespace tavrix::shared
