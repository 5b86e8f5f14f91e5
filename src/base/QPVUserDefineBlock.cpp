/*
 * Reads and writes lists of stocks as block files in two forms: raw 48-byte records copied
 * straight from memory, and text lines of comma-separated fields. File contents pass through
 * readBlockFile and writeBlockFile, which take their path from GetBlockFileName, so a name refused
 * there is neither read nor written. The list loaders empty the caller's list, read the bytes and
 * hand them to a parser that appends; the parsers also work alone on bytes already in memory. No
 * state is kept between calls, and the caller owns each list. The recent list is loaded from its
 * file only when empty, the keyboard list also on a reload.
 */
#include "base/QPVUserDefineBlock.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"
#include "platform/core/File.h"

// Records go to and from the file as raw memory, so a change of this size would make existing
// files unreadable.
static_assert(sizeof(StockUserInfo) == 48, "StockUserInfo is a 48-byte file record");
static_assert(sizeof(StockInitInfo) == 32, "StockInitInfo is a 32-byte record");

namespace {

constexpr std::size_t kRecordSize = sizeof(StockUserInfo);

// True with an empty `out` means the file was opened but gave no data; false means the name was
// refused or the read failed.
bool readBlockFile(const char* szBlockName, std::string& out) {
    out.clear();
    std::string path = QPVUserDefineBlock::GetBlockFileName(szBlockName);
    if (path.empty())
        return false;
    std::unique_ptr<char[]> data;
    int32_t len = 0;
    if (!QPVCMacFilePath::OpenReadFileData(data, len, path.c_str()))
        return false;
    if (data)
        out.assign(data.get(), static_cast<std::size_t>(len));
    return true;
}

// The length is narrowed to 32 bits for the write call, so the bytes must stay below 2 GB.
bool writeBlockFile(const char* szBlockName, std::string_view bytes) {
    std::string path = QPVUserDefineBlock::GetBlockFileName(szBlockName);
    if (path.empty())
        return false;
    return QPVCMacFilePath::OpenWriteFileData(bytes.data(), static_cast<int32_t>(bytes.size()),
                                              path.c_str()) != 0;
}

// Lines of a text block. Any of "\r\n", "\n" and "\r" ends a line; empty
// lines inside count, an empty piece behind the last line end does not.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // The "\n" of a "\r\n" pair is skipped so that it does not count as a second, empty line:
        // "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Fields split at ","; empty fields kept, an empty piece behind the last "," dropped.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    // A saved line ends in ",", and this test keeps that from adding a field:
    // "600000,4353,X,1050," has four fields, not five.
    if (start < line.size())
        fields.push_back(line.substr(start));
    return fields;
}

// atoi of a field, without its undefined overflow.
int32_t fieldNumber(std::string_view field) {
    std::string s(field);
    // Reading stops at the first character that is not a digit, so "12x" gives 12 and a field
    // without a number gives 0. Values beyond 64 bits saturate, and the clamp then brings them
    // into the 32-bit range.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Copies at most `cap` bytes and adds no terminator. The target must be zeroed beforehand, and a
// text that fills the field has no zero byte behind it, which is why such fields are read through
// fieldText.
void copyField(char* dst, std::size_t cap, std::string_view src) {
    std::memcpy(dst, src.data(), std::min(cap, src.size()));
}

// The bytes of a fixed text field up to its first zero byte.
std::string_view fieldText(const char* field, std::size_t cap) {
    return std::string_view(field, ::strnlen(field, cap));
}

// Fills code, type, name and close from the four fields of a line; false for a
// line of three fields or fewer.
template <class Record> bool parseLine(std::string_view line, Record& rec) {
    std::vector<std::string_view> f = splitFields(line);
    // Fields behind the fourth are ignored, so longer lines still parse.
    if (f.size() <= 3)
        return false;
    copyField(rec.m_ciStockCode.m_cCode, sizeof rec.m_ciStockCode.m_cCode, f[0]);
    // The mask keeps the low 16 bits: 4353 stays 0x1101, while 65537 would become 1.
    rec.m_ciStockCode.m_cCodeType = static_cast<uint16_t>(fieldNumber(f[1]) & 0xFFFF);
    copyField(rec.m_cStockName, sizeof rec.m_cStockName, f[2]);
    rec.m_lPrevClose = fieldNumber(f[3]);
    return true;
}

// The text of a text block ends at its first zero byte.
std::string_view textPart(std::string_view text) {
    // Without a zero byte find answers npos, the largest size, and min then picks the whole text.
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

// Appends to the list without emptying it and answers only the number added by this call;
// loadBlock does the emptying for the file readers.
template <class Record> int32_t parseTextBlock(std::string_view text, std::vector<Record>* list) {
    if (!list)
        return 0;
    int32_t added = 0;
    for (std::string_view line : splitLines(textPart(text))) {
        Record rec;
        // copyField leaves the rest of a field untouched, and a line does not supply each member
        // of the longer record, so everything not filled must start as zero.
        std::memset(&rec, 0, sizeof rec);
        if (parseLine(line, rec)) {
            list->push_back(rec);
            ++added;
        }
    }
    return added;
}

// Such a character inside a code or name would shift the fields or split the line when the file is
// read back.
bool breaksLine(std::string_view s) {
    return s.find_first_of(",\r\n") != std::string_view::npos;
}

// Length of a matching code prefix inside the 6-character code field.
bool codeHasPrefix(const CodeInfo& code, std::string_view prefix) {
    // A prefix longer than the field can never match. A code shorter than the prefix fails in the
    // comparison below: code "60" does not match "600", whereas "600000" does.
    if (prefix.size() > sizeof code.m_cCode)
        return false;
    return fieldText(code.m_cCode, sizeof code.m_cCode).substr(0, prefix.size()) == prefix;
}

// When the conversion fails the field keeps its content, which is all zeros for the callers here.
void setGbkName(char* field, std::size_t cap, const char* utf8) {
    std::string gbk;
    if (core::utf8ToGb18030(utf8, gbk))
        copyField(field, cap, gbk);
}

template <class Record> int32_t countOf(const std::vector<Record>* list) {
    return list ? static_cast<int32_t>(list->size()) : 0;
}

// Reads a block file into `list` (emptied first) through `parse`; the number
// of records the list then holds.
template <class Record, class Parse>
int32_t loadBlock(const char* szBlockName, std::vector<Record>* list, Parse parse) {
    // The list is emptied before the file is touched, so a refused name or failed read leaves it
    // empty instead of holding the previous block.
    if (list)
        list->clear();
    std::string bytes;
    if (!list || !readBlockFile(szBlockName, bytes))
        return 0;
    // The parser's own count is not needed: the list started empty, so its size is the number
    // added.
    parse(bytes, list);
    return countOf(list);
}

// Counts the records whose code starts with `szCode`, handing each to `found`
// when it is given.
template <class Record>
int32_t searchByCodePrefix(const char* szCode, const std::vector<Record>* list,
                           std::vector<const Record*>* found) {
    // An empty prefix finds nothing, although it would match each record if it reached the
    // comparison.
    if (!szCode || !*szCode || !list || list->empty())
        return 0;
    int32_t n = 0;
    for (const Record& rec : *list) {
        if (!codeHasPrefix(rec.m_ciStockCode, szCode))
            continue;
        ++n;
        // These pointers go stale as soon as the searched list is changed in a way that moves or
        // removes its elements.
        if (found)
            found->push_back(&rec);
    }
    return n;
}

} // namespace

std::string QPVUserDefineBlock::GetBlockFileName(const char* szBlockName) {
    // The name is checked before it is joined to the folder, which keeps names with separators or
    // ".." from leading out of it.
    if (!szBlockName || !core::isPlainFileName(szBlockName))
        return {};
    std::string folder =
        QPVCMacFilePath::GetFilePath(QPV_FILE_USERSTOCK, QPV_PATH_DATA | QPV_PATH_FOLDER_ONLY);
    if (folder.empty())
        return {};
    // Nothing is put between folder and name, so the folder path has to bring its own trailing
    // separator.
    return folder + szBlockName + ".blk";
}

// The result is a byte count, not a record count: two records give 96. A null list still replaces
// the file, with an empty one.
int32_t QPVUserDefineBlock::SaveStockUserInfo(const char* szBlockName,
                                              const std::vector<StockUserInfo>* ayStockList) {
    std::string bytes;
    if (ayStockList) {
        bytes.resize(ayStockList->size() * kRecordSize);
        // data() of an empty vector may be null, which memcpy must not be given even for 0 bytes.
        if (!ayStockList->empty())
            std::memcpy(bytes.data(), ayStockList->data(), bytes.size());
    }
    if (!writeBlockFile(szBlockName, bytes))
        return 0;
    return static_cast<int32_t>(bytes.size());
}

int32_t QPVUserDefineBlock::GetStockUserInfo(const char* szBlockName,
                                             std::vector<StockUserInfo>* ayStockList) {
    return loadBlock(szBlockName, ayStockList, ParseStockUserInfo);
}

int32_t QPVUserDefineBlock::ParseStockUserInfo(std::string_view bytes,
                                               std::vector<StockUserInfo>* ayStockList) {
    // A length that is not a whole number of records means a damaged file.
    if (!ayStockList || bytes.size() % kRecordSize != 0)
        return 0;
    int32_t added = 0;
    for (std::size_t off = 0; off < bytes.size(); off += kRecordSize) {
        StockUserInfo rec;
        // Copied out rather than read in place, because the byte buffer need not be aligned for
        // the record.
        std::memcpy(&rec, bytes.data() + off, kRecordSize);
        // The high byte must be at least 16: type 0x1000 gives 16 and is kept, type 0x0FFF gives
        // 15 and is dropped.
        if ((rec.m_ciStockCode.m_cCodeType >> 8) > 15) {
            ayStockList->push_back(rec);
            ++added;
        }
    }
    return added;
}

// Works from the file size alone and reads no record. It therefore also counts records that
// GetStockUserInfo drops for their code type, and may be larger than the list that one loads.
int32_t QPVUserDefineBlock::GetStockUserCount(const char* szBlockName) {
    std::string path = GetBlockFileName(szBlockName);
    if (path.empty())
        return 0;
    std::int64_t size = core::isRegularFile(path) ? core::fileSize(path) : -1;
    if (size <= 0 || size % static_cast<std::int64_t>(kRecordSize) != 0)
        return 0;
    return static_cast<int32_t>(
        std::min<std::int64_t>(size / static_cast<std::int64_t>(kRecordSize), INT32_MAX));
}

// The index refers to the list as GetStockUserInfo loads it. Dropped records are not counted, so
// it is not necessarily the record's position in the file.
int32_t QPVUserDefineBlock::FindCodeInfoInFile(const CodeInfo* pCode, const char* szFileName) {
    std::vector<StockUserInfo> list;
    if (GetStockUserInfo(szFileName, &list) <= 0)
        return -1;
    return FindCodeInfoInStock(pCode, &list);
}

int32_t QPVUserDefineBlock::FindCodeInfoInStock(const CodeInfo* pCode,
                                                const std::vector<StockUserInfo>* ayStockList) {
    if (!pCode || !ayStockList)
        return -1;
    // Runs from the back, so of several equal codes the highest index is found. The
    // test-then-decrement form ends at 0 without the unsigned index wrapping inside the loop.
    for (std::size_t i = ayStockList->size(); i-- > 0;) {
        CodeInfo code = (*ayStockList)[i].m_ciStockCode;
        if (QPVComCodeInfo(&code, pCode) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Answers 1 even for a null list. The elements go, but clear keeps the vector's capacity.
int QPVUserDefineBlock::FreeStockUserInfo(std::vector<StockUserInfo>* ayStockList) {
    if (ayStockList)
        ayStockList->clear();
    return 1;
}

int QPVUserDefineBlock::FreeStockUserInfo(std::vector<StockInitInfo>* ayStockList) {
    if (ayStockList)
        ayStockList->clear();
    return 1;
}

// Keeps each line as it stands, blank and short ones included, so an entry's index is its line
// index; the record readers skip such lines.
int32_t QPVUserDefineBlock::GetBlockStockInfoString(const char* szBlockName,
                                                    std::vector<QPVCHqDataBuffer>* ayStockList) {
    if (!ayStockList)
        return 0;
    ayStockList->clear();
    std::string text;
    if (!readBlockFile(szBlockName, text))
        return 0;
    for (std::string_view line : splitLines(textPart(text))) {
        QPVCHqDataBuffer b;
        // A blank line is still added below, as a buffer into which nothing was copied.
        if (!line.empty())
            b.CopyData(line.data(), static_cast<int32_t>(line.size()));
        ayStockList->push_back(std::move(b));
    }
    return countOf(ayStockList);
}

// Counts lines, not usable records, so it can exceed what GetBlockStockUserInfo loads from the
// same file.
int32_t QPVUserDefineBlock::GetBlockStockCount(const char* szBlockName) {
    std::string text;
    if (!readBlockFile(szBlockName, text))
        return 0;
    return static_cast<int32_t>(splitLines(textPart(text)).size());
}

int32_t QPVUserDefineBlock::GetBlockStockUserInfo(const char* szBlockName,
                                                  std::vector<StockUserInfo>* ayStockList) {
    return loadBlock(szBlockName, ayStockList, ParseBlockStockUserInfo);
}

int32_t QPVUserDefineBlock::GetBlockStockInfoSimple(const char* szBlockName,
                                                    std::vector<StockInitInfo>* ayStockList) {
    return loadBlock(szBlockName, ayStockList, ParseBlockStockInfoSimple);
}

int32_t QPVUserDefineBlock::ParseBlockStockUserInfo(std::string_view text,
                                                    std::vector<StockUserInfo>* ayStockList) {
    return parseTextBlock(text, ayStockList);
}

int32_t QPVUserDefineBlock::ParseBlockStockInfoSimple(std::string_view text,
                                                      std::vector<StockInitInfo>* ayStockList) {
    return parseTextBlock(text, ayStockList);
}

int32_t QPVUserDefineBlock::SaveBlockStockInfoSimple(const char* szBlockName,
                                                     const std::vector<StockInitInfo>* ayStockList) {
    // Checked up front so that no text is built for a name that cannot be written.
    if (GetBlockFileName(szBlockName).empty())
        return 0;
    std::string text;
    if (ayStockList) {
        std::string line;
        for (const StockInitInfo& rec : *ayStockList) {
            if (rec.m_lPrevClose == 0)
                continue;
            // Only code and name need this test, since the type and close are written as decimal
            // numbers.
            if (breaksLine(fieldText(rec.m_ciStockCode.m_cCode, sizeof rec.m_ciStockCode.m_cCode)) ||
                breaksLine(fieldText(rec.m_cStockName, sizeof rec.m_cStockName)))
                continue;
            StockInfoSimpleToString(rec, line);
            text += line;
            text += "\r\n";
        }
    }
    // If each record was skipped the text is empty, yet the old file is still replaced; the result
    // is then 0, the same as for a failed write.
    if (!writeBlockFile(szBlockName, text))
        return 0;
    return static_cast<int32_t>(text.size());
}

int32_t QPVUserDefineBlock::SaveBlockStockInfo(const char* szBlockName,
                                               const std::vector<StockUserInfo>* ayStockList) {
    std::vector<StockInitInfo> simple;
    if (ayStockList) {
        for (const StockUserInfo& rec : *ayStockList) {
            // The shared writer skips these records as well; leaving them out here only saves the
            // conversion.
            if (rec.m_lPrevClose == 0)
                continue;
            StockInitInfo s;
            StockInfoToSimple(rec, s);
            simple.push_back(s);
        }
    }
    return SaveBlockStockInfoSimple(szBlockName, &simple);
}

int32_t QPVUserDefineBlock::GetKeyboardCount(int32_t bReload, std::vector<StockInitInfo>* ayStockList) {
    if (!ayStockList)
        return -1;
    // A filled list is answered from memory. This is what keeps the shortcuts of
    // WriteDefaultKeyboard alive: their file holds no lines, so a call with bReload set would
    // empty the list.
    if (bReload == 0 && !ayStockList->empty())
        return countOf(ayStockList);
    // The result serves as a block name, so it must pass GetBlockFileName's plain-name test; that
    // function adds the folder and ".blk".
    std::string name = QPVCMacFilePath::GetFilePath(QPV_FILE_KEYBOARD, 0);
    return GetBlockStockInfoSimple(name.c_str(), ayStockList);
}

// Replaces the list by the built-in shortcuts and answers their number, 15, whether or not the
// file could be written.
int32_t QPVUserDefineBlock::WriteDefaultKeyboard(std::vector<StockInitInfo>* ayStockList) {
    if (!ayStockList)
        return -1;
    struct Shortcut {
        const char* code;
        uint16_t type;
        const char* name;
    };
    static constexpr Shortcut kShortcuts[] = {
        {"60", 0x1301, "A股涨幅"},  {"61", 0x1101, "上证A股"},  {"62", 0x1102, "上证B股"},
        {"63", 0x1201, "深证A股"},  {"64", 0x1202, "深证B股"},  {"65", 0x1103, "上证债券"},
        {"66", 0x1203, "深证债券"}, {"67", 0x1104, "上证基金"}, {"68", 0x1204, "深证基金"},
        {"69", 0x1306, "中小盘股"}, {"31", 0x120B, "创业板"},   {"03", 0x1100, "上证指数"},
        {"04", 0x1200, "深圳成指"}, {"10", 0x1000, "F10资讯"},  {"06", 0x1000, "自选股"},
    };
    ayStockList->clear();
    for (const Shortcut& s : kShortcuts) {
        StockInitInfo rec;
        std::memset(&rec, 0, sizeof rec);
        copyField(rec.m_ciStockCode.m_cCode, sizeof rec.m_ciStockCode.m_cCode, s.code);
        rec.m_ciStockCode.m_cCodeType = s.type;
        setGbkName(rec.m_cStockName, sizeof rec.m_cStockName, s.name);
        ayStockList->push_back(rec);
    }
    // Every shortcut has a previous close of 0, so the file holds no lines;
    // the list itself lives on in memory.
    std::string name = QPVCMacFilePath::GetFilePath(QPV_FILE_KEYBOARD, 0);
    SaveBlockStockInfoSimple(name.c_str(), ayStockList);
    return countOf(ayStockList);
}

// Fills the list in memory only; saving it is left to the caller.
int32_t QPVUserDefineBlock::GetDefaultUserStock(std::vector<StockUserInfo>* ayStockList) {
    if (!ayStockList)
        return 0;
    struct Default {
        uint16_t type;
        const char* code;
        const char* name;
        const char* pinyin;
    };
    static constexpr Default kDefaults[] = {
        {0x1100, "1A0001", "上证指数", "SZZS"},
        {0x1200, "2A01", "深证成指", "SZCZ"},
    };
    ayStockList->clear();
    for (const Default& d : kDefaults) {
        StockUserInfo rec;
        std::memset(&rec, 0, sizeof rec);
        rec.m_ciStockCode.m_cCodeType = d.type;
        // "1A0001" takes up all six bytes of the code field and leaves no terminator, while "2A01"
        // is followed by two zero bytes.
        copyField(rec.m_ciStockCode.m_cCode, sizeof rec.m_ciStockCode.m_cCode, d.code);
        setGbkName(rec.m_cStockName, sizeof rec.m_cStockName, d.name);
        copyField(rec.m_cStockPYJC, sizeof rec.m_cStockPYJC, d.pinyin);
        // A previous close makes every reader and writer treat it as a stock.
        rec.m_lPrevClose = 1;
        ayStockList->push_back(rec);
    }
    return countOf(ayStockList);
}

// Matches are appended behind whatever ayReturn already holds, so results of several searches can
// be gathered; SearchStock empties it first.
int32_t QPVUserDefineBlock::SearchInitStock(const char* szCode, const std::vector<StockInitInfo>* ayStockList,
                                            std::vector<const StockInitInfo*>* ayReturn) {
    return searchByCodePrefix(szCode, ayStockList, ayReturn);
}

int32_t QPVUserDefineBlock::SearchStock(const char* szCode, const std::vector<StockUserInfo>* ayStockList,
                                        std::vector<const StockUserInfo*>* ayReturn) {
    // Emptied even when the search then finds nothing or is given an empty prefix, so no old
    // matches remain.
    if (ayReturn)
        ayReturn->clear();
    return searchByCodePrefix(szCode, ayStockList, ayReturn);
}

int QPVUserDefineBlock::AddRecentBrowse(const StockUserInfo* pStock, std::vector<StockUserInfo>* ayRecent) {
    if (!pStock || !ayRecent || pStock->m_ciStockCode.m_cCodeType == 0 || pStock->m_lPrevClose == 0)
        return 0;
    std::string name = QPVCMacFilePath::GetFilePath(QPV_FILE_RECENT, 0);
    // Loading has to come before the lookup and the save, or the entries in the file would be
    // overwritten by a list of one.
    if (ayRecent->empty())
        GetStockUserInfo(name.c_str(), ayRecent);
    int32_t index = FindCodeInfoInStock(&pStock->m_ciStockCode, ayRecent);
    if (index == 0)
        return 0;
    // pStock may point into ayRecent itself, and the erase and insert below would then change what
    // it points to, so the record is copied first.
    StockUserInfo copy = *pStock;
    if (index > 0)
        ayRecent->erase(ayRecent->begin() + index);
    ayRecent->insert(ayRecent->begin(), copy);
    // A hand-made file may hold more than the list keeps; cut it back as well.
    if (ayRecent->size() > kMaxRecent)
        ayRecent->resize(kMaxRecent);
    // The list holds at least the new stock here, so a result of 0 can only mean a failed write.
    // The list in memory stays changed even then.
    return SaveStockUserInfo(name.c_str(), ayRecent) > 0 ? 1 : 0;
}

void StockInfoSimpleToString(const StockInitInfo& info, std::string& strLine) {
    strLine.assign(fieldText(info.m_ciStockCode.m_cCode, sizeof info.m_ciStockCode.m_cCode));
    strLine += ',';
    // The type is written in decimal, as fieldNumber reads it: 0x1101 becomes "4353".
    strLine += std::to_string(info.m_ciStockCode.m_cCodeType);
    strLine += ',';
    // Names are GBK; they are written as the bytes they are, which the reader
    // takes back unchanged.
    strLine += fieldText(info.m_cStockName, sizeof info.m_cStockName);
    strLine += ',';
    strLine += std::to_string(info.m_lPrevClose);
    // The closing "," adds no field on reading, because splitFields drops the empty piece behind
    // it.
    strLine += ',';
}

void StockInfoToSimple(const StockUserInfo& src, StockInitInfo& dst) {
    std::memset(&dst, 0, sizeof dst);
    // The length is that of the target field, so the source name field must be at least as long.
    std::memcpy(dst.m_cStockName, src.m_cStockName, sizeof dst.m_cStockName);
    dst.m_ciStockCode = src.m_ciStockCode;
    dst.m_lPrevClose = src.m_lPrevClose;
}
