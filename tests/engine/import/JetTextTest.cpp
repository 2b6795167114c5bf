// Decoding stored text: code page 1252 (including the range where it differs
// from Latin-1) and Jet 4's compressed and plain UCS-2 forms.

#include <gtest/gtest.h>

#include <vector>

#include "engine/jetformat/JetText.h"

namespace tavrix::engine::jet {
namespace {

std::string decode(const std::vector<uint8_t>& bytes, JetFormat format) {
    return decodeJetText(bytes.data(), bytes.size(), format, 1252);
}

TEST(JetText, CodePage1252MapsItsOwnCharactersAndKeepsUnassignedBytes) {
    EXPECT_EQ(decode({0x80, 0x8a, 0x9f, 0x81, 0xe9, 'a'}, JetFormat::Jet3),
              "\u20ac\u0160\u0178\u0081\u00e9a");
    EXPECT_EQ(decode({}, JetFormat::Jet3), "");
}

TEST(JetText, Jet4TextIsPlainOrCompressedUcs2) {
    EXPECT_EQ(decode({0x1c, 0x04, 'a', 0x00, 0x3d, 0xd8, 0x00, 0xde}, JetFormat::Jet4),
              "\u041ca\U0001f600");
    // FF FE, then one-byte characters; a zero switches to two-byte ones and back
    EXPECT_EQ(decode({0xff, 0xfe, 'a', 0xe4, 0x00, 0x1c, 0x04, 0x00, 'b'}, JetFormat::Jet4),
              "a\u00e4\u041cb");
}

}  // namespace
}  // namespace tavrix::engine::jet
