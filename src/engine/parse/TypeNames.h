#pragma once
// The Jet SQL type names of CREATE TABLE and PARAMETERS, and how each Jet type is stored
// in a SQLite column.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/FieldShape.h"
#include "engine/contract/TableShape.h"

namespace tavrix::engine::sql {

struct TypeName {
    JetType type = JetType::Text;
    bool autoIncrement = false;  // COUNTER / AUTOINCREMENT
};

// A CREATE TABLE type name; nullopt when the name is not one.
std::optional<TypeName> columnTypeByName(std::string_view name);
// A PARAMETERS type name: the column type names and the few extra ones parameters accept.
std::optional<JetType> parameterTypeByName(std::string_view name);

// A column of this type and size as the SELECT ... INTO and CREATE TABLE records it.
ColumnDef makeColumnDef(std::string name, JetType type, int32_t size);

// The declared type of a SQLite column holding this Jet type ("TEXT COLLATE JETTEXT", ...).
std::string storageDeclaration(JetType type);

}  // namespace tavrix::engine::sql
