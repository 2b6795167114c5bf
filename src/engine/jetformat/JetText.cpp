#include "engine/jetformat/JetText.h"

#include <iconv.h>

#include <array>
#include <vector>

namespace tavrix::engine::jet {
namespace {

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9f; the five unassigned
// bytes there map to the C1 controls, as Windows itself maps them.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

std::string decodeCp1252(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        appendUtf8(out, byte >= 0x80 && byte < 0xa0 ? kCp1252High[byte - 0x80] : byte);
    }
    return out;
}

// Other single-byte code pages go through iconv; a code page iconv does not
// know falls back to 1252, the code page of nearly every Jet 3 file.
std::string decodeCodePage(const uint8_t* data, size_t size, int codePage) {
    if (codePage == 1252 || size == 0) return decodeCp1252(data, size);
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return decodeCp1252(data, size);
    std::vector<char> input(data, data + size);
    std::string out(size * 4, '\0');
    char* in = input.data();
    size_t inLeft = size;
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return decodeCp1252(data, size);
    out.resize(out.size() - outLeft);
    return out;
}

void appendUtf16Units(std::string& out, const std::vector<uint16_t>& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = units[i];
        if (code >= 0xd800 && code < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
            units[i + 1] < 0xe000) {
            code = 0x10000 + ((code - 0xd800) << 10) + (units[i + 1] - 0xdc00);
            ++i;
        }
        appendUtf8(out, code);
    }
}

// Compressed Jet 4 text starts with FF FE; after it, runs of one-byte
// characters (the low byte of a UCS-2 character whose high byte is zero) and
// runs of plain two-byte characters alternate, each switch marked by a zero byte.
std::vector<uint16_t> expandCompressed(const uint8_t* data, size_t size) {
    std::vector<uint16_t> units;
    bool oneByte = true;
    for (size_t i = 2; i < size;) {
        if (data[i] == 0) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            units.push_back(data[i++]);
        } else {
            if (i + 1 >= size) break;
            units.push_back(static_cast<uint16_t>(data[i] | data[i + 1] << 8));
            i += 2;
        }
    }
    return units;
}

}  // namespace

std::string decodeJetText(const uint8_t* data, size_t size, JetFormat format, int codePage) {
    if (format == JetFormat::Jet3) return decodeCodePage(data, size, codePage);
    std::vector<uint16_t> units;
    if (size >= 2 && data[0] == 0xff && data[1] == 0xfe) {
        units = expandCompressed(data, size);
    } else {
        units.reserve(size / 2);
        for (size_t i = 0; i + 1 < size; i += 2)
            units.push_back(static_cast<uint16_t>(data[i] | data[i + 1] << 8));
    }
    std::string out;
    out.reserve(units.size());
    appendUtf16Units(out, units);
    return out;
}

}  // namespace tavrix::engine::jet
