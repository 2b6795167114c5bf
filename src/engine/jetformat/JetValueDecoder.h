#pragma once
// Turning the raw bytes of one stored value into a Value. Everything is read
// from the bytes themselves (little-endian as Jet stores them), never through a
// text form, so Currency and dates stay exact and binary data stays whole.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

// The type bytes of Jet columns.
enum JetFileType : int {
    kFileBoolean = 0x01,
    kFileByte = 0x02,
    kFileInteger = 0x03,
    kFileLong = 0x04,
    kFileCurrency = 0x05,
    kFileSingle = 0x06,
    kFileDouble = 0x07,
    kFileDate = 0x08,
    kFileBinary = 0x09,
    kFileText = 0x0a,
    kFileOle = 0x0b,
    kFileMemo = 0x0c,
    kFileGuid = 0x0f,
    kFileNumeric = 0x10,
};

// The engine type a file column becomes; false for a type the engine has no place for.
bool engineTypeFor(int fileType, JetType& type);

// A value of any type except Memo and OLE (whose bytes live on other pages).
// `column` gives the engine type and the Numeric scale.
Value decodeStoredValue(const JetColumn& column, const uint8_t* data, size_t size, JetFormat format,
                        int codePage);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from the 16 stored bytes.
std::string guidText(const uint8_t* data);

}  // namespace tavrix::engine::jet
