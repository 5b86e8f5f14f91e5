#pragma once
#include <cstdint>

// The trading session and the request records the screens fill before they
// call a builder of QPVExchangeDealRequest. Every record begins with the
// request key (the requesting screen's 32-bit id), which the header sends as
// IphoneKey and the reply echoes. Text fields are NUL-terminated UTF-8 within
// their width; a builder never reads past a field's width.

// The trading session.
struct QPVJYSessionData {
    static constexpr int kTokenMax = 64;
    char Token[kTokenMax + 1] = {}; // at most 64 characters, always terminated
    int32_t MobileType = 3;
};

struct JYLoginData {
    int32_t m_nKey = 0;
    char m_accountType[64] = {};
    char m_account[64] = {};
    char m_cellIndex[64] = {}; // branch code
    char m_strPwd[64] = {};
    char m_strCommPwd[64] = {}; // communication password
};

struct AddAccountData {
    int32_t m_nKey = 0;
    char m_accountType[64] = {};
    char m_account[64] = {};
    char m_cellIndex[64] = {};
    char m_strPwd[64] = {};
    char m_strCommPwd[64] = {};
};

struct DelAccountData {
    int32_t m_nKey = 0;
    char m_accountType[64] = {};
    char m_account[64] = {};
    char m_cellIndex[64] = {};
};

struct GetYYBListData {
    int32_t m_nKey = 0;
    char m_strCode[64] = {}; // broker code
};

struct JYBuyData {
    int32_t m_nKey = 0;
    char m_strCode[64] = {};
    char m_accountType[64] = {};
    char m_account[64] = {};
    char m_strPrice[20] = {};
    char m_strVolume[20] = {};
    int32_t m_nNeedCheck = 0;
};

struct JYInquireStockData {
    int32_t m_nKey = 0;
    char m_strCode[64] = {};
    int32_t m_nStartPos = 0;
    int32_t m_nMaxCount = 0;
    int32_t m_nNeedCheck = 0;
};

// One order of a batch cancel.
struct BatchWithdraw {
    int32_t m_nKey = 0;
    char m_account[64] = {};
    char m_contractNo[64] = {};
};

struct ChangePWData {
    int32_t m_nKey = 0;
    char m_strOldPwd[64] = {};
    char m_strNewPwd[64] = {};
    int32_t m_nFlags = 0;
};

struct GetQuestInfo {
    int32_t m_nKey = 0;
    char m_action[32] = {};
    int32_t m_nBegDate = 0; // YYYYMMDD
    int32_t m_nEndDate = 0;
    int32_t m_nStartPos = 0;
    int32_t m_nMaxCount = 0;
    int32_t m_nVolume = 0;
};

struct InquireFundDataEx {
    int32_t m_nKey = 0;
    char m_strFundCode[64] = {};
    char m_strGSDM[64] = {}; // fund company code
};

struct InquireJJGSDataEx {
    int32_t m_nKey = 0;
    char m_strFundCode[64] = {};
};

struct JJRedeemFundData {
    int32_t m_nKey = 0;
    char m_strFundCode[64] = {};
    char m_strGSDM[64] = {};
    char m_strAmount[32] = {};
    char m_strReserved[32] = {}; // not sent
};

struct JJRedeemFundDataEx {
    int32_t m_nKey = 0;
    char m_strFundCode[64] = {};
    char m_account[64] = {};
    char m_accountType[64] = {};
    char m_strPrice[32] = {};
    char m_strVolume[32] = {};
};

struct JJWithdrawData {
    int32_t m_nKey = 0;
    char m_strFundAccount[64] = {};
    char m_contractNo[64] = {};
    char m_strDate[64] = {}; // order date
    char m_strGSDM[64] = {};
};

struct JJChangeFund {
    int32_t m_nKey = 0;
    char m_strAccounts[64] = {};
    char m_strFromCode[64] = {};
    char m_strToCode[64] = {};
    char m_strVolume[32] = {};
};

struct JJFHTypeChange {
    int32_t m_nKey = 0;
    char m_strGSDM[64] = {};
    char m_strFundCode[64] = {};
    char m_cFHType = 0; // dividend type, sent as a number
    char m_cReserved = 0;
    char m_szReserved[2] = {};
};

struct JJInZhuCeAccountData {
    int32_t m_nKey = 0;
    char m_strGSDM[64] = {};
    char m_cKind = 0; // opening kind, sent as a number
    char m_strTADM[63] = {};
};

struct JJInDelAccountData {
    int32_t m_nKey = 0;
    char m_strFundAccount[64] = {};
    char m_strGSDM[64] = {};
};

struct JJPutAccountInfo {
    int32_t m_nKey = 0;
    char m_strZipCode[8] = {};
    char m_strReserved[64] = {}; // not sent
    char m_strAddress[128] = {};
    char m_strIDAddress[128] = {};
    char m_strPhone[64] = {};
    char m_strFax[64] = {};
    char m_strMobile[64] = {};
    char m_strPager[64] = {};
    char m_strEmail[128] = {};
};

struct JJChangeServerPW {
    int32_t m_nKey = 0;
    char m_strOperatorNo[64] = {};
    char m_strUserType[64] = {};
    char m_strOpPassword[64] = {};
    char m_strMenuId[64] = {};
    char m_strAuditAction[64] = {};
    char m_strActionIn[64] = {};
    char m_strClientKind[64] = {};
    char m_strClientId[64] = {};
    char m_strOldPassword[64] = {};
    char m_strNewPassword[64] = {};
};

struct JJAccountQuery_WY {
    int32_t m_nKey = 0;
    char m_account[64] = {};
    char m_password[64] = {};
};

struct JJChangeQueryPW_WY {
    int32_t m_nKey = 0;
    char m_account[64] = {};
    char m_strOldPwd[64] = {};
    char m_strNewPwd[64] = {};
};

struct JJProductPurchase_WY {
    int32_t m_nKey = 0;
    char m_account[64] = {};
    char m_cDeviceType = 0; // sent as a number
    char m_szReserved[3] = {};
};

struct JJPutAccountInfo_WY {
    int32_t m_nKey = 0;
    char m_account[64] = {};
    char m_password[64] = {};
    char m_passwordType[64] = {};
    char m_mobileCode[64] = {};
    char m_email[128] = {};
    char m_state[128] = {};
    char m_city[128] = {};
    char m_street[256] = {};
};
