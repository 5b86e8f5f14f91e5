#pragma once
// Extern files of the quote server (type 0x0708): kept in the data
// directory's "Block/" folder as [i32 L][L data bytes][the answer's first 285
// bytes], so the CRC of the stored copy sits at offset 20 of the trailing part.
#include <cstdint>
#include <string>
#include <vector>

class QPVCHqDataBuffer;

constexpr int32_t QPV_EXTERN_REQUEST_SIZE = 292;
constexpr int32_t QPV_EXTERN_ANSWER_HEAD = 284; // data from here
constexpr int32_t QPV_EXTERN_TRAILER = 285;     // the answer bytes kept behind the data
constexpr int32_t QPV_EXTERN_NAME_SIZE = 256;

// The 292-byte request for a file name (UTF-8), with the stored copy's CRC
// and the requester's key; empty for a null or empty name or one that has no
// GBK form. A GBK name longer than 256 bytes is cut at a character boundary.
std::vector<char> VraDllFile(const char* szFileName, int nPacketIndex, int32_t* pnLen, int16_t nKind, int32_t nKey);
// The CRC of the stored copy; 0 when there is none (or it has another shape).
uint32_t GetExternDllCRC(const char* szFileName);
// The file name of a 0x0708 answer as UTF-8: false when the answer is too
// short or the name is empty, not GBK or not a plain file name.
bool QPVExternFileName(const char* pAnswer, int32_t nLen, std::string& strName);
// Stores a 0x0708 answer of nLen bytes under its own name, only when that is
// a plain file name in GBK and the announced length fits the answer; 1 when stored.
int WriteExternDllData(const char* pAnswer, int32_t nLen);
// The data of a stored extern file (a bare name is looked up in "Block/",
// anything else is a path): its length (above 0) with the data in the
// buffer; -1 when there is no stored file of that shape.
int32_t ReadExternDllData(QPVCHqDataBuffer* pOut, const char* szNameOrPath);
// "block.def" (or the given name) from "Block/": the stored extern data, else
// the file read as plain text. 1 when the buffer then holds text.
int ReadBlockFileData(QPVCHqDataBuffer* pOut, const char* szFileName);
