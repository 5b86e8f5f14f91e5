// The trading request builder: the exact text of every builder, the common
// header and its request counter, refused values, and what happens to
// passwords and the token.
#include "comm/QPVExchangeDealRequest.h"

#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "platform/testing/HeadlessApp.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// Pins the text that the trading request builders write. A test fills a record with Set, passes it
// to a builder and compares the whole buffer with an expected string, so a changed line order or a
// stray field shows up. The request counter and the token are static state shared by the builders;
// Fresh puts both in a known state, which lets the expected Reqno be a fixed number. Further tests
// cover refused values, which leave buffer and counter alone, and the wiping of passwords.
template <std::size_t N> void Set(char (&field)[N], const char* text) {
    // Zeroing the field and then copying at most N - 1 bytes leaves it terminated whatever the
    // text. Text that is too long is cut without notice, so a test value must fit its field.
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// Reads by the stored length, not up to a terminator. An invalid buffer gives an empty string
// instead of a read through its pointer.
std::string Text(const QPVCHqDataBuffer& b) {
    return b.IsValid() ? std::string(b.m_lpszBuffer(), static_cast<std::size_t>(b.m_cbBuffer()))
                       : std::string();
}

class ExchangeDealRequestTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        QPVResetSettingsState();
        // The config is created after the reset and given the client name that the header prints
        // in its "from" line. Header() repeats that name as a literal, so the two must be changed
        // together.
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_strClientFrom.CopyStr("QPVMobile");
        Fresh();
    }
    void tearDownPlatform() override {
        // The builders' state and the settings are global and would otherwise carry over into the
        // next test.
        QPVExchangeDealRequest::ResetStateForTests();
        QPVResetSettingsState();
    }
    // Token "TK", the counter at 0.
    static void Fresh() {
        // After this the first request that takes a number carries Reqno=1.
        QPVExchangeDealRequest::ResetStateForTests();
        QPVExchangeDealRequest::SetCommToken("TK", true);
    }
    // Spells out the common header independently of the builders. Without the token the whole line
    // is missing, not merely empty: Header(7, 1, false) goes straight from MobileType=3 to
    // IphoneKey=7.
    static std::string Header(int key, int reqno, bool token = true) {
        return std::string("MobileType=3\r\n") + (token ? "Token=TK\r\n" : "") +
               "IphoneKey=" + std::to_string(key) + "\r\nReqno=" + std::to_string(reqno) +
               "\r\nfrom=QPVMobile\r\n";
    }
};

// Each row builds one request in a new buffer. The 7 given to a record or passed as an argument
// comes back as IphoneKey=7, and the header follows the body. Fields a row leaves unset show how a
// builder prints them, for example "ComPassword=" for text and "NeedCheck=0" for a number.
TEST_F(ExchangeDealRequestTest, EveryBuilderWritesItsText) {
    using R = QPVExchangeDealRequest;
    struct Case {
        // Printed when a comparison fails, since the rows share the same two checks.
        const char* name;
        std::function<int32_t(QPVCHqDataBuffer*)> build;
        std::string body;
        bool token = true;  // header with the Token line
        bool header = true; // a header at all
    };
    const std::vector<Case> cases = {
        {"JYLogin",
         [](QPVCHqDataBuffer* b) {
             // The cell index is sent as YybCode, and MaxCount=10 appears although the row sets no
             // such value. This row and GetAccount are the two whose header lacks the Token line.
             JYLoginData d{7};
             Set(d.m_accountType, "ZJ");
             Set(d.m_account, "1001");
             Set(d.m_cellIndex, "0101");
             Set(d.m_strPwd, "pw");
             Set(d.m_strCommPwd, "cp");
             return R::JYLogin(&d, b);
         },
         "Action=100\r\naccount=1001\r\naccounttype=ZJ\r\nYybCode=0101\r\nMaxCount=10\r\npassword=pw\r\n"
         "ComPassword=cp\r\n",
         false},
        {"AddAccount",
         [](QPVCHqDataBuffer* b) {
             // The communication password is left unset here, and its line is still written, with
             // nothing after the equals sign. Unlike the login, this request has no MaxCount line.
             AddAccountData d{7};
             Set(d.m_accountType, "ZJ");
             Set(d.m_account, "1001");
             Set(d.m_cellIndex, "0101");
             Set(d.m_strPwd, "pw");
             return R::AddAccount(&d, b);
         },
         "Action=208\r\naccount=1001\r\naccounttype=ZJ\r\nYybCode=0101\r\npassword=pw\r\nComPassword=\r\n"},
        {"DelAccount",
         [](QPVCHqDataBuffer* b) {
             DelAccountData d{7};
             Set(d.m_accountType, "ZJ");
             Set(d.m_account, "1001");
             Set(d.m_cellIndex, "0101");
             return R::DelAccount(&d, b);
         },
         "Action=209\r\naccount=1001\r\naccounttype=ZJ\r\nYybCode=0101\r\n"},
        {"GetYYBList",
         [](QPVCHqDataBuffer* b) {
             GetYYBListData d{7};
             Set(d.m_strCode, "8888");
             return R::GetYYBList(&d, b);
         },
         "Action=201\r\nYybCode=8888\r\n"},
        {"GetQSList", [](QPVCHqDataBuffer* b) { return R::GetQSList(7, b); }, "Action=200\r\n"},
        {"GetAccount", [](QPVCHqDataBuffer* b) { return R::GetAccount(7, b); }, "Action=207\r\n", false},
        {"BuyData",
         [](QPVCHqDataBuffer* b) {
             // Price and volume are held as text and reach the request unchanged, so 10.01 goes
             // through no number formatting.
             JYBuyData d{7};
             Set(d.m_strCode, "600000");
             Set(d.m_accountType, "SH");
             Set(d.m_account, "A100");
             Set(d.m_strPrice, "10.01");
             Set(d.m_strVolume, "100");
             d.m_nNeedCheck = 1;
             return R::BuyData(&d, b);
         },
         "Action=110\r\nDirection=B\r\nStockCode=600000\r\nWTAccountType=SH\r\nWTAccount=A100\r\nPrice=10."
         "01\r\n"
         "Volume=100\r\nNeedCheck=1\r\n"},
        {"SellData",
         [](QPVCHqDataBuffer* b) {
             // Selling uses the same record type and the same Action=110 as buying; Direction
             // tells them apart. NeedCheck is not set here and is printed as 0.
             JYBuyData d{7};
             Set(d.m_strCode, "600000");
             Set(d.m_accountType, "SH");
             Set(d.m_account, "A100");
             Set(d.m_strPrice, "10.01");
             Set(d.m_strVolume, "100");
             return R::SellData(&d, b);
         },
         "Action=110\r\nDirection=S\r\nStockCode=600000\r\nWTAccountType=SH\r\nWTAccount="
         "A100\r\nWTAccountType=SH\r\n"
         "Price=10.01\r\nVolume=100\r\nNeedCheck=0\r\n"},
        {"InquireBuyStock",
         [](QPVCHqDataBuffer* b) {
             JYInquireStockData d{7};
             Set(d.m_strCode, "600000");
             d.m_nStartPos = 0;
             d.m_nMaxCount = 10;
             // A negative value shows that the field is printed as a signed number.
             d.m_nNeedCheck = -1;
             return R::InquireBuyStock(&d, b);
         },
         "Action=150\r\nDirection=B\r\nStockCode=600000\r\nStartPos=0\r\nMaxCount=10\r\nNeedCheck=-1\r\n"},
        {"InquireSellStock",
         [](QPVCHqDataBuffer* b) {
             JYInquireStockData d{7};
             Set(d.m_strCode, "600000");
             d.m_nStartPos = 10;
             d.m_nMaxCount = 20;
             return R::InquireSellStock(&d, b);
         },
         "Action=151\r\nDirection=S\r\nStockCode=600000\r\nStartPos=10\r\nMaxCount=20\r\nNeedCheck=0\r\n"},
        {"GetBatchWithdraw",
         [](QPVCHqDataBuffer* b) {
             // The two records carry different keys, 7 and 9, and the header shows 7: the first
             // record supplies the key for the whole batch. MaxCount is the number of records.
             // Each entry is written as a comma, the account, a comma, the contract number and a
             // semicolon, which is why those two separators are refused inside the values.
             BatchWithdraw d[2] = {{7}, {9}};
             Set(d[0].m_account, "A1");
             Set(d[0].m_contractNo, "C1");
             Set(d[1].m_account, "A2");
             Set(d[1].m_contractNo, "C2");
             return R::GetBatchWithdraw(d, 2, b);
         },
         "Action=BATCHWITHDRAW\r\nStartPos=0\r\nMaxCount=2\r\nCommBatchEntrustInfo=,A1,C1;,A2,C2;\r\n"},
        {"GetQuestDateEx",
         [](QPVCHqDataBuffer* b) {
             // This variant writes the two dates; the start position is left unset and comes out
             // as 0.
             GetQuestInfo d{7};
             Set(d.m_action, "115");
             d.m_nBegDate = 20240101;
             d.m_nEndDate = 20240618;
             d.m_nMaxCount = 10;
             d.m_nVolume = 3;
             return R::GetQuestDateEx(&d, b, false);
         },
         "Action=115\r\nBeginDate=20240101\r\nEndDate=20240618\r\nStartPos=0\r\nMaxCount=10\r\nVolume=3\r\n"},
        {"GetQuestDate",
         [](QPVCHqDataBuffer* b) {
             // Takes the same record type as GetQuestDateEx but writes no date lines, so dates put
             // into the record would not reach the request this way.
             GetQuestInfo d{7};
             Set(d.m_action, "117");
             d.m_nStartPos = 10;
             d.m_nMaxCount = 10;
             return R::GetQuestDate(&d, b, false);
         },
         "Action=117\r\nStartPos=10\r\nMaxCount=10\r\nVolume=0\r\n"},
        {"GetSimpleQuest", [](QPVCHqDataBuffer* b) { return R::GetSimpleQuest("116", 7, b); },
         "Action=116\r\n"},
        {"JJInquireFundBuy",
         [](QPVCHqDataBuffer* b) {
             // Shares Action=150 with InquireBuyStock but has no Direction line. The row sets only
             // the fund code, so the range of 0 and 200 does not come from anything the test
             // supplied.
             InquireJJGSDataEx d{7};
             Set(d.m_strFundCode, "110011");
             return R::JJInquireFundBuy(&d, b);
         },
         "Action=150\r\nStockCode=110011\r\nStartPos=0\r\nMaxCount=200\r\n"},
        {"JJInquireFundSale",
         [](QPVCHqDataBuffer* b) {
             InquireJJGSDataEx d{7};
             return R::JJInquireFundSale(&d, b);
         },
         "Action=151\r\nStockCode=\r\nStartPos=0\r\nMaxCount=200\r\n"},
        {"JJInquireFundYuE", [](QPVCHqDataBuffer* b) { return R::JJInquireFundYuE(b, 7); },
         "Action=137\r\nStartPos=0\r\nMaxCount=200\r\n"},
        {"JJInquireMoney", [](QPVCHqDataBuffer* b) { return R::JJInquireMoney(b, 7); },
         "Action=132\r\nStartPos=0\r\nMaxCount=200\r\n"},
        {"JJInquireFundEx",
         [](QPVCHqDataBuffer* b) {
             InquireFundDataEx d{7};
             Set(d.m_strFundCode, "110011");
             Set(d.m_strGSDM, "98");
             return R::JJInquireFundEx(&d, b);
         },
         "Action=145\r\nFUNDCODE=110011\r\nJJDJGSDM=98\r\n"},
        {"JJInquireGSEx",
         [](QPVCHqDataBuffer* b) {
             // The same record type serves JJInquireFundBuy, which prints the fund code as
             // StockCode; here the key is FUNDCODE.
             InquireJJGSDataEx d{7};
             Set(d.m_strFundCode, "110011");
             return R::JJInquireGSEx(&d, b);
         },
         "Action=154\r\nFUNDCODE=110011\r\n"},
        {"JJApply",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundData d{7};
             Set(d.m_strFundCode, "110011");
             Set(d.m_strGSDM, "98");
             Set(d.m_strAmount, "1000.00");
             // Filled on purpose: if the builder began to send this field, the exact comparison
             // would fail.
             Set(d.m_strReserved, "never");
             return R::JJApply(&d, b);
         },
         "Action=139\r\nFUNDCODE=110011\r\nJJDJGSDM=98\r\nMONEY=1000.00\r\n"},
        {"JJRedeem",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundData d{7};
             Set(d.m_strFundCode, "110011");
             Set(d.m_strGSDM, "98");
             // The amount goes out under the key Price here, while JJApply and JJRG send the same
             // field as MONEY. The key depends on the builder, not on the record.
             Set(d.m_strAmount, "50");
             return R::JJRedeem(&d, b);
         },
         "Action=140\r\nFUNDCODE=110011\r\nJJDJGSDM=98\r\nPrice=50\r\n"},
        {"JJRG",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundData d{7};
             Set(d.m_strFundCode, "110099");
             Set(d.m_strGSDM, "98");
             Set(d.m_strAmount, "20");
             return R::JJRG(&d, b);
         },
         "Action=144\r\nFUNDCODE=110099\r\nJJDJGSDM=98\r\nMONEY=20\r\n"},
        {"JJRGEx",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundDataEx d{7};
             Set(d.m_strFundCode, "510050");
             Set(d.m_account, "A100");
             Set(d.m_accountType, "SH");
             // JJRGEx is the one of the three builders using this record that prints the price.
             Set(d.m_strPrice, "1.000");
             Set(d.m_strVolume, "1000");
             return R::JJRGEx(&d, b);
         },
         "Action=146\r\nFUNDCODE=510050\r\nWTAccountType=SH\r\nWTAccount=A100\r\nPRICE=1.000\r\nVOLUME="
         "1000\r\n"},
        {"JJApplyEx",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundDataEx d{7};
             Set(d.m_strFundCode, "510050");
             Set(d.m_account, "A100");
             Set(d.m_accountType, "SH");
             // The price is set although the expected text has no PRICE line, which pins that
             // JJApplyEx leaves it out.
             Set(d.m_strPrice, "1.000");
             Set(d.m_strVolume, "1000");
             return R::JJApplyEx(&d, b);
         },
         "Action=147\r\nFUNDCODE=510050\r\nWTAccountType=SH\r\nWTAccount=A100\r\nVOLUME=1000\r\n"},
        {"JJRedeemEx",
         [](QPVCHqDataBuffer* b) {
             // The account and its type are left unset: their lines stay in the request with empty
             // values instead of being dropped.
             JJRedeemFundDataEx d{7};
             Set(d.m_strFundCode, "510050");
             Set(d.m_strVolume, "1");
             return R::JJRedeemEx(&d, b);
         },
         "Action=148\r\nFUNDCODE=510050\r\nWTAccountType=\r\nWTAccount=\r\nVOLUME=1\r\n"},
        {"JJWithdraw",
         [](QPVCHqDataBuffer* b) {
             JJWithdrawData d{7};
             Set(d.m_strFundAccount, "98001");
             // The contract number is sent as ContactID and comes before the fund account,
             // whatever the order in which the fields are set here.
             Set(d.m_contractNo, "W1");
             Set(d.m_strDate, "20240618");
             Set(d.m_strGSDM, "98");
             return R::JJWithdraw(&d, b);
         },
         "Action=141\r\nContactID=W1\r\nFundAccount=98001\r\nENTRUSTDATE=20240618\r\nJJDJGSDM=98\r\n"},
        {"JJChange",
         [](QPVCHqDataBuffer* b) {
             JJChangeFund d{7};
             Set(d.m_strAccounts, "98001");
             Set(d.m_strFromCode, "110011");
             Set(d.m_strToCode, "110012");
             Set(d.m_strVolume, "10");
             return R::JJChange(&d, b);
         },
         "Action=143\r\nACCOUNTS=98001\r\nOFUNDCODE=110011\r\nIFUNDCODE=110012\r\nVolume=10\r\n"},
        {"JJFHTypeChange",
         [](QPVCHqDataBuffer* b) {
             JJFHTypeChange d{7};
             Set(d.m_strGSDM, "98");
             Set(d.m_strFundCode, "110011");
             // Holds the number 1, not the character '1'. The expected FHTYPE=1 shows that it is
             // printed as a number.
             d.m_cFHType = 1;
             return R::JJFHTypeChange(&d, b);
         },
         "Action=142\r\nJJDJGSDM=98\r\nFUNDCODE=110011\r\nFHTYPE=1\r\n"},
        {"JJInZhuCeAccount",
         [](QPVCHqDataBuffer* b) {
             JJInZhuCeAccountData d{7};
             Set(d.m_strGSDM, "98");
             // Another small number that is printed in digits, here as ACTION_IN=2.
             d.m_cKind = 2;
             Set(d.m_strTADM, "TA9");
             return R::JJInZhuCeAccount(&d, b);
         },
         "Action=153\r\nJJDJGSDM=98\r\nACTION_IN=2\r\nJJTADM=TA9\r\n"},
        {"JJInDelAccount",
         [](QPVCHqDataBuffer* b) {
             JJInDelAccountData d{7};
             Set(d.m_strFundAccount, "98001");
             Set(d.m_strGSDM, "98");
             return R::JJInDelAccount(&d, b);
         },
         "Action=155\r\nFUNDACCOUNT=98001\r\nJJDJGSDM=98\r\n"},
        {"JJPutAccountInfo",
         [](QPVCHqDataBuffer* b) {
             JJPutAccountInfo d{7};
             Set(d.m_strZipCode, "200000");
             Set(d.m_strReserved, "never");
             Set(d.m_strAddress, "ad");
             Set(d.m_strIDAddress, "id");
             Set(d.m_strPhone, "ph");
             Set(d.m_strFax, "fx");
             Set(d.m_strMobile, "mo");
             Set(d.m_strPager, "pg");
             Set(d.m_strEmail, "e@x");
             return R::JJPutAccountInfo(&d, b);
         },
         "Action=185\r\nZIPCODE=200000\r\nADDRESS=ad\r\nID_ADDRESS=id\r\nPHONECODE=ph\r\nZIPCODE="
         "200000\r\nFAX=fx\r\n"
         "MOBILETEKEPHONE=mo\r\nBEEPPAGER=pg\r\nE_MALL=e@x\r\n"},
        {"JJGetAccountInfo", [](QPVCHqDataBuffer* b) { return R::JJGetAccountInfo(b, 7); }, "Action=187\r\n"},
        {"JJChangeServerPW",
         [](QPVCHqDataBuffer* b) {
             // The ten fields get ten different values, so two fields swapped in the builder would
             // show up in the comparison.
             JJChangeServerPW d{7};
             Set(d.m_strOperatorNo, "1");
             Set(d.m_strUserType, "2");
             Set(d.m_strOpPassword, "3");
             Set(d.m_strMenuId, "4");
             Set(d.m_strAuditAction, "5");
             Set(d.m_strActionIn, "6");
             Set(d.m_strClientKind, "7");
             Set(d.m_strClientId, "8");
             Set(d.m_strOldPassword, "9");
             Set(d.m_strNewPassword, "10");
             return R::JJChangeServerPW(&d, b);
         },
         "Action=186\r\noperator_no=1\r\nuser_type=2\r\nop_password=3\r\nmenu_id=4\r\naudit_action="
         "5\r\naction_in=6\r\n"
         "client_kind=7\r\nclient_id=8\r\nold_password=9\r\nnew_password=10\r\n"},
        {"JJProductPurchase_WY",
         [](QPVCHqDataBuffer* b) {
             // Shares Action=11 with JJChangeQueryPW_WY below; the lines after the account are
             // what differ.
             JJProductPurchase_WY d{7};
             Set(d.m_account, "310101");
             d.m_cDeviceType = 1;
             return R::JJProductPurchase_WY(&d, b);
         },
         "Action=11\r\nAccount=310101\r\nDeviceType=1\r\n"},
        {"JJChangeQueryPW_WY",
         [](QPVCHqDataBuffer* b) {
             JJChangeQueryPW_WY d{7};
             Set(d.m_account, "310101");
             Set(d.m_strOldPwd, "o");
             Set(d.m_strNewPwd, "n");
             return R::JJChangeQueryPW_WY(&d, b);
         },
         "Action=11\r\nAccount=310101\r\npassword=o\r\nNewPassword=n\r\n"},
        {"JJPutAccountInfo_WY",
         [](QPVCHqDataBuffer* b) {
             // Sending and fetching the account details use one record type and one action.
             // Direction=1 marks sending, and Direction=0 in the next row marks fetching.
             JJPutAccountInfo_WY d{7};
             Set(d.m_account, "310101");
             Set(d.m_password, "p");
             Set(d.m_passwordType, "1");
             Set(d.m_mobileCode, "138");
             Set(d.m_email, "e@x");
             Set(d.m_state, "s");
             Set(d.m_city, "c");
             Set(d.m_street, "st");
             return R::JJPutAccountInfo_WY(&d, b);
         },
         "Action=13\r\nDirection=1\r\nAccount=310101\r\npassword=p\r\nPASSWORDTYPE=1\r\nMobileCode=138\r\n"
         "email=e@x\r\nstate=s\r\ncity=c\r\nstreet=st\r\n"},
        {"JJGetAccountInfo_WY",
         [](QPVCHqDataBuffer* b) {
             JJPutAccountInfo_WY d{7};
             Set(d.m_account, "310101");
             Set(d.m_password, "p");
             Set(d.m_passwordType, "1");
             // Set to show that fetching ignores the contact fields: only the account, the
             // password and its type are sent.
             Set(d.m_mobileCode, "never");
             return R::JJGetAccountInfo_WY(&d, b);
         },
         "Action=13\r\nDirection=0\r\nAccount=310101\r\npassword=p\r\nPASSWORDTYPE=1\r\n"},
        {"JJAccountQuery_WY",
         [](QPVCHqDataBuffer* b) {
             // This request has neither an Action line nor a header, so the 7 appears nowhere in
             // the text and two lines are all there is.
             JJAccountQuery_WY d{7};
             Set(d.m_account, "310101");
             Set(d.m_password, "p");
             return R::JJAccountQuery_WY(&d, b);
         },
         "Account=310101\r\npassword=p\r\n", true, false},
    };
    for (const auto& c : cases) {
        // The counter is static and would go on rising from row to row; resetting it here keeps
        // the expected Reqno at 1 and makes the rows independent of their order.
        Fresh();
        QPVCHqDataBuffer buf;
        const int32_t n = c.build(&buf);
        const std::string expected = c.body + (c.header ? Header(7, 1, c.token) : "");
        EXPECT_EQ(Text(buf), expected) << c.name;
        // The buffer started empty, so the returned count must equal its full length in bytes.
        EXPECT_EQ(n, static_cast<int32_t>(expected.size())) << c.name;
    }
}

TEST_F(ExchangeDealRequestTest, PasswordChangeActionFollowsTheFlags) {
    // The flags choose both the action and the lines around the old password. 0x0301 gives
    // Action=112 with PASSWORDTYPE=1, and 0x0200 gives Action=173 with PASSWORDTYPE=2. 0x0004 and
    // 0xFF00 write no type line, and 0xFF00 sends the old password under two keys. With 0x0000
    // there is no Action line.
    struct Case {
        int32_t flags;
        const char* body;
    } cases[] = {
        {0x0004, "Action=186\r\npassword=old\r\n"},
        {0xFF00, "Action=205\r\nCheckKEY=old\r\nComPassword=old\r\n"},
        {0x0301, "Action=112\r\nPASSWORDTYPE=1\r\npassword=old\r\n"},
        {0x0200, "Action=173\r\nPASSWORDTYPE=2\r\npassword=old\r\n"},
        {0x0000, "PASSWORDTYPE=2\r\npassword=old\r\n"},
    };
    for (const auto& c : cases) {
        Fresh();
        // The record has to be filled anew on every turn because the builder clears both passwords
        // while building.
        ChangePWData d{7};
        Set(d.m_strOldPwd, "old");
        Set(d.m_strNewPwd, "new");
        d.m_nFlags = c.flags;
        QPVCHqDataBuffer buf;
        QPVExchangeDealRequest::GetChangePWData(&d, &buf);
        // The new password and the header follow in the same form whatever the flags, so the table
        // holds only the part that varies.
        EXPECT_EQ(Text(buf), std::string(c.body) + "NewPassword=new\r\n" + Header(7, 1))
            << std::hex << c.flags;
        EXPECT_EQ(d.m_strOldPwd[0], 0) << "passwords are wiped from the record";
        EXPECT_EQ(d.m_strNewPwd[0], 0);
    }
}

TEST_F(ExchangeDealRequestTest, HeaderModesAndTheRequestCounter) {
    // One buffer collects all five calls, so the single comparison below checks the appending, the
    // header forms and the numbering together.
    QPVCHqDataBuffer buf;
    QPVExchangeDealRequest::AddHeader(3, &buf);
    QPVExchangeDealRequest::AddHeaderNOToken(4, &buf);
    QPVExchangeDealRequest::AddHeaderEx(5, 16 | 8, &buf); // no Reqno: the counter stays
    // This form starts with DeviceType and has neither Token nor Reqno. It takes no number, so of
    // the five calls only the first, second and last count, and GetQSList gets 3.
    QPVExchangeDealRequest::AddHeaderInfo(6, &buf);
    QPVExchangeDealRequest::GetQSList(8, &buf);
    EXPECT_EQ(Text(buf), Header(3, 1) + Header(4, 2, false) +
                             "MobileType=3\r\nToken=TK\r\nIphoneKey=5\r\nfrom=QPVMobile\r\n"
                             "DeviceType=0\r\nMobileType=3\r\nfrom=QPVMobile\r\nIphoneKey=6\r\n" +
                             "Action=200\r\n" + Header(8, 3))
        << "builders append; each Reqno is one more than the last";

    // Clearing the token leaves the line in place as "Token=", unlike AddHeaderNOToken, which
    // omits it.
    QPVExchangeDealRequest::SetCommToken(nullptr, true);
    // The device type is read from the shared login data when the header is written, so the change
    // from 3 to 5 shows in the next header. The counter is not reset in between, hence Reqno=4.
    g_pJYLoginData->MobileType = 5;
    QPVCHqDataBuffer empty;
    QPVExchangeDealRequest::AddHeader(-9, &empty);
    EXPECT_EQ(Text(empty), "MobileType=5\r\nToken=\r\nIphoneKey=-9\r\nReqno=4\r\nfrom=QPVMobile\r\n");
    EXPECT_EQ(QPVExchangeDealRequest::AddHeader(1, nullptr), 0);
}

// Requests are lines of key=value text, so a line break inside a value would start a line of its
// own. The cases try both breaks together and singly, then the batch separators, an empty batch
// and a missing buffer. A refusal returns 0 and must leave no partial text.
TEST_F(ExchangeDealRequestTest, ValuesThatWouldBreakTheLinesAreRefused) {
    using R = QPVExchangeDealRequest;
    const std::vector<std::function<int32_t(QPVCHqDataBuffer*)>> cases = {
        [](QPVCHqDataBuffer* b) {
            JYLoginData d{7};
            Set(d.m_account, "1001");
            // Written out as it stands, this password would end its own line and add a second
            // Action line to the login.
            Set(d.m_strPwd, "pw\r\nAction=110");
            return R::JYLogin(&d, b);
        },
        [](QPVCHqDataBuffer* b) {
            JYBuyData d{7};
            // A line feed alone is enough for a refusal, and so is the lone carriage return in the
            // next case.
            Set(d.m_strCode, "600000\nToken=x");
            return R::BuyData(&d, b);
        },
        [](QPVCHqDataBuffer* b) {
            JJPutAccountInfo_WY d{7};
            Set(d.m_street, "a\rb");
            return R::JJPutAccountInfo_WY(&d, b);
        },
        [](QPVCHqDataBuffer* b) { return R::GetSimpleQuest("116\r\nAction=110", 7, b); },
        [](QPVCHqDataBuffer* b) {
            BatchWithdraw d[2] = {{7}, {7}};
            Set(d[0].m_account, "A1");
            Set(d[0].m_contractNo, "C1");
            // The first record is valid; the comma in the second one refuses the whole batch, and
            // nothing of the first is written.
            Set(d[1].m_account, "A2,X");
            Set(d[1].m_contractNo, "C2");
            return R::GetBatchWithdraw(d, 2, b);
        },
        [](QPVCHqDataBuffer* b) {
            BatchWithdraw d{7};
            // A semicolon would close the entry early.
            Set(d.m_contractNo, "C1;");
            return R::GetBatchWithdraw(&d, 1, b);
        },
        [](QPVCHqDataBuffer* b) {
            BatchWithdraw d{7};
            // The pointer is valid but the count is 0, and a batch with no entries is refused.
            return R::GetBatchWithdraw(&d, 0, b);
        },
        [](QPVCHqDataBuffer*) { return R::GetAccount(7, nullptr); },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Starting with some text tells an untouched buffer from one that was emptied or partly
        // written.
        QPVCHqDataBuffer buf("kept");
        EXPECT_EQ(cases[i](&buf), 0) << i;
        EXPECT_EQ(Text(buf), "kept") << i << ": nothing is appended";
    }
    // Refused requests took no request number.
    QPVCHqDataBuffer buf;
    // Eight refusals came before this request, and it still gets number 1.
    R::GetQSList(7, &buf);
    EXPECT_EQ(Text(buf), "Action=200\r\n" + Header(7, 1));
}

TEST_F(ExchangeDealRequestTest, FieldsAreReadWithinTheirWidthAndSentAsGb18030) {
    JJPutAccountInfo_WY d{7};
    Set(d.m_city, "北京");
    // A full field without its terminator ends at the field's width, not in the next field.
    std::memset(d.m_email, 'e', sizeof d.m_email);
    Set(d.m_state, "NEXT");
    QPVCHqDataBuffer buf;
    ASSERT_GT(QPVExchangeDealRequest::JJPutAccountInfo_WY(&d, &buf), 0);
    const std::string text = Text(buf);
    // The line break directly after the 128th letter proves that reading stopped at the field's
    // width.
    EXPECT_NE(text.find("email=" + std::string(128, 'e') + "\r\nstate=NEXT\r\n"), std::string::npos);
    // The two characters take two bytes each in GB18030, so the value is 4 bytes long in the
    // request.
    EXPECT_NE(text.find("city=\xb1\xb1\xbe\xa9\r\n"), std::string::npos) << "北京 in GB18030";
}

TEST_F(ExchangeDealRequestTest, SecretsAreWipedAndTheTokenIsBounded) {
    JYLoginData login{7};
    Set(login.m_account, "1001");
    Set(login.m_strPwd, "secret");
    Set(login.m_strCommPwd, "comm");
    QPVCHqDataBuffer buf;
    ASSERT_GT(QPVExchangeDealRequest::JYLogin(&login, &buf), 0);
    EXPECT_EQ(std::string(login.m_account), "1001");
    // Compares the full width of the field, so clearing just the first byte would not pass. The
    // account, which is not a password, is kept.
    EXPECT_EQ(std::string(login.m_strPwd, sizeof login.m_strPwd), std::string(sizeof login.m_strPwd, '\0'));
    EXPECT_EQ(login.m_strCommPwd[0], 0);
    // The record is cleared but the request still holds the password as text. That is why the
    // buffer has a wipe of its own.
    EXPECT_NE(Text(buf).find("password=secret\r\n"), std::string::npos);
    QPVExchangeDealRequest::WipeRequest(&buf);
    // After the wipe the buffer no longer counts as valid, so a request must be used before it is
    // wiped.
    EXPECT_FALSE(buf.IsValid());

    const std::string longToken(80, 't');
    // 80 characters go in and 64 are kept; the rest is cut without an error.
    QPVExchangeDealRequest::SetCommToken(longToken.c_str(), false);
    EXPECT_EQ(QPVExchangeDealRequest::GetCommToken(), std::string(64, 't'));
    QPVCHqDataBuffer header;
    QPVExchangeDealRequest::AddHeader(1, &header);
    EXPECT_NE(Text(header).find("Token=" + std::string(64, 't') + "\r\nIphoneKey=1\r\n"), std::string::npos)
        << "a 64-character token is printed whole and nothing after it";
    // Replacing a long token with a shorter one must leave none of the old 64 characters behind.
    QPVExchangeDealRequest::SetCommToken("short", false);
    EXPECT_EQ(QPVExchangeDealRequest::GetCommToken(), "short");
    QPVExchangeDealRequest::SetCommToken(nullptr, false);
    EXPECT_EQ(QPVExchangeDealRequest::GetCommToken(), "short") << "NULL without the flag changes nothing";
    // With the flag set, NULL does clear the token; the flag is what separates "clear it" from
    // "nothing given".
    QPVExchangeDealRequest::SetCommToken(nullptr, true);
    EXPECT_EQ(QPVExchangeDealRequest::GetCommToken(), "");
}

TEST_F(ExchangeDealRequestTest, SmallPredicates) {
    // These three codes count as exit errors; the -1 below shows that being negative is not
    // enough.
    for (int32_t e : {-207001, -204009, -204007})
        EXPECT_EQ(QPVExchangeDealRequest::IsExitError(e), 1) << e;
    EXPECT_EQ(QPVExchangeDealRequest::IsExitError(-1), 0);
    EXPECT_EQ(QPVExchangeDealRequest::IsDigtal("2003"), 1);
    // Every character has to be a digit: a letter, a sign or a leading space is enough to fail,
    // and so is an empty string.
    for (const char* s : {"", "20a3", "-1", " 1"})
        EXPECT_EQ(QPVExchangeDealRequest::IsDigtal(s), 0) << s;
    EXPECT_EQ(QPVExchangeDealRequest::IsDigtal(nullptr), 0);
}

} // namespace
