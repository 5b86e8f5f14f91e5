/*
 * Builds the binary messages and files of the quote reference data in memory and gives tests a
 * fixture that feeds them to QPVCDealInitStock. The builders nest: stock and board records go into
 * a market block, and blocks go into a 0x0101 answer for Take or into a length-prefixed file
 * image. The fixture resets the process-wide settings, comm and stock globals before and after a
 * test, so that one test does not see what another left. During setup the bundle directory is set
 * before the config and the stock objects are created.
 */
#pragma once
// Shared pieces of the quote reference-data tests: a fixture with a fresh
// data directory, an empty bundle, fresh globals and recorded notices, and a
// builder of market blocks and answers.
#include "base/QPVCMacFilePath.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "platform/core/Codec.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/testing/HeadlessApp.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVExternFile.h"
#include "quote/QPVStockTypeEx.h"

#include <cstring>
#include <string>
#include <vector>

namespace qreftest {

inline std::string Le16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
inline std::string Le32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Cuts or zero-pads to exactly n bytes. The cut counts bytes, so it can split a two-byte GBK
// character, and text that fills the field has no terminating zero.
inline std::string Fixed(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, '\0');
    return out;
}
inline std::string Gbk(const std::string& utf8) {
    std::string out;
    core::utf8ToGb18030(utf8, out);
    return out;
}
// memcpy allows an unaligned offset; the caller must make sure that at + 2 lies within s.
inline uint16_t U16(const std::string& s, std::size_t at) {
    uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}
inline int16_t I16(const std::string& s, std::size_t at) { return static_cast<int16_t>(U16(s, at)); }
inline uint32_t U32(const std::string& s, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
inline std::string Str(const std::vector<char>& v) { return std::string(v.data(), v.size()); }

struct TestStock {
    uint16_t type;
    std::string code, name, pinyin; // name UTF-8
    int32_t prevClose = 1000;
};

// 32 bytes: name 12, pinyin 4, type 2, code 6, previous close 4 and a fixed 5000 in the last 4.
inline std::string StockRecord(const TestStock& s) {
    return Fixed(Gbk(s.name), 12) + Fixed(s.pinyin, 4) + Le16(s.type) + Fixed(s.code, 6) +
           Le32(static_cast<uint32_t>(s.prevClose)) + Le32(5000);
}

struct TestBoard {
    uint16_t type;
    std::string name; // UTF-8
    int16_t total = 1;
    // Open and close in minutes after midnight: 570 to 690 is 09:30 to 11:30 and 780 to 900 is
    // 13:00 to 15:00, together the 240 of totalTime.
    std::vector<std::pair<int16_t, int16_t>> sessions = {{570, 690}, {780, 900}};
    int16_t totalTime = 240;
};

// 80 bytes: 20 for the name, six 16-bit fields and 48 for the sessions. A session takes 4 bytes,
// so twelve fit and further ones are cut off.
inline std::string TypeRecord(const TestBoard& b) {
    std::string r = Fixed(Gbk(b.name), 20) + Le16(b.type) + Le16(static_cast<uint16_t>(b.total)) + Le16(0) + Le16(0) +
                    Le16(static_cast<uint16_t>(b.totalTime)) + Le16(0);
    std::string times;
    for (auto [o, c] : b.sessions)
        times += Le16(static_cast<uint16_t>(o)) + Le16(static_cast<uint16_t>(c));
    return r + Fixed(times, 48);
}

// One OneMarketData block.
inline std::string Block(uint16_t market, const std::vector<TestBoard>& boards, const std::vector<TestStock>& stocks,
                         int32_t date = 20240103, uint32_t crc = 0xC0FFEE, const std::string& group = "Market") {
    // The block head is 32 bytes, followed by 80 per board, 4 for the stock count and 32 per
    // stock. ShBlock, with one board and three stocks, comes to 32 + 80 + 4 + 96 = 212.
    std::string b = Fixed(group, 20) + Le16(market) + Le16(static_cast<uint16_t>(boards.size())) +
                    Le32(static_cast<uint32_t>(date)) + Le32(crc);
    for (const auto& t : boards)
        b += TypeRecord(t);
    b += Le16(static_cast<uint16_t>(stocks.size())) + Le16(0);
    for (const auto& s : stocks)
        b += StockRecord(s);
    return b;
}

// An answer: 16-byte head of the type (key at 4), then the body.
inline std::string Answer(uint16_t type, const std::string& body, uint32_t key = 0) {
    return Le16(type) + std::string(2, '\0') + Le32(key) + std::string(8, '\0') + body;
}
// A 0x0101 answer of blocks (count at 16, blocks from 20).
inline std::string InitAnswer(const std::vector<std::string>& blocks, int16_t count = -1) {
    // A negative count means the real number of blocks; a test passes its own to announce more or
    // fewer than follow.
    std::string body = Le16(static_cast<uint16_t>(count < 0 ? static_cast<int16_t>(blocks.size()) : count)) + Le16(0);
    for (const auto& b : blocks)
        body += b;
    return Answer(0x0101, body);
}

// A small Shanghai / Shenzhen pair with a few stocks each.
inline std::string ShBlock(uint32_t crc = 0x5151) {
    return Block(0x1101, {{0x1101, "上证A股", 3}},
                 {{0x1101, "600000", "浦发银行", "PFYH"}, {0x1101, "600004", "白云机场", "BYJC"},
                  {0x1101, "600036", "招商银行", "ZSYH"}},
                 20240103, crc, "Shanghai");
}
inline std::string SzBlock(uint32_t crc = 0x5252) {
    return Block(0x1201, {{0x1201, "深证A股", 2}},
                 {{0x1201, "000001", "平安银行", "PAYH"}, {0x1201, "000002", "万科Ａ", "WKA"}}, 20240103, crc,
                 "Shenzhen");
}

class QuoteRefTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        QPVCDealInitStock::ResetGlobals();
        // No bundle copy unless a test puts one there.
        m_bundle = documentsDir() + "/bundle";
        core::makeDirectories(m_bundle);
        core::Paths::setBundleDir(m_bundle);
        QPVResetSettingsState();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        // The lambda captures this and writes to notices, so the notifier must not be called after
        // the fixture is gone.
        QPVCDealInitStock::SetNotifier([this](const char* sz) { notices.emplace_back(sz); });
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
        g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    }
    void tearDownPlatform() override {
        QPVCDealInitStock::ResetGlobals();
        QPVCCommDataManager::ResetAllComm();
        core::Paths::setBundleDir("");
        QPVResetSettingsState();
    }

    QPVCDealInitStock& D() { return *g_pDealInitStock; }
    // Feeds a 0x0101 answer straight to the block walker.
    int Take(const std::string& answer) {
        return D().DealAllInitData(answer.data(), static_cast<int32_t>(answer.size()));
    }
    static std::string DataFile(const std::string& name) { return QPVCMacFilePath::GetAppDataPath() + name; }
    static std::string Read(const std::string& path) {
        std::string s;
        core::readFile(path, s);
        return s;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(core::writeFileAtomic(path, bytes)) << path;
    }
    // An INITInfo.dat image of the blocks.
    static std::string InitFile(const std::vector<std::string>& blocks) {
        // Each block follows its own 32-bit length and no total stands in front, so a reader finds
        // the end by the file's size.
        std::string f;
        for (const auto& b : blocks)
            f += Le32(static_cast<uint32_t>(b.size())) + b;
        return f;
    }

    std::string m_bundle;
    std::vector<std::string> notices;
};

} // namespace qreftest
