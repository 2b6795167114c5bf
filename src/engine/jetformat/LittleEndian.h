#pragma once

#include <cstdint>

namespace tavrix::engine::jet {

// Jet files store their numbers least significant byte first.
inline uint32_t le32(const uint8_t* data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
           uint32_t{data[3]} << 24;
}
inline uint16_t le16(const uint8_t* data) { return static_cast<uint16_t>(data[0] | data[1] << 8); }

}  // namespace tavrix::engine::jet
