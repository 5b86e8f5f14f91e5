#pragma once
// The records of the start-up quote data and of the server files: packed
// little-endian, the same bytes on the wire and in the stored files.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "quote/QPVStockTypeEx.h"
#include "protocol/QPVhqstruct.h"

#pragma pack(push, 1)

// Head of one market block (OneMarketData): StockType[t], then the i16 stock
// count s, an i16 not read, and StockInitInfo[s].
struct CommBourseInfo {
    StockTypeName m_stGroupName; // GBK
    int16_t m_nMarketType;
    int16_t m_cCount; // number of StockType records
    int32_t m_lDate;  // yyyymmdd; 0: no data
    uint32_t m_dwCRC; // the server's CRC, echoed back
};

// A market and the CRC of the stored block, as a request carries it.
struct ServerCompare {
    uint16_t m_cBourse;
    int16_t m_nAlignment;
    uint32_t m_dwCRC;
};

// Head of a server file on the wire and on disk.
struct ServerFileHeader {
    uint32_t m_dwCRC;
    uint32_t m_dwZero;    // 0 in a stored file
    uint32_t m_dwLength;  // stored file: data length behind the head
    uint32_t m_dwNoForce; // request: 1 not forced, 0 forced
    char m_cReserved[192];
    char m_szFileName[192]; // NUL-padded; not terminated when full
};

#pragma pack(pop)

static_assert(sizeof(CommBourseInfo) == 32);
static_assert(offsetof(CommBourseInfo, m_nMarketType) == 20);
static_assert(offsetof(CommBourseInfo, m_lDate) == 24);
static_assert(sizeof(ServerCompare) == 8);
static_assert(sizeof(ServerFileHeader) == 400);
static_assert(offsetof(ServerFileHeader, m_szFileName) == 208);

// Sizes of the market block layout.
constexpr int32_t QPV_BOURSE_HEAD_SIZE = 32;
constexpr int32_t QPV_MARKET_BLOCK_MIN = 36; // head + stock count + reserved

// The length of the market block at p when it is well formed and lies
// whole inside the nAvail bytes: 36 + 80t + 32s with t and s not negative.
// -1 otherwise.
int32_t QPVMarketBlockSize(const char* p, std::size_t nAvail);

// The block's market code (0 when shorter than a head).
uint16_t QPVMarketBlockCode(const char* p, std::size_t nLen);

// Largest stored file read back whole (the quote packet cap).
constexpr int32_t QPV_MAX_STORED_FILE = 64 * 1024 * 1024;
// Reads a stored file whole; false when missing, not a regular file,
// unreadable or larger than QPV_MAX_STORED_FILE.
bool QPVReadStoredFile(const std::string& path, std::string& out);

// Little-endian fields of bytes already known to be there.
inline int16_t QPVGetI16(const char* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint16_t QPVGetU16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline int32_t QPVGetI32(const char* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint32_t QPVGetU32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
template <class T> inline void QPVPut(char* p, T v) { std::memcpy(p, &v, sizeof(T)); }
