#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCProfileManager.h"

// The build-time configuration: section "SystemSetting" of the read-only
// bundle file "QPVSystermSetting.ini", read once per process. Every key has a
// compiled-in default, so a missing file or key leaves the default in force.
// Nothing here writes the file.
class QPVCSystermConfig {
public:
    static constexpr const char* kSection = "SystemSetting";
    static constexpr const char* kFileName = "QPVSystermSetting.ini";
    static constexpr const char* kDefaultServer = "127.0.0.1";
    static constexpr const char* kInnerVersion = "1.00.[100618]01";

    QPVCSystermConfig();
    ~QPVCSystermConfig();
    QPVCSystermConfig(const QPVCSystermConfig&) = delete;
    QPVCSystermConfig& operator=(const QPVCSystermConfig&) = delete;

    // Loads everything from the file at the full path; sets the process-wide
    // ports and current server addresses. Does nothing for a missing or empty
    // path, or when it has run once in this process (on any instance).
    void InitPath(const QPVCHqDataBuffer* strPath);
    void InitPath(const std::string& path);
    void LoadOtherInfo() {}

    // Allows the next InitPath to load again (test fixtures).
    static void ResetLoadedFlag();

    // Read from the file.
    QPVCHqDataBuffer m_strMainTitle;
    QPVCHqDataBuffer m_strCompanyName;
    QPVCHqDataBuffer m_strSystemVer;
    int32_t m_nApplyCode = 0;
    uint8_t m_cJiZhongJY = 0;
    QPVCHqDataBuffer m_sYYBCode;
    uint8_t m_nInquireBeg = 0;
    uint8_t m_nInquireEnd = 0;
    int8_t m_cStockPHDays = 0;
    QPVCHqDataBuffer m_strDefWAPURL;
    QPVCHqDataBuffer m_strDefURLSTR;
    int32_t m_nJYServerPort = 0;
    int32_t m_nHQServerPort = 0;
    std::vector<std::string> m_pPhoneArray;
    QPVCHqDataBuffer m_strAboutCopyright;
    QPVCHqDataBuffer m_strFundGSDM;
    int32_t m_nOpenReportSplit = 0;
    int32_t m_nShowSysBlock = 0;
    // The trading channel's cipher key: a secret, never logged or shown. No
    // key is built in; without one in the file the channel refuses to send.
    QPVCHqDataBuffer m_strJYCipherKey;
    // The client id of the trading requests' "from=" line.
    QPVCHqDataBuffer m_strClientFrom;

    // Bounds of the channels. A value in the file that is not a positive
    // number (or too large to be one) leaves the default in force.
    static constexpr int32_t kDefaultQuotePacketCap = 64 * 1024 * 1024;
    static constexpr int32_t kDefaultTradePacketCap = 8 * 1024 * 1024;
    static constexpr int32_t kDefaultSendQueueFrames = 4096;
    static constexpr int32_t kDefaultSendQueueBytes = 64 * 1024 * 1024;
    static constexpr int32_t kDefaultUnzipCap = 64 * 1024 * 1024;
    static constexpr int32_t kDefaultConnectTimeout = 15;
    // Largest packet each channel accepts ("QuotePacketCap", "TradePacketCap").
    int32_t m_nQuotePacketCap = kDefaultQuotePacketCap;
    int32_t m_nTradePacketCap = kDefaultTradePacketCap;
    // Frames and bytes a session's send queue holds ("SendQueueFrames", "SendQueueBytes").
    int32_t m_nSendQueueFrames = kDefaultSendQueueFrames;
    int32_t m_nSendQueueBytes = kDefaultSendQueueBytes;
    // Largest answer a compressed envelope may announce ("UnzipCap").
    int32_t m_nUnzipCap = kDefaultUnzipCap;
    // Seconds a connection may take to become ready ("ConnectTimeout").
    int32_t m_nConnectTimeout = kDefaultConnectTimeout;

    // Fixed at load.
    uint32_t m_clNineCellBG = 0;
    uint8_t m_cLocalPhoneInfo = 0;
    uint8_t m_nDownLoadUserStock = 0;
    uint8_t m_bAutoDefaultStock = 0;
    uint8_t m_nFundGetAccountInfo = 0;
    uint8_t m_cLimitPasswordMax = 0;
    uint8_t m_cLimitPasswordMin = 0;
    uint8_t m_bEncryptAccount = 0;
    uint8_t m_bUserEncryptLogin = 0;
    uint8_t m_bAddJYAccount = 0;
    uint8_t m_bShowDuty = 0;
    uint8_t m_bJYLoadMaskCode = 0;
    uint8_t m_bJYHandleInput = 0;
    uint8_t m_bJYNeedCountType = 0;
    uint8_t m_bAddLoginJY = 0;
    uint8_t m_bNoCommPass = 0;
    uint8_t m_bNewJYLogin = 0;
    uint8_t m_nMuliUserStock = 0;
    uint8_t m_bMuiltWithdraw = 0;
    uint8_t m_cBandCardType = 0;
    uint8_t m_nWTPWModifyList = 0;
    uint8_t m_cAutoReloadHold = 0;
    uint8_t m_cCleanFlux = 0;
    uint8_t m_nShowHZS = 0;
    int32_t m_nDealNotify = 0;
    int32_t m_nFlashSubmit = 0;
    int32_t m_nMoneyNotify = 0;
    int32_t m_nDefHZS = 0;
    QPVCHqDataBuffer m_strAboutSoftName;
    QPVCHqDataBuffer m_sHZSList;

    std::unique_ptr<QPVCProfileManager> m_pProfile;

private:
    void Load();
    void SetFixedFields();
};

// The one configuration of the process (made at start-up, kept to the end).
extern std::unique_ptr<QPVCSystermConfig> g_pSystermConfig;
