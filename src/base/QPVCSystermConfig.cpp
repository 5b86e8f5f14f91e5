/*
 * Reads the settings of one section through QPVCProfileManager into plain fields, and publishes
 * the two ports and the server address to process-wide globals. InitPath is the way in: it checks
 * a flag shared by all instances, hands the path to the profile and runs Load, which converts and
 * limits each value as it copies it. The order inside Load matters in places: the version must be
 * set before the about text that quotes it, and the server text before the current addresses
 * copied from it.
 */
#include "base/QPVCSystermConfig.h"

#include <string_view>

#include "base/QPVCommGlobals.h"
#include "platform/core/DateTime.h"

std::unique_ptr<QPVCSystermConfig> g_pSystermConfig;

namespace {

// Shared by all instances, so a second object whose InitPath comes later keeps its initial field
// values.
bool s_bLoaded = false;

// Build settings, used when the bundle file lacks a key.
constexpr const char* kDefaultTitle = "鹿墨证券";
constexpr const char* kDefaultVersion = "1.5";
constexpr const char* kDefaultPhoneList = "400-000-0000&";
constexpr const char* kDefaultClientFrom = "QPVMobile";
// Each line is introduced by the four characters backslash, r, backslash, n.
constexpr const char* kDefaultAbout = "\\r\\n欢迎使用鹿墨证券移动行情交易系统。"
                                      "\\r\\n当前版本[-systermver-]。"
                                      "\\r\\n内部版本[-innerver-]。";

// Emptying first means an empty text clears the field, and CopyData is not called with a zero
// length.
void setText(QPVCHqDataBuffer& field, std::string_view text) {
    field.Empty();
    if (!text.empty())
        field.CopyData(text.data(), static_cast<int32_t>(text.size()));
}

std::string textOf(const QPVCHqDataBuffer& b) {
    return b.IsValid() ? std::string(b.m_lpszBuffer()) : std::string();
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty, since an empty pattern matches at each position and
// the loop would not end.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// A port from the file; outside 1..65535 the default stays.
int32_t checkedPort(int32_t port, int32_t fallback) {
    return (port >= 1 && port <= 65535) ? port : fallback;
}

// A bound from the file: positive and below the int range's end, else the default.
int32_t checkedBound(long value, int32_t fallback) {
    // The range is tested while the value is still a long, so the cast to 32 bits cannot change
    // it.
    return (value >= 1 && value <= 0x7FFFFF00L) ? static_cast<int32_t>(value) : fallback;
}

} // namespace

QPVCSystermConfig::QPVCSystermConfig() : m_pProfile(std::make_unique<QPVCProfileManager>()) {}

QPVCSystermConfig::~QPVCSystermConfig() = default;

// Clears the flag only; fields and globals keep their values until the next InitPath.
void QPVCSystermConfig::ResetLoadedFlag() {
    s_bLoaded = false;
}

// NULL and an invalid buffer both become an empty path, which the other overload ignores.
void QPVCSystermConfig::InitPath(const QPVCHqDataBuffer* strPath) {
    InitPath(strPath ? textOf(*strPath) : std::string());
}

void QPVCSystermConfig::InitPath(const std::string& path) {
    // An empty path leaves the flag unset, so a later call with a real path still loads.
    if (path.empty() || s_bLoaded)
        return;
    // Set before reading, and the result of ReadIniFile is not consulted: after a failed read Load
    // still runs on the defaults, and later calls do not retry.
    s_bLoaded = true;
    m_pProfile->SetFileName(path.c_str());
    m_pProfile->ReadIniFile();
    Load();
}

void QPVCSystermConfig::Load() {
    QPVCProfileManager& p = *m_pProfile;
    auto text = [&](const char* key, const char* def) { return textOf(p.GetFileString(kSection, key, def)); };

    setText(m_strMainTitle, text("MainTitle", kDefaultTitle));
    setText(m_strCompanyName, text("CompanyName", kDefaultTitle));
    std::string ver = text("SystemVer", kDefaultVersion);
    setText(m_strSystemVer, ver.empty() ? kDefaultVersion : ver);
    SetFixedFields();
    m_nApplyCode = static_cast<int32_t>(p.GetLong(kSection, "ApplyCode", 0));
    m_cJiZhongJY = static_cast<uint8_t>(p.GetLong(kSection, "JiZhongJY", 0));
    setText(m_sYYBCode, text("YYBCode", "16384"));
    // The cast keeps the low 8 bits, so 257 reads as 1. The begin is then raised to at least the
    // end: 1 and 7 become 7 and 7.
    m_nInquireBeg = static_cast<uint8_t>(p.GetLong(kSection, "InquireBeg", 1));
    m_nInquireEnd = static_cast<uint8_t>(p.GetLong(kSection, "InquireEnd", 1));
    if (m_nInquireBeg < m_nInquireEnd)
        m_nInquireBeg = m_nInquireEnd;
    // Going through uint8_t keeps the low byte, read as signed: 200 becomes -56 and gives 5, while
    // 300 becomes 44 and stays.
    m_cStockPHDays = static_cast<int8_t>(static_cast<uint8_t>(p.GetLong(kSection, "StockPHDays", 5)));
    if (m_cStockPHDays < 0)
        m_cStockPHDays = 5;
    setText(m_strDefWAPURL, text("DefWAPURL", kDefaultServer));
    setText(m_strDefURLSTR, text("DefURLSTR", kDefaultServer));
    // The fallback is the port the global holds now, so a reload without the key keeps the port
    // published before.
    m_nJYServerPort = checkedPort(p.GetInt(kSection, "JYServerPort", g_nJYPort), g_nJYPort);
    m_nHQServerPort = checkedPort(p.GetInt(kSection, "HQServerPort", g_nHQPort), g_nHQPort);

    g_nHQPort = m_nHQServerPort;
    g_nJYPort = m_nJYServerPort;
    if (!g_curHQConnect)
        g_curHQConnect = std::make_unique<QPVCHqDataBuffer>();
    if (!g_curJYConnect)
        g_curJYConnect = std::make_unique<QPVCHqDataBuffer>();
    std::string server = textOf(m_strDefURLSTR);
    setText(*g_curHQConnect, server);
    setText(*g_curJYConnect, server);

    // Numbers separated by "&": empty pieces are kept, an empty piece behind
    // the last "&" is not.
    m_pPhoneArray.clear();
    std::string phones = text("PhoneList", kDefaultPhoneList);
    std::size_t start = 0;
    // "a&&b&" gives "a", "" and "b"; the built-in list gives one number.
    for (std::size_t amp; (amp = phones.find('&', start)) != std::string::npos; start = amp + 1)
        m_pPhoneArray.push_back(phones.substr(start, amp - start));
    if (start < phones.size())
        m_pPhoneArray.push_back(phones.substr(start));

    std::string about = text("AboutCopyright", kDefaultAbout);
    replaceAll(about, "[-systermver-]", textOf(m_strSystemVer));
    replaceAll(about, "[-innerver-]", kInnerVersion);
    // A file line cannot hold a real line break, so the text spells it as four characters, turned
    // into CR LF here.
    replaceAll(about, "\\r\\n", "\r\n");
    setText(m_strAboutCopyright, about);

    setText(m_strFundGSDM, text("FundGSDM", "94"));
    m_nOpenReportSplit = p.GetInt(kSection, "ReportSplit", 1);
    m_nShowSysBlock = p.GetInt(kSection, "ShowSysBlock", 0);
    setText(m_strJYCipherKey, text("JYCipherKey", ""));
    setText(m_strClientFrom, text("ClientFrom", kDefaultClientFrom));
    // The zone of dates the user sees and queries carry; a bad name keeps the default.
    if (!core::DateTime::setLocalZone(text("TimeZone", "Asia/Shanghai")))
        core::DateTime::setLocalZone("Asia/Shanghai");

    // The default serves twice: for an absent key and for a number out of range.
    auto bound = [&](const char* key, int32_t def) {
        return checkedBound(p.GetLong(kSection, key, def), def);
    };
    m_nQuotePacketCap = bound("QuotePacketCap", kDefaultQuotePacketCap);
    m_nTradePacketCap = bound("TradePacketCap", kDefaultTradePacketCap);
    m_nSendQueueFrames = bound("SendQueueFrames", kDefaultSendQueueFrames);
    m_nSendQueueBytes = bound("SendQueueBytes", kDefaultSendQueueBytes);
    m_nUnzipCap = bound("UnzipCap", kDefaultUnzipCap);
    m_nConnectTimeout = bound("ConnectTimeout", kDefaultConnectTimeout);
}

// Takes nothing from the file. Each Load runs it, so a reload overwrites changes made to these
// fields.
void QPVCSystermConfig::SetFixedFields() {
    m_clNineCellBG = 0x091023;
    m_cLocalPhoneInfo = 1;
    m_nDownLoadUserStock = 1;
    m_bAutoDefaultStock = 1;
    m_nFundGetAccountInfo = 1;
    m_cLimitPasswordMax = 65;
    m_cLimitPasswordMin = 65;
    m_bEncryptAccount = m_bUserEncryptLogin = m_bAddJYAccount = m_bShowDuty = 0;
    m_bJYLoadMaskCode = m_bJYHandleInput = m_bJYNeedCountType = m_bAddLoginJY = 0;
    m_bNoCommPass = m_bNewJYLogin = m_nMuliUserStock = m_bMuiltWithdraw = 0;
    m_cBandCardType = m_nWTPWModifyList = m_cAutoReloadHold = m_cCleanFlux = m_nShowHZS = 0;
    m_nDealNotify = m_nFlashSubmit = m_nMoneyNotify = m_nDefHZS = 0;
    m_strAboutSoftName.Empty();
    m_sHZSList.Empty();
}
