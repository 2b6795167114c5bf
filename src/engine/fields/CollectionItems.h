#pragma once
// Finding an item of a collection (Fields, Parameters, QueryDefs, TableDefs) by its position
// or its name, with the error every collection gives when there is none (3265).

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine {

inline EngineError noItemNumbered(std::string_view kind, int index, const std::string& source) {
    return EngineError(err::kItemNotFound,
                       "There is no " + std::string(kind) + " number " + std::to_string(index) +
                           " in this collection.",
                       source);
}

inline EngineError noItemNamed(std::string_view kind, std::string_view name,
                               const std::string& source) {
    return EngineError(err::kItemNotFound,
                       "There is no " + std::string(kind) + " named '" + std::string(name) +
                           "' in this collection.",
                       source);
}

// A collection holds its items either as they are or each in a unique_ptr.
template <class Item>
Item& itemOf(Item& item) {
    return item;
}
template <class Item>
Item& itemOf(std::unique_ptr<Item>& item) {
    return *item;
}

// The item at `index` (from 0); `kind` names the items in the error ("field", "QueryDef").
template <class Items>
auto& itemAt(Items& items, int index, std::string_view kind, const std::string& source) {
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        throw noItemNumbered(kind, index, source);
    return itemOf(items[static_cast<size_t>(index)]);
}

// The item whose Name() is `name`, case-insensitively.
template <class Items>
auto& itemNamed(Items& items, std::string_view name, std::string_view kind,
                const std::string& source) {
    for (auto& item : items)
        if (equalsIgnoreCase(itemOf(item).Name(), name)) return itemOf(item);
    throw noItemNamed(kind, name, source);
}

}  // namespace tavrix::engine
