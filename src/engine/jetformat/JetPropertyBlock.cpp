#include "engine/jetformat/JetPropertyBlock.h"

#include <cstring>
#include <set>

#include "engine/jetformat/LittleEndian.h"

namespace tavrix::engine::jet {
namespace {

constexpr size_t kBlockHead = 4;   // the signature with its terminating zero
constexpr size_t kRecordHead = 6;  // length (4 bytes) and type (2 bytes)
constexpr size_t kValueHead = 8;   // length, type, name number, value size
constexpr int kNameList = 0x80;
constexpr int kLastValuesRecord = 0x02;

// The bytes a value of the given file type code is read as, whatever size it claims;
// 0 for the types read by their size (text, binary, memo, OLE); -1 for no type at all.
int bytesNeeded(int type) {
    switch (type) {
        case 0x01:  // Yes/No
        case 0x02:  // Byte
            return 1;
        case 0x03:  // Integer
            return 2;
        case 0x04:  // Long
        case 0x06:  // Single
            return 4;
        case 0x05:  // Currency
        case 0x07:  // Double
        case 0x08:  // Date/Time
            return 8;
        case 0x0f:  // GUID
            return 16;
        case 0x10:  // Numeric
            return 17;
        case 0x09:
        case 0x0a:
        case 0x0b:
        case 0x0c:
            return 0;
        default:
            return -1;
    }
}

bool soundNameList(const uint8_t* list, size_t size) {
    for (size_t at = 0; at < size;) {
        if (at + 2 > size) return false;
        at += 2 + le16(list + at);
        if (at > size) return false;
    }
    return true;
}

bool soundValues(const uint8_t* values, size_t size) {
    if (size < kRecordHead) return false;
    size_t at = kRecordHead + le16(values + 4);  // after the name of the object it describes
    if (at > size) return false;
    std::set<int> named;  // libmdb keeps the first of two values of one name and leaks the other
    while (at < size) {
        if (at + kValueHead > size) return false;
        const size_t length = le16(values + at);
        const int needed = bytesNeeded(values[at + 3]);
        const size_t valueSize = le16(values + at + 6);
        if (length < kValueHead || at + length > size || kValueHead + valueSize > length ||
            needed < 0 || valueSize < static_cast<size_t>(needed) ||
            !named.insert(le16(values + at + 4)).second)
            return false;
        at += length;
    }
    return true;
}

}  // namespace

bool isSoundPropertyBlock(const std::vector<uint8_t>& block) {
    if (block.size() < kBlockHead ||
        (std::memcmp(block.data(), "KKD", 4) != 0 && std::memcmp(block.data(), "MR2", 4) != 0))
        return false;
    bool named = false;
    for (size_t at = kBlockHead; at < block.size();) {
        if (at + kRecordHead > block.size()) return false;
        const size_t length = le32(&block[at]);
        const int type = le16(&block[at + 4]);
        if (length < kRecordHead || length > block.size() - at) return false;
        const uint8_t* body = &block[at + kRecordHead];
        const size_t size = length - kRecordHead;
        if (type == kNameList) {
            if (!soundNameList(body, size)) return false;
            named = true;
        } else if (type > kLastValuesRecord || !named || !soundValues(body, size)) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace tavrix::engine::jet
