#pragma once
// Text as a Jet file stores it, turned into UTF-8: Jet 3 single-byte text in
// the file's code page, Jet 4 UCS-2 text, plain or in its compressed form.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

std::string decodeJetText(const uint8_t* data, size_t size, JetFormat format, int codePage);

}  // namespace tavrix::engine::jet
