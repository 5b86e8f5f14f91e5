#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/QPVCHqDataBuffer.h"
#include "comm/QPVJYRequestData.h"

class QPVCJyDataParse;

// The trading session: token and device type of every request header.
extern QPVJYSessionData* const g_pJYLoginData;

// Builders of the trading, fund and wealth-product request texts: KEY=VALUE
// lines ended by CR LF, the action line first and the common header last.
//
// Every builder APPENDS to the buffer and answers the buffer's length
// afterwards. It answers 0 and appends nothing when the buffer or record is
// missing or a value would break the line format: a text value holding CR or
// LF (a NUL ends a field, so it cannot occur), a batch-cancel entry holding
// "," or ";". A refused request does not advance the request counter.
//
// Values are UTF-8 in the records and go out as GB18030 (the wire's text);
// bytes that are not UTF-8 go out as they are. Records that carry a password
// have their password fields zeroed once the text is built; the caller wipes
// its buffer after sending (WipeRequest).
class QPVExchangeDealRequest {
public:
    QPVExchangeDealRequest() = delete;

    // Header modes: bit 4 leaves out the Token line, bit 8 the Reqno line.
    static constexpr int32_t kHeaderNoToken = 4;
    static constexpr int32_t kHeaderNoReqno = 8;

    // ---- header
    static int32_t AddHeaderEx(int32_t nKey, int32_t nMode, QPVCHqDataBuffer* pRetStr);
    static int32_t AddHeader(int32_t nKey, QPVCHqDataBuffer* pRetStr) {
        return AddHeaderEx(nKey, 16, pRetStr);
    }
    static int32_t AddHeaderNOToken(int32_t nKey, QPVCHqDataBuffer* pRetStr) {
        return AddHeaderEx(nKey, 20, pRetStr);
    }
    // The header of the information requests: DeviceType, MobileType, from, IphoneKey.
    static int32_t AddHeaderInfo(int32_t nKey, QPVCHqDataBuffer* pRetStr);
    // "IphoneKey=<key>\r\n".
    static std::string GetIphoneKey(int32_t nKey);
    // "Reqno=<n>\r\n" with the next request number (the first is 1).
    static std::string GetReno();
    // "from=<client id>\r\n" (the setting "ClientFrom").
    static std::string GetIphoneFrom();

    // ---- session token
    // A non-empty Token of the reply replaces the kept one.
    static void SetCommToken(const QPVCJyDataParse* pParse);
    // With bZero the token is cleared first; a non-NULL text's first 64
    // characters are stored.
    static void SetCommToken(const char* szToken, bool bZero);
    static std::string_view GetCommToken() { return g_pJYLoginData->Token; }

    // 1 for the errors after which the user is logged out of trading.
    static int IsExitError(int32_t nError);
    // 1 for a non-empty text of decimal digits only.
    static int IsDigtal(const char* sz);

    // Zeroes the request text in the buffer and empties it.
    static void WipeRequest(QPVCHqDataBuffer* pBuffer);

    // ---- request builders (action code in the comment)
    static int32_t JYLogin(JYLoginData* pData, QPVCHqDataBuffer* pRetStr);             // 100
    static int32_t AddAccount(AddAccountData* pData, QPVCHqDataBuffer* pRetStr);       // 208
    static int32_t DelAccount(const DelAccountData* pData, QPVCHqDataBuffer* pRetStr); // 209
    static int32_t GetYYBList(const GetYYBListData* pData, QPVCHqDataBuffer* pRetStr); // 201
    static int32_t GetQSList(int32_t nKey, QPVCHqDataBuffer* pRetStr);                 // 200
    static int32_t GetAccount(int32_t nKey, QPVCHqDataBuffer* pRetStr);                // 207
    // Orders and quantity inquiries send at once on the trading channel;
    // with bSend false they are only built, for a screen that writes the
    // text itself once the session is ready.
    static int32_t BuyData(const JYBuyData* pData, QPVCHqDataBuffer* pRetStr, bool bSend = true);  // 110
    static int32_t SellData(const JYBuyData* pData, QPVCHqDataBuffer* pRetStr, bool bSend = true); // 110
    static int32_t InquireBuyStock(const JYInquireStockData* pData, QPVCHqDataBuffer* pRetStr,
                                   bool bSend = true); // 150
    static int32_t InquireSellStock(const JYInquireStockData* pData, QPVCHqDataBuffer* pRetStr,
                                    bool bSend = true); // 151
    // BATCHWITHDRAW; the header carries the first order's key. Nothing for n < 1.
    static int32_t GetBatchWithdraw(const BatchWithdraw* pData, int32_t nCount, QPVCHqDataBuffer* pRetStr);
    // 186, 205, 112, 173 or no action line, by the flags.
    static int32_t GetChangePWData(ChangePWData* pData, QPVCHqDataBuffer* pRetStr);
    // m_action; sent at once when bFlag is set.
    static int32_t GetQuestDateEx(const GetQuestInfo* pData, QPVCHqDataBuffer* pRetStr, bool bFlag);
    static int32_t GetQuestDate(const GetQuestInfo* pData, QPVCHqDataBuffer* pRetStr, bool bFlag);
    // The action text; sent at once unless bSend is false.
    static int32_t GetSimpleQuest(const char* szAction, int32_t nKey, QPVCHqDataBuffer* pRetStr,
                                  bool bSend = true);

    static int32_t JJInquireFundBuy(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr);    // 150
    static int32_t JJInquireFundSale(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr);   // 151
    static int32_t JJInquireFundYuE(QPVCHqDataBuffer* pRetStr, int32_t nKey);                      // 137
    static int32_t JJInquireMoney(QPVCHqDataBuffer* pRetStr, int32_t nKey);                        // 132
    static int32_t JJInquireFundEx(const InquireFundDataEx* pData, QPVCHqDataBuffer* pRetStr);     // 145
    static int32_t JJInquireGSEx(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr);       // 154
    static int32_t JJApply(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr);              // 139
    static int32_t JJRedeem(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr);             // 140
    static int32_t JJRG(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr);                 // 144
    static int32_t JJRGEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr);             // 146
    static int32_t JJApplyEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr);          // 147
    static int32_t JJRedeemEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr);         // 148
    static int32_t JJWithdraw(const JJWithdrawData* pData, QPVCHqDataBuffer* pRetStr);             // 141
    static int32_t JJChange(const JJChangeFund* pData, QPVCHqDataBuffer* pRetStr);                 // 143
    static int32_t JJFHTypeChange(const ::JJFHTypeChange* pData, QPVCHqDataBuffer* pRetStr);       // 142
    static int32_t JJInZhuCeAccount(const JJInZhuCeAccountData* pData, QPVCHqDataBuffer* pRetStr); // 153
    static int32_t JJInDelAccount(const JJInDelAccountData* pData, QPVCHqDataBuffer* pRetStr);     // 155
    static int32_t JJPutAccountInfo(const ::JJPutAccountInfo* pData, QPVCHqDataBuffer* pRetStr);   // 185
    static int32_t JJGetAccountInfo(QPVCHqDataBuffer* pRetStr, int32_t nKey);                      // 187
    static int32_t JJChangeServerPW(::JJChangeServerPW* pData, QPVCHqDataBuffer* pRetStr);         // 186
    static int32_t JJProductPurchase_WY(const ::JJProductPurchase_WY* pData, QPVCHqDataBuffer* pRetStr); // 11
    static int32_t JJChangeQueryPW_WY(::JJChangeQueryPW_WY* pData, QPVCHqDataBuffer* pRetStr);           // 11
    static int32_t JJPutAccountInfo_WY(::JJPutAccountInfo_WY* pData, QPVCHqDataBuffer* pRetStr);         // 13
    // The first three fields of the record.
    static int32_t JJGetAccountInfo_WY(::JJPutAccountInfo_WY* pData, QPVCHqDataBuffer* pRetStr); // 13
    // Account and password lines only: a fragment for a larger request.
    static int32_t JJAccountQuery_WY(::JJAccountQuery_WY* pData, QPVCHqDataBuffer* pRetStr);

    // Test fixtures: an empty token, MobileType 3, the request counter at 0.
    static void ResetStateForTests();
};
