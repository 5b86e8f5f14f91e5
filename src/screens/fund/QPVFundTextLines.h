#pragma once
// Line reading shared by the fund screens' data files: bundle and server
// files alike are split at CR LF, trimmed and stripped of empty lines.
#include <string_view>
#include <vector>

// Splits at every LF (CR LF and Unix line ends alike). A leading UTF-8
// byte-order mark is dropped. Every line is trimmed of spaces, tabs and stray CRs; empty
// lines are left out. The views point into `data`.
std::vector<std::string_view> QPVFundSplitLines(std::string_view data);

// The number of UTF-8 characters (a stray byte counts as one).
std::size_t QPVUtf8Length(std::string_view text);
// Byte offset of the character `nChar` (text size when past the end).
std::size_t QPVUtf8Offset(std::string_view text, std::size_t nChar);
// The longest prefix of at most `nBytes` bytes that ends on a character boundary.
std::string_view QPVUtf8Cut(std::string_view text, std::size_t nBytes);
// The same for GB18030 bytes (one, two or four bytes a character).
std::string_view QPVGbkCut(std::string_view text, std::size_t nBytes);
