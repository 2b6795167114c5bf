/*
 * Turns an import report or an engine error into a flat byte string and back, so the child process
 * can hand its outcome to the parent. Each integer is written as 8 raw bytes in native byte order,
 * each string as its length and then its bytes, and each list as its count and then its items. The
 * decoders read the fields in exactly the order the encoders wrote them. Reader marks short or
 * inconsistent input as failed, and the decoders return nullopt unless every byte was read without
 * failure.
 */
#include "engine/import/ImportWire.h"

#include <cstdint>
#include <cstring>

namespace tavrix::engine::jet {
namespace {

class WireWriter {
  public:
    void number(int64_t value) {
        // The value's own 8 bytes, with no tag or framing; the reader must expect a number at this
        // point.
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void text(const std::string& value) {
        number(static_cast<int64_t>(value.size()));
        bytes_ += value;
    }
    void texts(const std::vector<std::string>& values) {
        number(static_cast<int64_t>(values.size()));
        for (const auto& value : values) text(value);
    }
    // Moves the buffer out, so this is meant to be the last call on the writer.
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

// Every read checks what is left; a short or inconsistent message sets failed().
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    int64_t number() {
        int64_t value = 0;
        // After a failure every later read finds no bytes left, so it also fails and yields zero.
        if (bytes_.size() < sizeof value) return fail();
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return value;
    }
    std::string text() {
        const int64_t size = count();
        if (static_cast<uint64_t>(size) > bytes_.size()) return fail(), std::string();
        std::string value(bytes_.substr(0, static_cast<size_t>(size)));
        bytes_.remove_prefix(static_cast<size_t>(size));
        return value;
    }
    std::vector<std::string> texts() {
        // count() has already bounded the size, so a claimed count of 2^40 in a 100-byte message
        // fails instead of allocating.
        std::vector<std::string> values(static_cast<size_t>(count()));
        for (auto& value : values) value = text();
        return values;
    }
    // A count of items each at least 8 bytes long, so never more than the bytes left allow.
    int64_t count() {
        const int64_t value = number();
        // A negative count also fails, so it never turns into a huge size_t.
        if (value < 0 || static_cast<uint64_t>(value) > bytes_.size()) return fail();
        return value;
    }
    // Trailing bytes count as failure too: a valid report followed by extra bytes is rejected.
    bool complete() const { return !failed_ && bytes_.empty(); }

  private:
    // Emptying the view makes every later read fail at once; numbers and counts then read as zero,
    // so decode loops run no further.
    int64_t fail() {
        failed_ = true;
        bytes_ = {};
        return 0;
    }
    std::string_view bytes_;
    bool failed_ = false;
};

}  // namespace

std::string encodeReport(const ImportReport& report) {
    WireWriter out;
    // This order (format, tables, relationships, queries, attached, notes) is the order
    // decodeReport reads.
    out.number(static_cast<int64_t>(report.format));
    out.number(static_cast<int64_t>(report.tables.size()));
    for (const auto& table : report.tables) {
        out.text(table.name);
        out.number(table.rows);
        out.number(table.indexes);
    }
    out.texts(report.relationships);
    out.texts(report.queries);
    out.texts(report.attached);
    out.number(static_cast<int64_t>(report.notes.size()));
    for (const auto& note : report.notes) {
        out.text(note.object);
        out.text(note.reason);
    }
    return out.take();
}

std::string encodeError(const EngineError& error) {
    WireWriter out;
    out.number(error.number());
    out.text(error.description());
    out.text(error.source());
    out.number(error.position());
    return out.take();
}

std::optional<ImportReport> decodeReport(std::string_view bytes) {
    Reader in(bytes);
    ImportReport report;
    // Any value other than Jet3's decodes as Jet4.
    report.format =
        in.number() == static_cast<int64_t>(JetFormat::Jet3) ? JetFormat::Jet3 : JetFormat::Jet4;
    report.tables.resize(static_cast<size_t>(in.count()));
    for (auto& table : report.tables) {
        table.name = in.text();
        table.rows = in.number();
        table.indexes = static_cast<int>(in.number());
    }
    report.relationships = in.texts();
    report.queries = in.texts();
    report.attached = in.texts();
    report.notes.resize(static_cast<size_t>(in.count()));
    for (auto& note : report.notes) {
        note.object = in.text();
        note.reason = in.text();
    }
    // Nullopt rather than a partly filled report.
    if (!in.complete()) return std::nullopt;
    return report;
}

std::optional<EngineError> decodeError(std::string_view bytes) {
    Reader in(bytes);
    // Fields in encodeError's order: number, description, source, position.
    const auto number = static_cast<int>(in.number());
    std::string description = in.text();
    std::string source = in.text();
    const auto position = static_cast<int>(in.number());
    if (!in.complete()) return std::nullopt;
    return EngineError(number, std::move(description), std::move(source), position);
}

}  // namespace tavrix::engine::jet
