// The property block check that stands before libmdb's parser: a sound block passes; each
// length that would make the parser loop or read past the block fails it.

#include <gtest/gtest.h>

#include "engine/jetformat/JetPropertyBlock.h"

namespace tavrix::engine::jet::test {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& bytes, size_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

Bytes record(int type, const Bytes& body) {
    Bytes out;
    put16(out, body.size() + 6);
    put16(out, 0);
    put16(out, static_cast<size_t>(type));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// One property value: its length, type code, name number, value size, then the value.
Bytes value(int type, const Bytes& data, size_t claimedSize) {
    Bytes out;
    put16(out, 8 + data.size());
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(type));
    put16(out, 0);
    put16(out, claimedSize);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// "MR2", the name list ("R", UCS-2), and the values of the object named `nameLength` bytes
// long (a column "ab").
Bytes block(const Bytes& values, size_t nameLength = 4) {
    Bytes out = {'M', 'R', '2', 0};
    const Bytes names = record(0x80, {2, 0, 'R', 0});
    out.insert(out.end(), names.begin(), names.end());
    Bytes body = {0, 0, 0, 0};
    put16(body, nameLength);
    body.insert(body.end(), {'a', 0, 'b', 0});
    body.insert(body.end(), values.begin(), values.end());
    const Bytes described = record(0x00, body);
    out.insert(out.end(), described.begin(), described.end());
    return out;
}

TEST(JetPropertyBlock, PassesASoundBlockAndFailsEveryLengthThatMisleads) {
    const Bytes yes = value(0x01, {1}, 1);
    EXPECT_TRUE(isSoundPropertyBlock(block(yes)));
    EXPECT_TRUE(isSoundPropertyBlock(block(value(0x0a, {'x', 0}, 2))));

    Bytes zeroLength = yes;
    zeroLength[0] = 0;  // libmdb loops on it
    Bytes signature = block(yes);
    signature[0] = 'X';
    Bytes recordPastEnd = block(yes);
    recordPastEnd[4] = 0xff;  // the name list's length
    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {
        {"no signature", signature},
        {"a value of length zero", block(zeroLength)},
        {"a record past the block's end", recordPastEnd},
        {"the object's name past its record", block(yes, 200)},
        {"a value larger than its entry", block(value(0x0a, {'x', 0}, 40))},
        {"a Double of two bytes", block(value(0x07, {1, 2}, 2))},
        {"a value of no type", block(value(0x00, {1}, 1))},
        {"cut within its head", {'K', 'K', 'D', 0, 9, 0}},
    };
    for (const auto& [name, bytes] : refused) EXPECT_FALSE(isSoundPropertyBlock(bytes)) << name;
}

}  // namespace
}  // namespace tavrix::engine::jet::test
