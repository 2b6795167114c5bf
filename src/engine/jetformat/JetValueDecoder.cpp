/*
 * Maps Jet column type bytes to engine types and turns one stored value's raw bytes into a Value,
 * reading each fixed-width type straight from its little-endian bytes. decodeStoredValue switches
 * on the column's file type code and checks that enough bytes are present for that type. It
 * returns Value::null() when they are not, or when the type has no case. Text goes to
 * decodeJetText with the file's format and code page, and Numeric and GUID values go through the
 * two helpers defined here.
 */
#include "engine/jetformat/JetValueDecoder.h"

#include <cmath>
#include <cstring>

#include "engine/jetformat/JetText.h"

namespace tavrix::engine::jet {
namespace {

// memcpy rather than a pointer cast, so the read needs no alignment; the caller must supply at
// least sizeof(T) bytes.
template <typename T>
T readLittleEndian(const uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof value);  // Jet files and our targets are little-endian
    return value;
}

// A Numeric holds a sign byte and a 128-bit magnitude stored as four 32-bit
// little-endian words, the most significant word first; the value is the
// magnitude divided by ten to the column's scale.
double numericValue(const uint8_t* data, int scale) {
    // Horner's rule over the four words: for words w0..w3 the magnitude is ((w0*2^32 + w1)*2^32 +
    // w2)*2^32 + w3, so a magnitude of 12345 with scale 2 gives 123.45. Bytes 1 to 16 are read,
    // and only the top bit of the sign byte picks the sign.
    double magnitude = 0;
    for (int word = 0; word < 4; ++word)
        magnitude = magnitude * 4294967296.0 + readLittleEndian<uint32_t>(data + 1 + word * 4);
    const double value = magnitude / std::pow(10.0, scale);
    return (data[0] & 0x80) ? -value : value;
}

}  // namespace

// Each known type byte is written into `type` and returns true; on false `type` is left as it was.
// Numeric is the one type mapped to an engine type of another kind, Double.
bool engineTypeFor(int fileType, JetType& type) {
    switch (fileType) {
        case kFileBoolean:
            type = JetType::Boolean;
            return true;
        case kFileByte:
            type = JetType::Byte;
            return true;
        case kFileInteger:
            type = JetType::Integer;
            return true;
        case kFileLong:
            type = JetType::Long;
            return true;
        case kFileCurrency:
            type = JetType::Currency;
            return true;
        case kFileSingle:
            type = JetType::Single;
            return true;
        case kFileDouble:
            type = JetType::Double;
            return true;
        case kFileDate:
            type = JetType::Date;
            return true;
        case kFileBinary:
            type = JetType::Binary;
            return true;
        case kFileText:
            type = JetType::Text;
            return true;
        case kFileOle:
            type = JetType::LongBinary;
            return true;
        case kFileMemo:
            type = JetType::Memo;
            return true;
        case kFileGuid:
            type = JetType::Guid;
            return true;
        case kFileNumeric:
            type = JetType::Double;
            return true;  // Jet 3 SQL has no Decimal
        default:
            return false;
    }
}

// order[] reverses the first four bytes, swaps each of the next two pairs and leaves bytes 8-15 as
// stored: bytes 33 22 11 00 55 44 77 66 start the text {00112233-4455-6677-. Hyphens go before
// output bytes 4, 6, 8 and 10, giving 8-4-4-4-12 upper-case hex digits.
std::string guidText(const uint8_t* data) {
    // The first three groups are stored little-endian, the last two as bytes.
    static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static const char hex[] = "0123456789ABCDEF";
    std::string text = "{";
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        const uint8_t byte = data[order[i]];
        text += hex[byte >> 4];
        text += hex[byte & 0xf];
    }
    return text + "}";
}

Value decodeStoredValue(const JetColumn& column, const uint8_t* data, size_t size, JetFormat format,
                        int codePage) {
    // needs() guards each fixed-width read: a value shorter than its type's width falls through to
    // Value::null() instead of reading past `size`.
    auto needs = [&](size_t bytes) { return size >= bytes; };
    switch (column.fileTypeCode) {
        case kFileByte:
            if (needs(1)) return Value::byte(data[0]);
            break;
        case kFileInteger:
            if (needs(2)) return Value::integer(readLittleEndian<int16_t>(data));
            break;
        case kFileLong:
            if (needs(4)) return Value::longValue(readLittleEndian<int32_t>(data));
            break;
        case kFileCurrency:
            if (needs(8)) return Value::currency(Currency{readLittleEndian<int64_t>(data)});
            break;
        case kFileSingle:
            if (needs(4)) return Value::single(readLittleEndian<float>(data));
            break;
        case kFileDouble:
            if (needs(8)) return Value::doubleValue(readLittleEndian<double>(data));
            break;
        case kFileDate:
            if (needs(8)) return Value::date(Date{readLittleEndian<double>(data)});
            break;
        case kFileGuid:
            if (needs(16)) return Value::guid(guidText(data));
            break;
        case kFileNumeric:
            // 17 bytes are one sign byte and the 16-byte magnitude numericValue reads; the result
            // is a Double, as engineTypeFor gives for Numeric.
            if (needs(17)) return Value::doubleValue(numericValue(data, column.scale));
            break;
        case kFileBinary:
            // Binary and Text accept any size, zero included; Binary copies exactly `size` bytes.
            return Value::binary(std::vector<uint8_t>(data, data + size), JetType::Binary);
        case kFileText:
            return Value::text(decodeJetText(data, size, format, codePage));
        default:
            break;
    }
    // Reached for values too short for their type and for type codes with no case here, Boolean,
    // OLE and Memo among them.
    return Value::null();
}

}  // namespace tavrix::engine::jet
