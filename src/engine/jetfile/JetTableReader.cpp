#include "engine/jetfile/JetTableReader.h"

#include <algorithm>
#include <cstring>

#include "engine/jetfile/JetReadProgress.h"
#include "engine/jetformat/JetDamage.h"
#include "engine/jetformat/JetText.h"
#include "engine/jetformat/JetValueDecoder.h"
#include "engine/jetformat/LittleEndian.h"

namespace tavrix::engine::jet {
namespace {

constexpr int kOffsetMask = 0x1fff;
constexpr int kRowDeletedFlag = 0x8000;  // also marks an overflow row, read through its pointer
constexpr int kRowMovedFlag = 0x4000;    // the slot holds a pointer to the row's new place
constexpr uint32_t kLongValueInline = 0x80000000u;
constexpr uint32_t kLongValueSinglePage = 0x40000000u;
constexpr size_t kLongValueHeader = 12;
constexpr int kTableDefinitionPage = 0x02;
constexpr int kIndexColumnSlots = 10;
constexpr int kPrimaryKeyIndex = 1;
constexpr int kForeignKeyIndex = 2;
// The physical index's flags byte follows its usage map and first page (4 bytes each); Jet 4
// keeps 4 more bytes before it.
constexpr size_t kIndexFlagsAfterColumnsJet3 = 8;
constexpr size_t kIndexFlagsAfterColumnsJet4 = 12;
constexpr int kIndexUnique = 0x01;
constexpr int kIndexIgnoreNulls = 0x02;
constexpr int kIndexRequired = 0x08;
constexpr size_t kUsageMapHead = 5;             // the map's type byte and its first page
constexpr unsigned char kLastUsageMapType = 1;  // 0 a bitmap in place, 1 pages of bitmaps

bool propertyIsTrue(const MdbColumn* column, const char* name) {
    const char* value = mdb_col_get_prop(column, name);
    return value && (std::strcmp(value, "yes") == 0 || std::strcmp(value, "1") == 0 ||
                     std::strcmp(value, "-1") == 0 || std::strcmp(value, "true") == 0);
}

int fieldSize(const MdbColumn* column, JetType type, JetFormat format) {
    switch (type) {
        case JetType::Text:  // Jet 4 stores the size in bytes of UCS-2
            return format == JetFormat::Jet4 ? column->col_size / 2 : column->col_size;
        case JetType::Memo:
        case JetType::LongBinary:
            return 0;
        case JetType::Boolean:
            return 1;  // kept in the null mask, but one byte wide as a field
        case JetType::Double:
            return 8;  // a Numeric column keeps 17 bytes in the file but becomes a Double
        default:
            return column->col_size;
    }
}

}  // namespace

JetTableReader::JetTableReader(MdbCatalogEntry* entry, const JetHeaderInfo& header)
    : mdb_(entry->mdb), owned_(mdb_read_table(entry), &mdb_free_tabledef), header_(header) {
    table_ = owned_.get();
    if (!table_ || !mdb_read_columns(table_))
        damaged("the definition of '" + std::string(entry->object_name) + "' cannot be read");
    // libmdb walks the table's pages by its usage map without looking at the map first.
    if (!table_->usage_map || table_->map_sz < kUsageMapHead ||
        table_->usage_map[0] > kLastUsageMapType)
        damaged("the page map of '" + std::string(entry->object_name) + "' is broken");
    definition_ = definitionBytes();
    for (unsigned i = 0; i < table_->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
        JetColumn model;
        model.name = column->name;
        model.fileTypeCode = column->col_type;
        if (!engineTypeFor(column->col_type, model.type)) {
            unsupported_.push_back(model.name);
            continue;
        }
        model.size = fieldSize(column, model.type, header_.format);
        model.autoIncrement = column->is_long_auto != 0;
        // libmdb takes the 0x40 flag alone for a Replication ID; real files also set it on Text
        // columns, which Jet never fills in by itself. Only a GUID column is one.
        model.autoGuid = column->is_uuid_auto != 0 && model.type == JetType::Guid;
        const bool fixed = column->is_fixed != 0;
        model.attributes = (fixed ? kFieldFixed : kFieldVariable) |
                           (model.autoIncrement ? kFieldAutoIncrement : kFieldUpdatable);
        model.required = propertyIsTrue(column, "Required");
        model.allowZeroLength = propertyIsTrue(column, "AllowZeroLength");
        if (const char* value = mdb_col_get_prop(column, "DefaultValue"))
            model.defaultValue = value;
        if (column->col_type == kFileNumeric) readPrecisionAndScale(column->col_num, model);
        columns_.push_back(std::move(model));
        layouts_.push_back(Layout{column->col_num, column->fixed_offset,
                                  static_cast<int>(column->var_col_num), fixed, column->col_size});
    }
}

// The definition can run over several pages; each further page adds its bytes
// after an 8-byte page header.
std::vector<uint8_t> JetTableReader::definitionBytes() {
    std::vector<uint8_t> bytes;
    const size_t pageSize = static_cast<size_t>(header_.pageSize);
    uint32_t page = static_cast<uint32_t>(table_->entry->table_pg);
    for (int pages = 0; page != 0; ++pages) {
        if (pages > 1000 || mdb_read_pg(mdb_, page) != static_cast<ssize_t>(pageSize) ||
            mdb_->pg_buf[0] != kTableDefinitionPage)
            damaged("the definition of '" + std::string(table_->name) + "' is broken");
        bytes.insert(bytes.end(), mdb_->pg_buf + (pages == 0 ? 0 : 8), mdb_->pg_buf + pageSize);
        page = le32(mdb_->pg_buf + 4);
    }
    return bytes;
}

// Logical indexes (what the user sees, with names) point at physical indexes
// (the key columns and flags); several logical ones may share one physical
// index. libmdb pairs them up by position, which is wrong in general, so the
// definition is parsed here.
// Numeric columns (Jet 4 only) keep precision and scale in bytes 11 and 12 of
// their column entry; libmdb 1.0.0 hands them over the other way round.
void JetTableReader::readPrecisionAndScale(int columnNumber, JetColumn& column) const {
    const MdbFormatConstants* fmt = mdb_->fmt;
    const std::vector<uint8_t>& def = definition_;
    if (def.size() < fmt->tab_cols_start_offset) return;
    const size_t columnCount = le16(&def[fmt->tab_num_cols_offset]);
    size_t entry = fmt->tab_cols_start_offset +
                   le32(&def[fmt->tab_num_ridxs_offset]) * size_t{fmt->tab_ridx_entry_size};
    for (size_t i = 0; i < columnCount; ++i, entry += fmt->tab_col_entry_size) {
        if (entry + 13 > def.size()) break;
        if (le16(&def[entry + fmt->col_num_offset]) == columnNumber) {
            column.precision = def[entry + 11];
            column.scale = def[entry + 12];
            return;
        }
    }
}

std::vector<JetIndex> JetTableReader::readIndexes() const {
    const std::vector<uint8_t>& def = definition_;
    const MdbFormatConstants* fmt = mdb_->fmt;
    const bool jet4 = header_.format == JetFormat::Jet4;
    auto need = [&](size_t end) {
        if (end > def.size())
            damaged("the index definitions of '" + std::string(table_->name) + "' are cut short");
    };
    need(fmt->tab_cols_start_offset);
    const size_t columnCount = le16(&def[fmt->tab_num_cols_offset]);
    const size_t logicalCount = le32(&def[fmt->tab_num_idxs_offset]);
    const size_t physicalCount = le32(&def[fmt->tab_num_ridxs_offset]);
    size_t pos = fmt->tab_cols_start_offset + physicalCount * fmt->tab_ridx_entry_size +
                 columnCount * fmt->tab_col_entry_size;
    for (size_t i = 0; i < columnCount; ++i) {  // skip the column names
        need(pos + 2);
        pos += jet4 ? 2 + le16(&def[pos]) : 1 + def[pos];
    }

    struct Physical {
        std::vector<JetIndexColumn> columns;
        int flags = 0;
        bool onUnsupportedColumn = false;
    };
    std::vector<Physical> physical(physicalCount);
    const size_t physicalSize = jet4 ? 52 : 39;
    for (auto& index : physical) {
        need(pos + physicalSize);
        size_t slot = pos + (jet4 ? 4 : 0);
        for (int k = 0; k < kIndexColumnSlots; ++k, slot += 3) {
            const int number = le16(&def[slot]);
            if (number == 0xffff) continue;
            const auto layout = std::find_if(layouts_.begin(), layouts_.end(),
                                             [&](const Layout& l) { return l.number == number; });
            if (layout == layouts_.end()) {
                index.onUnsupportedColumn = true;
                continue;
            }
            index.columns.push_back({columns_[layout - layouts_.begin()].name, def[slot + 2] != 1});
        }
        index.flags =
            def[slot + (jet4 ? kIndexFlagsAfterColumnsJet4 : kIndexFlagsAfterColumnsJet3)];
        pos += physicalSize;
    }

    struct Logical {
        size_t physical = 0;
        int type = 0;
    };
    std::vector<Logical> logical(logicalCount);
    const size_t logicalSize = jet4 ? 28 : 20;
    const size_t base = jet4 ? 4 : 0;
    for (auto& index : logical) {
        need(pos + logicalSize);
        index.physical = le32(&def[pos + base + 4]);
        index.type = def[pos + logicalSize - (jet4 ? 5 : 1)];
        pos += logicalSize;
    }

    std::vector<JetIndex> indexes;
    for (const auto& index : logical) {
        JetIndex model;
        if (jet4) {
            need(pos + 2);
            const size_t length = le16(&def[pos]);
            need(pos + 2 + length);
            model.name = decodeJetText(&def[pos + 2], length, header_.format, header_.codePage);
            pos += 2 + length;
        } else {
            need(pos + 1);
            const size_t length = def[pos];
            need(pos + 1 + length);
            model.name = decodeJetText(&def[pos + 1], length, header_.format, header_.codePage);
            pos += 1 + length;
        }
        if (index.physical >= physical.size())
            damaged("index '" + model.name + "' points at an index that does not exist");
        const Physical& keys = physical[index.physical];
        model.columns = keys.columns;
        model.onUnsupportedColumn = keys.onUnsupportedColumn;
        model.primary = index.type == kPrimaryKeyIndex;
        model.foreign = index.type == kForeignKeyIndex;
        model.unique = (keys.flags & kIndexUnique) != 0 || model.primary;
        model.ignoreNulls = (keys.flags & kIndexIgnoreNulls) != 0;
        model.required = (keys.flags & kIndexRequired) != 0 || model.primary;
        indexes.push_back(std::move(model));
    }
    return indexes;
}

bool JetTableReader::rowBytes(int rowNumber, std::vector<uint8_t>& row) {
    int start = 0;
    size_t length = 0;
    if (mdb_find_row(mdb_, rowNumber, &start, &length) != 0) {
        // A deleted row's slot may point at the page's end, which libmdb refuses.
        if (!(start & kRowDeletedFlag)) ++damagedRows_;
        return false;
    }
    if (length == 0) return false;
    if (start & kRowDeletedFlag) return false;
    const uint8_t* page = mdb_->pg_buf;
    if (start & kRowMovedFlag) {
        if (length < 4) return false;
        void* buffer = nullptr;
        int offset = 0;
        if (mdb_find_pg_row(mdb_, static_cast<int>(le32(page + (start & kOffsetMask))), &buffer,
                            &offset, &length) != 0 ||
            length == 0) {
            ++damagedRows_;
            return false;
        }
        const auto* moved = static_cast<const uint8_t*>(buffer) + offset;
        row.assign(moved, moved + length);
        return true;
    }
    row.assign(page + (start & kOffsetMask), page + (start & kOffsetMask) + length);
    return true;
}

std::vector<std::vector<Value>> JetTableReader::readRows() {
    std::vector<std::vector<Value>> rows;
    readRows([&](std::vector<Value>& values) { rows.push_back(std::move(values)); });
    return rows;
}

void JetTableReader::readRows(const RowTaker& take) {
    std::vector<uint8_t> row;
    std::vector<Value> values;
    mdb_rewind_table(table_);
    while (mdb_read_next_dpg(table_)) {
        reportReadProgress(ReadStep::Moved);
        const int count = mdb_get_int16(mdb_->pg_buf, mdb_->fmt->row_count_offset);
        // Each row has a 2-byte offset after the count; more than the page holds is damage.
        if (mdb_->fmt->row_count_offset + 2 + 2 * static_cast<size_t>(count) >
            static_cast<size_t>(header_.pageSize)) {
            ++damagedRows_;
            continue;
        }
        for (int r = 0; r < count; ++r) {
            // A row is copied out first: reading its memo values reuses libmdb's page buffers.
            if (!rowBytes(r, row)) continue;
            crackRow(row, values);
            take(values);
        }
    }
}

// Jet 4 keeps a 2-byte offset per variable column at the end of the row; Jet 3
// keeps one byte each, with a jump table for rows longer than 256 bytes. The
// last offset is where the variable data ends. An inconsistent row gives none.
std::vector<uint32_t> JetTableReader::variableOffsets(const std::vector<uint8_t>& row,
                                                      int maskBytes, int& variableCount) const {
    const int end = static_cast<int>(row.size()) - 1;
    std::vector<uint32_t> offsets;
    variableCount = 0;
    if (header_.format == JetFormat::Jet4) {
        const int countAt = end - maskBytes - 1;
        if (countAt < 2) return {};
        const int count = le16(&row[countAt]);
        for (int i = 0; i <= count; ++i) {
            const int at = end - maskBytes - 3 - i * 2;
            if (at < 0) return {};
            offsets.push_back(le16(&row[at]));
        }
        variableCount = count;
        return offsets;
    }
    const int countAt = end - maskBytes;
    if (countAt < 1) return {};
    const int count = row[countAt];
    int jumps = end / 256;
    const int offsetsAt = end - maskBytes - jumps - 1;
    if ((offsetsAt - count) / 256 < jumps) --jumps;  // the last jump entry is a dummy
    int jumpsUsed = 0;
    for (int i = 0; i <= count; ++i) {
        if (jumpsUsed < jumps && i == row[end - maskBytes - jumpsUsed - 1]) ++jumpsUsed;
        if (offsetsAt - i < 0) return {};
        offsets.push_back(row[offsetsAt - i] + jumpsUsed * 256u);
    }
    variableCount = count;
    return offsets;
}

void JetTableReader::crackRow(const std::vector<uint8_t>& row, std::vector<Value>& values) {
    const bool jet4 = header_.format == JetFormat::Jet4;
    const int countBytes = jet4 ? 2 : 1;
    values.assign(columns_.size(), Value());
    if (row.size() < static_cast<size_t>(countBytes)) return;
    const int columnCount = jet4 ? le16(row.data()) : row[0];
    const int maskBytes = (columnCount + 7) / 8;
    if (row.size() < static_cast<size_t>(countBytes + maskBytes)) return;
    const uint8_t* nullMask = &row[row.size() - maskBytes];

    int variableCount = 0;
    std::vector<uint32_t> offsets;
    bool whole = true;
    if (table_->num_var_cols > 0) {
        offsets = variableOffsets(row, maskBytes, variableCount);
        whole = !offsets.empty();
    }
    const int fixedCount = columnCount - variableCount;

    int fixedSeen = 0;
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Layout& at = layouts_[c];
        const JetColumn& column = columns_[c];
        // A row written before the column was added has no bit and no bytes for it.
        const bool present =
            at.number < columnCount && (nullMask[at.number / 8] >> (at.number % 8) & 1);
        if (column.type == JetType::Boolean) {  // the null-mask bit is the value
            values[c] = Value::boolean(present);
            if (at.fixed) ++fixedSeen;
            continue;
        }
        size_t start = 0, size = 0;
        bool stored = false;
        if (at.fixed && fixedSeen < fixedCount) {
            ++fixedSeen;
            start = static_cast<size_t>(at.fixedOffset + countBytes);
            size = static_cast<size_t>(at.size);
            stored = true;
        } else if (!at.fixed && at.varIndex < variableCount) {
            start = offsets[at.varIndex];
            size = offsets[at.varIndex + 1] >= start ? offsets[at.varIndex + 1] - start : 0;
            stored = true;
        }
        if (present && stored && start + size > row.size()) whole = false;
        if (!present || !stored || start + size > row.size()) continue;  // stays Null
        if (column.type == JetType::Memo || column.type == JetType::LongBinary)
            values[c] = longValue(column, &row[start], size);
        else
            values[c] =
                decodeStoredValue(column, &row[start], size, header_.format, header_.codePage);
    }
    if (!whole) ++damagedRows_;
}

// Memo and OLE values: a 12-byte header in the row, the data inline after it,
// in one row of a long-value page, or in a chain of such rows.
Value JetTableReader::longValue(const JetColumn& column, const uint8_t* header, size_t size) {
    std::vector<uint8_t> data;
    if (size >= kLongValueHeader) {
        const uint32_t lengthAndFlags = le32(header);
        const size_t length = lengthAndFlags & 0x3fffffffu;
        uint32_t pageRow = le32(header + 4);
        if (lengthAndFlags & kLongValueInline) {
            data.assign(header + kLongValueHeader,
                        header + std::min(size, kLongValueHeader + length));
        } else {
            const bool single = (lengthAndFlags & kLongValueSinglePage) != 0;
            for (int hops = 0; pageRow != 0 && data.size() < length; ++hops) {
                void* buffer = nullptr;
                int offset = 0;
                size_t rowLength = 0;
                if (hops > 100000 || mdb_find_pg_row(mdb_, static_cast<int>(pageRow), &buffer,
                                                     &offset, &rowLength) != 0)
                    damaged("a memo or OLE value of column '" + column.name + "' is broken");
                const auto* bytes = static_cast<const uint8_t*>(buffer) + offset;
                if (single) {
                    data.assign(bytes, bytes + rowLength);
                    break;
                }
                if (rowLength < 4)
                    damaged("a memo or OLE value of column '" + column.name + "' is broken");
                pageRow = le32(bytes);
                data.insert(data.end(), bytes + 4, bytes + rowLength);
            }
            if (data.size() > length) data.resize(length);
        }
    }
    if (column.type == JetType::Memo)
        return Value::memo(
            decodeJetText(data.data(), data.size(), header_.format, header_.codePage));
    return Value::binary(std::move(data), JetType::LongBinary);
}

}  // namespace tavrix::engine::jet
