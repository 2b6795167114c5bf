/*
 * Checks a file's start before any reader touches it. It reads the first 152 bytes with plain
 * system calls, then checks the signature and version and derives the format and page size. It
 * rejects files that are not whole pages, then unscrambles the header in place. Only after that
 * does it read the code page and refuse encrypted or password-protected files. The version byte
 * sits before the scrambled stretch at 0x18, so it is readable both before and after
 * applyHeaderCipher runs.
 */
#include "engine/jetformat/JetFileHeader.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/jetformat/JetDamage.h"
#include "engine/jetformat/JetImportSource.h"

namespace tavrix::engine::jet {
namespace {

constexpr char kMagic[] = "Standard Jet DB";
constexpr size_t kMagicOffset = 4;
constexpr size_t kCipherOffset = 0x18;
constexpr size_t kCodePageOffset = 0x3c;
constexpr size_t kDatabaseKeyOffset = 0x3e;
constexpr size_t kCreationDateOffset = 0x72;  // Jet 4 only
// 0x18 + 128 = 152 bytes, the scrambled stretch of a Jet 4 header, which also covers Jet 3's 126.
constexpr size_t kHeaderBytes = kCipherOffset + 128;

// Key scheduling fills a 256-byte state, then the keystream is XOR-ed into the data, so running it
// twice over the same bytes restores them.
void rc4(const std::array<uint8_t, 4>& key, uint8_t* data, size_t length) {
    std::array<uint8_t, 256> state{};
    for (size_t i = 0; i < state.size(); ++i) state[i] = static_cast<uint8_t>(i);
    for (size_t i = 0, j = 0; i < state.size(); ++i) {
        j = (j + state[i] + key[i % key.size()]) & 0xff;
        std::swap(state[i], state[j]);
    }
    for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + state[i]) & 0xff;
        std::swap(state[i], state[j]);
        data[n] ^= state[(state[i] + state[j]) & 0xff];
    }
}

uint32_t readUInt32(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
           uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

// Jet 3 keeps the password XOR-ed into the scrambled header, so an empty one is
// all zeros. Jet 4 keeps 20 UCS-2 characters masked with the whole days of the
// creation date, repeated in every four bytes.
bool hasPassword(const std::vector<uint8_t>& header, JetFormat format) {
    if (format == JetFormat::Jet3) {
        for (size_t i = 0; i < 20; ++i)
            if (header[kHeaderPasswordOffset + i] != 0) return true;
        return false;
    }
    double created = 0;
    std::memcpy(&created, &header[kCreationDateOffset], sizeof created);
    // The date is truncated to whole days, so a value of 36526.75 gives a mask of 36526. Each of
    // the ten 32-bit words is XOR-ed with the mask, and any nonzero result counts as a password.
    const auto mask = static_cast<uint32_t>(static_cast<int64_t>(created));
    for (size_t i = 0; i < 40; i += 4)
        if ((readUInt32(header, kHeaderPasswordOffset + i) ^ mask) != 0) return true;
    return false;
}

// The file's first bytes, as many as it has up to the size of `bytes`; none when it cannot be
// opened. Read with plain calls: a stream would set up its locale in every import's child.
size_t readStart(const std::string& path, std::vector<uint8_t>& bytes) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file, bytes.data() + got, bytes.size() - got);
        // A read interrupted by a signal is retried. An error or end of file stops the loop with
        // what was read so far, so a short file gives a short count rather than a failure.
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<size_t>(read);
    }
    ::close(file);
    return got;
}

[[noreturn]] void fail(int number, const std::string& description) {
    throw EngineError(number, description, kSourceJetImport);
}

}  // namespace

void applyHeaderCipher(std::vector<uint8_t>& headerPage) {
    const std::array<uint8_t, 4> key{0xc7, 0xda, 0x39, 0x6b};
    const bool jet3 =
        headerPage.size() > kHeaderVersionOffset && headerPage[kHeaderVersionOffset] == 0;
    const size_t length = jet3 ? 126 : 128;
    if (headerPage.size() < kCipherOffset + length) return;
    rc4(key, headerPage.data() + kCipherOffset, length);
}

JetHeaderInfo checkJetHeader(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        fail(err::kFileNotFound, "Could not find file '" + path + "'.");
    const auto fileSize = std::filesystem::file_size(path, error);

    std::vector<uint8_t> header(kHeaderBytes);
    const size_t got = readStart(path, header);

    // `sizeof kMagic` counts the terminating zero, so the 15 signature bytes at offset 4 are
    // compared. The file must also begin with the bytes 0 and 1.
    const bool magicFits = got >= kMagicOffset + sizeof kMagic - 1;
    if (!magicFits || header[0] != 0 || header[1] != 1 ||
        std::memcmp(&header[kMagicOffset], kMagic, sizeof kMagic - 1) != 0)
        fail(err::kUnrecognizedFormat, "'" + path + "' is not a Jet database file.");

    const int version = header[kHeaderVersionOffset];
    if (version > 1)
        fail(err::kUnrecognizedFormat,
             "'" + path +
                 "' is a database of a later format than Jet 4; only Jet 3 and Jet 4 files "
                 "can be imported.");

    JetHeaderInfo info;
    info.format = version == 0 ? JetFormat::Jet3 : JetFormat::Jet4;
    info.pageSize = version == 0 ? 2048 : 4096;
    // A short header read lands here as damage, since the signature already matched. A Jet 4 file
    // of 12288 bytes (three pages) passes, while one of 10240 bytes fails.
    if (got < kHeaderBytes || fileSize < static_cast<uintmax_t>(info.pageSize) * 3 ||
        fileSize % static_cast<uintmax_t>(info.pageSize) != 0)
        throw damagedFileError(path, "its size is not whole pages");

    applyHeaderCipher(header);
    const int codePage =
        static_cast<int>(header[kCodePageOffset] | header[kCodePageOffset + 1] << 8);
    info.codePage = codePage == 0 ? 1252 : codePage;
    // The encryption check comes before the password check, so an encrypted file reports
    // err::kUnrecognizedFormat even if it also carries a password.
    if (readUInt32(header, kDatabaseKeyOffset) != 0)
        fail(err::kUnrecognizedFormat,
             "The Jet database '" + path +
                 "' is encrypted; decrypt it in the program that wrote it, then import it.");
    if (hasPassword(header, info.format))
        fail(err::kPasswordProtected,
             "The Jet database '" + path +
                 "' is protected by a database password; remove the password in the program "
                 "that wrote it, then import it.");
    return info;
}

}  // namespace tavrix::engine::jet
