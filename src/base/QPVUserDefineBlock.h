#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "protocol/QPVhqstruct.h"

// Lists of stocks kept in "Block/<name>.blk" of the data directory: own-stock
// and recent lists as binary files of whole 48-byte StockUserInfo records,
// other block lists as text lines "code,type,name,close,". Class methods only.
//
// Block names may come from server files, so a name that is not a plain file
// name (empty, "." or "..", holding "/", "\" or NUL) names no file: it reads
// as empty and is never written.
class QPVUserDefineBlock {
public:
    QPVUserDefineBlock() = delete;

    // Most entries the recent list keeps.
    static constexpr std::size_t kMaxRecent = 19;

    // "<data>/Block/<name>.blk", or "" for a name that names no file.
    static std::string GetBlockFileName(const char* szBlockName);

    // Binary block files.
    // Replaces the file by the records; 48 x count, or 0 for an empty or null
    // list (an empty file is written), a failed write or an empty name.
    static int32_t SaveStockUserInfo(const char* szBlockName, const std::vector<StockUserInfo>* ayStockList);
    // Refills the list with the file's records of code type 0x1000 or more; a
    // file whose length is not a multiple of 48 holds none. The count.
    static int32_t GetStockUserInfo(const char* szBlockName, std::vector<StockUserInfo>* ayStockList);
    static int32_t GetStockUserCount(const char* szBlockName);
    // Index of the last record with that code in the file, -1 when none.
    static int32_t FindCodeInfoInFile(const CodeInfo* pCode, const char* szFileName);
    static int32_t FindCodeInfoInStock(const CodeInfo* pCode, const std::vector<StockUserInfo>* ayStockList);
    static int FreeStockUserInfo(std::vector<StockUserInfo>* ayStockList);
    static int FreeStockUserInfo(std::vector<StockInitInfo>* ayStockList);

    // Text block files.
    // One entry per line; the number of lines.
    static int32_t GetBlockStockInfoString(const char* szBlockName,
                                           std::vector<QPVCHqDataBuffer>* ayStockList);
    static int32_t GetBlockStockCount(const char* szBlockName);
    // Lines of four fields or more as records; shorter lines are skipped.
    static int32_t GetBlockStockUserInfo(const char* szBlockName, std::vector<StockUserInfo>* ayStockList);
    static int32_t GetBlockStockInfoSimple(const char* szBlockName, std::vector<StockInitInfo>* ayStockList);
    // Writes one line per record with a previous close (names as the GBK
    // bytes they are); a record whose code or name holds ",", CR or LF would
    // break the line apart and is left out. The text length written, 0 when
    // nothing was written.
    static int32_t SaveBlockStockInfoSimple(const char* szBlockName,
                                            const std::vector<StockInitInfo>* ayStockList);
    static int32_t SaveBlockStockInfo(const char* szBlockName, const std::vector<StockUserInfo>* ayStockList);

    // Keyboard shortcuts and default lists.
    static int32_t GetKeyboardCount(int32_t bReload, std::vector<StockInitInfo>* ayStockList);
    static int32_t WriteDefaultKeyboard(std::vector<StockInitInfo>* ayStockList);
    static int32_t GetDefaultUserStock(std::vector<StockUserInfo>* ayStockList);

    // Records whose code begins with the prefix; matches are added to the
    // return list (pointers into the searched list). The number of matches.
    static int32_t SearchInitStock(const char* szCode, const std::vector<StockInitInfo>* ayStockList,
                                   std::vector<const StockInitInfo*>* ayReturn);
    static int32_t SearchStock(const char* szCode, const std::vector<StockUserInfo>* ayStockList,
                               std::vector<const StockUserInfo*>* ayReturn);

    // The recently viewed list: the stock moves to (or is inserted at) the
    // front, the list keeps at most kMaxRecent entries, and it is saved to the
    // recent block file. The list is loaded from that file first when empty.
    // Nothing happens for a NULL stock, code type 0 or a previous close of 0,
    // nor when the stock already stands first. 1 when the list was saved.
    static int AddRecentBrowse(const StockUserInfo* pStock, std::vector<StockUserInfo>* ayRecent);

    // The readers' parsing, without file access: the bytes of a binary block
    // file, or the text of a text block file (which ends at its first zero
    // byte). Each appends to the list and answers the number of records added.
    static int32_t ParseStockUserInfo(std::string_view bytes, std::vector<StockUserInfo>* ayStockList);
    static int32_t ParseBlockStockUserInfo(std::string_view text, std::vector<StockUserInfo>* ayStockList);
    static int32_t ParseBlockStockInfoSimple(std::string_view text, std::vector<StockInitInfo>* ayStockList);
};

// The line text of a record: code, type, name and previous close, each
// followed by ",".
void StockInfoSimpleToString(const StockInitInfo& info, std::string& strLine);
// Name, code and previous close of the long record into the short one.
void StockInfoToSimple(const StockUserInfo& src, StockInitInfo& dst);
