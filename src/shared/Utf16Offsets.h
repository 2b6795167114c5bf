#pragma once
// The engine counts positions in the SQL text in bytes of its UTF-8 form; the SQL window counts
// UTF-16 units. A character of four UTF-8 bytes is two UTF-16 units, any other one.

#include <string_view>

namespace tavrix::shared {

// How many UTF-16 units the UTF-8 text encodes (well-formed UTF-8, as QString::toUtf8 gives).
inline int utf16Length(std::string_view utf8) {
    int units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || (byte >= 0xC0 && byte < 0xF0))
            ++units;
        else if (byte >= 0xF0)
            units += 2;
        // 0x80..0xBF continue the character already counted.
    }
    return units;
}

}  // namespace tavrix::shared
