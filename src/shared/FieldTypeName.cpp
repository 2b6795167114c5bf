/*
 * Maps a field type code to the name the grids show, or "OTHER" for a code not in the table.
 */
#include "shared/FieldTypeName.h"

#include <array>

namespace tavrix::shared {

QString FieldTypeName(int typeCode) {
    struct Name {
        int code;
        const char* text;
    };
    // Tested in this order; the first match wins.
    static constexpr std::array<Name, 11> kNames{{{8, "DATETIME"},
                                                  {10, "TEXT"},
                                                  {12, "MEMO"},
                                                  {1, "BOOLEAN"},
                                                  {3, "INTEGER"},
                                                  {4, "LONG"},
                                                  {5, "CURRENCY"},
                                                  {6, "SINGLE"},
                                                  {7, "DOUBLE"},
                                                  {2, "BYTE"},
                                                  {11, "LONGBINARY"}}};
    for (const Name& name : kNames)
        if (name.code == typeCode) return QString::fromLatin1(name.text);
    return QStringLiteral("OTHER");
}

}  // namespace tavrix::shared
