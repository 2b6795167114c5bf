#pragma once
// An object's property block (MSysObjects.LvProp: "KKD" in Jet 3, "MR2" in Jet 4) checked
// before libmdb parses it. libmdb follows the block's own record lengths and trusts them:
// a length of zero makes it loop for ever, a long one makes it read past the block.

#include <cstdint>
#include <vector>

namespace tavrix::engine::jet {

// True when every record of the block, and every property in it, lies within the block and
// moves the reading on, and each value is at least as long as its type needs.
bool isSoundPropertyBlock(const std::vector<uint8_t>& block);

}  // namespace tavrix::engine::jet
