#pragma once
// The engine's object API: our own data access objects over SQLite.
// DBEngine -> Workspace -> Database -> QueryDefs / TableDefs -> QueryDef -> Parameters,
// Recordset -> Fields. Every failure is an EngineError with Jet's number.
//
// Ownership: the DBEngine owns its workspaces; a Database returned by OpenDatabase is
// owned by the caller and must not outlive its Workspace. Objects reached through a
// collection (QueryDefs().Item(...), Fields().Item(...)) are owned by the collection and
// stay valid until the collection is refreshed or the item deleted.

#include "engine/api/Database.h"
#include "engine/api/QueryDef.h"
#include "engine/api/Recordset.h"
#include "engine/api/TableDef.h"
#include "engine/api/Workspace.h"
#include "engine/base/EngineError.h"
#include "engine/base/JetType.h"
#include "engine/fields/Field.h"
#include "engine/fields/Parameter.h"
#include "engine/storage/Durability.h"
#include "engine/value/Value.h"
