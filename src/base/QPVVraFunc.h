#pragma once
// Text, code and stock-name helpers shared by the whole system. No state;
// main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "protocol/QPVhqstruct.h"

// Code comparison: 0 when both are NULL; 1 when exactly one is NULL or the
// market types differ; else, at the first of the six characters where either
// is zero or the two differ, left minus right (signed characters); 0 when all match.
int QPVComCodeInfo(const CodeInfo* pLeft, const CodeInfo* pRight);
// The code characters (at most 6).
QPVCHqDataBuffer GetCodeInfoCode(const CodeInfo& code);

// Stock-name fields (16 bytes, GB18030, not terminated when full). The setters
// store the UTF-8 text converted to GB18030, cut to 16 bytes; false (field
// untouched) when the conversion yields nothing.
bool SetStockInitNameEx(const char* szUtf8, int32_t nLen, char* pField16);
bool SetStockInitName(const char* szUtf8, StockInitInfo* pInfo);
bool SetStockInfoNameEx(const char* szUtf8, int32_t nLen, char* pField16);
bool SetStockInfoName(const char* szUtf8, StockUserInfo* pInfo);
// The name as UTF-8; a name cut inside a two-byte character is read one byte shorter.
QPVCHqDataBuffer GetStockInfoName(const StockUserInfo& info);

// GB18030 <-> UTF-8. Conversions are all or nothing: invalid or cut input
// converts to nothing and the caller's fallback applies.
//
// The text of exactly nLen GB18030 bytes, cut at the first NUL (zero-padded
// fields); " " for NULL, nLen < 1 or a first byte of 0; "" when the bytes do
// not convert.
std::string ChangeGBKToUTF8Ex(const char* pGbk, int32_t nLen);
// Appends the UTF-8 form of nLen bytes to the buffer (nothing when they do not
// convert); true when the buffer is not empty afterwards. False for NULL
// bytes, nLen < 1, a first byte of 0 or a NULL buffer.
bool ChangeGBKToUTF8(const char* pGbk, int32_t nLen, QPVCHqDataBuffer* pBuffer);
// Appends the GB18030 form of the whole zero-terminated string (nLen only has
// to be positive); true when the buffer is not empty afterwards.
bool ChangeUTF8ToGBK(const char* szUtf8, int32_t nLen, QPVCHqDataBuffer* pBuffer);
bool ChangeUTF8ToGBKEx(std::string_view text, QPVCHqDataBuffer* pBuffer);
// A C string as text: UTF-8 when valid, else one character per byte (Latin-1).
std::string AllocMultChar(const char* sz);
// The same for bytes of a known length (zero bytes included).
std::string AllocMultChar(std::string_view bytes);

// In place; only ' ' counts as blank. NULL is left alone (AllTrim answers a
// static empty string for NULL).
char* QPVVraLTrim(char* sz);
char* QPVVraRTrim(char* sz);
char* QPVVraAllTrim(char* sz);
// ASCII case mapping only, whatever the locale: other bytes (GBK, UTF-8) stay.
char* QPVVraMakeUpper(char* sz);
char* QPVVraMakeLower2(char* sz);
char QPVAsciiUpper(char c);
char QPVAsciiLower(char c);
// strncasecmp over ASCII letters only.
int QPVAsciiStrnCaseCmp(const char* a, const char* b, std::size_t n);

// Splits a text at every occurrence of the separator into new buffers appended
// to the list (cleared first with bClear): empty fields are kept, an empty
// last field is dropped. A NULL or empty separator gives the whole text as one
// entry. Answers the list's count (0 for a NULL list).
int QPVAnalyzeStr(const char* sz, const char* szSep, std::vector<QPVCHqDataBuffer>* pList, bool bClear);
int QPVAnalyzeStr2(const QPVCHqDataBuffer* pBuffer, const char* szSep, std::vector<QPVCHqDataBuffer>* pList,
                   bool bClear);
