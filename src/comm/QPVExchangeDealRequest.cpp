/*
 * Turns records of trading, fund and wealth-product data into request texts, and holds the session
 * token and request counter that the headers draw on. A builder fills a RequestText line by line;
 * Finish then adds the header, appends the text to the caller's buffer and, if asked, hands the
 * buffer to the trading channel. A bad value does not stop the building: it marks the text, and
 * Finish drops it before a request number is used up. Builders that zero passwords in the record
 * do so after the fields are copied and before Finish runs. A token stored by SetCommToken goes
 * into later headers until it is replaced or cleared.
 */
#include "comm/QPVExchangeDealRequest.h"

#include <cstring>
#include <string_view>
#include <strings.h>

#include "base/QPVCSystermConfig.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "platform/core/Codec.h"

namespace {

// The only session record here; code outside reaches it through g_pJYLoginData.
QPVJYSessionData s_session;
// The request number of the Reqno line: rises by one per header that carries it.
uint32_t s_nReqno = 0;

// Taking the array by reference lets N be its real size; a plain pointer does not compile here, so
// a wipe cannot shrink to the size of a pointer. explicit_bzero is used because the compiler may
// drop a memset on memory that is not read again.
template <std::size_t N> void WipeField(char (&field)[N]) {
    explicit_bzero(field, N);
}

// The bytes are zeroed before clear(), which only resets the length and would leave the text in
// memory.
void WipeString(std::string& s) {
    if (!s.empty())
        explicit_bzero(s.data(), s.size());
    s.clear();
}

// The bytes are read as unsigned char because plain char may be signed; 0xE4 would then be
// negative and pass as ASCII. An empty text counts as ASCII.
bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// The wire form of a value: UTF-8 goes out as GB18030, other bytes as they are.
void AppendEncoded(std::string& out, std::string_view v) {
    // ASCII is the same in both encodings, so it skips the conversion. Text that is not valid
    // UTF-8 is passed on unchanged, which keeps a value that is already GB18030 intact in most
    // cases.
    if (IsAscii(v) || !core::isValidUtf8(v)) {
        out.append(v);
        return;
    }
    // For example the three UTF-8 bytes E4 B8 AD become the two bytes D6 D0, so the length on the
    // wire can differ from the length in the record. If the conversion fails, the UTF-8 bytes go
    // out instead.
    std::string gb;
    if (core::utf8ToGb18030(v, gb))
        out.append(gb);
    else
        out.append(v);
    // The converted copy may be a password, so it is wiped like the request text itself.
    WipeString(gb);
}

// CR and LF separate the lines of a request, so a value holding either could end its own line
// early and start another one.
bool BreaksLine(std::string_view v) {
    return v.find_first_of("\r\n") != std::string_view::npos;
}

// One request text being built. A refused value poisons the whole request;
// the text is wiped when it goes out of scope, since it may hold a password.
class RequestText {
public:
    // Room for the largest record and its header, so that no password is
    // left behind in a block the string outgrew.
    RequestText() { m_str.reserve(kRoom); }
    // A copy would be a second block of memory holding the same passwords, so the builders keep
    // one object and chain on references to it.
    RequestText(const RequestText&) = delete;
    RequestText& operator=(const RequestText&) = delete;
    ~RequestText() { WipeString(m_str); }

    // A line of the system's own, CR LF included.
    RequestText& Line(std::string_view line) {
        m_str.append(line);
        return *this;
    }
    // An empty value still gives its line, such as "Price=" followed by CR LF. A refused value is
    // appended too, which keeps the call chain simple; Finish throws the whole text away later.
    RequestText& Value(std::string_view key, std::string_view value) {
        // Checking before the conversion is enough: the bytes of a multi-byte GB18030 character
        // are 0x30 or higher, so encoding cannot bring in a CR or LF.
        if (BreaksLine(value))
            m_bOk = false;
        m_str.append(key);
        AppendEncoded(m_str, value);
        m_str.append("\r\n");
        return *this;
    }
    // A fixed-width text field, read up to its first NUL and never past its width.
    template <std::size_t N> RequestText& Field(std::string_view key, const char (&field)[N]) {
        return Value(key, std::string_view(field, strnlen(field, N)));
    }
    // Needs no check, since the result holds only digits and perhaps a leading minus sign.
    RequestText& Number(std::string_view key, long long n) {
        m_str.append(key);
        m_str.append(std::to_string(n));
        m_str.append("\r\n");
        return *this;
    }
    // For rules that Value cannot see, such as the list separators in GetBatchWithdraw. There is
    // no way back to the good state.
    void Refuse() { m_bOk = false; }
    bool IsOk() const { return m_bOk; }
    std::string& Str() { return m_str; }

private:
    // A reservation, not a limit: a long batch list may outgrow it, and the string then moves to a
    // new block. Requests with passwords should stay below it, header included, because the
    // destructor wipes only the block in use at the end.
    static constexpr std::size_t kRoom = 2048;
    std::string m_str;
    bool m_bOk = true;
};

// Appends the header to h. The token makes it a secret: callers wipe h.
void HeaderText(int32_t nKey, int32_t nMode, std::string& h) {
    h.append("MobileType=" + std::to_string(g_pJYLoginData->MobileType) + "\r\n");
    // The mode is tested bit by bit: 20 is 16 + 4 and drops the Token line, 24 would drop the
    // Reqno line, and 16 keeps both.
    if (!(nMode & QPVExchangeDealRequest::kHeaderNoToken)) {
        h.append("Token=");
        // The token array is read up to its first NUL, so it has to stay terminated.
        AppendEncoded(h, g_pJYLoginData->Token);
        h.append("\r\n");
    }
    h.append(QPVExchangeDealRequest::GetIphoneKey(nKey));
    if (!(nMode & QPVExchangeDealRequest::kHeaderNoReqno))
        h.append(QPVExchangeDealRequest::GetReno());
    h.append(QPVExchangeDealRequest::GetIphoneFrom());
}

// Hands over the whole buffer, including text that stood there before this request. Without a
// channel or a valid buffer nothing is sent and the caller is not told.
void Send(const QPVCHqDataBuffer* pBuffer) {
    if (g_pExchangeComm && pBuffer->IsValid())
        g_pExchangeComm->SendData(pBuffer->m_lpszBuffer(), pBuffer->GetLength());
}

// Appends the text (and, unless bNoHeader, the header) to the buffer.
int32_t Finish(RequestText& t, int32_t nKey, int32_t nMode, QPVCHqDataBuffer* pRetStr, bool bSend,
               bool bNoHeader = false) {
    // This test comes before HeaderText, which would raise the request counter, and before AddStr,
    // so a refused request leaves both counter and buffer as they were.
    if (!t.IsOk())
        return 0;
    // The header is built inside the request text, so the token is wiped together with it when the
    // builder returns. With bNoHeader set, nKey and nMode have no effect.
    if (!bNoHeader)
        HeaderText(nKey, nMode, t.Str());
    pRetStr->AddStr(t.Str().data(), static_cast<int32_t>(t.Str().size()));
    if (bSend)
        Send(pRetStr);
    // The length covers the whole buffer: 40 bytes already there plus a 100-byte request give 140.
    // It does not say whether the text was sent.
    return pRetStr->m_cbBuffer();
}

// Neither header bit is set in 16, so both the Token and Reqno lines are written.
constexpr int32_t kModeAll = 16;
constexpr int32_t kModeNoToken = 20;
// 18 is 16 + 2 and sets neither bit 4 nor bit 8, so HeaderText writes the same lines as for
// kModeAll.
constexpr int32_t kModePassword = 18;

} // namespace

// The extern declaration in the header gives this const pointer external linkage. It is set to a
// constant address, so it is valid before the constructors of other global objects run.
QPVJYSessionData* const g_pJYLoginData = &s_session;

// ---- header

int32_t QPVExchangeDealRequest::AddHeaderEx(int32_t nKey, int32_t nMode, QPVCHqDataBuffer* pRetStr) {
    if (!pRetStr)
        return 0;
    // No RequestText is involved here, so the string with the token has to be wiped by hand below.
    std::string h;
    HeaderText(nKey, nMode, h);
    pRetStr->AddStr(h.data(), static_cast<int32_t>(h.size()));
    WipeString(h);
    return pRetStr->m_cbBuffer();
}

// Writes neither Token nor Reqno, so the text needs no wiping and the request counter stays where
// it is. The order of the lines also differs from HeaderText: from comes before IphoneKey.
int32_t QPVExchangeDealRequest::AddHeaderInfo(int32_t nKey, QPVCHqDataBuffer* pRetStr) {
    if (!pRetStr)
        return 0;
    std::string h = "DeviceType=0\r\nMobileType=" + std::to_string(g_pJYLoginData->MobileType) + "\r\n";
    h.append(GetIphoneFrom());
    h.append(GetIphoneKey(nKey));
    pRetStr->AddStr(h.data(), static_cast<int32_t>(h.size()));
    return pRetStr->m_cbBuffer();
}

std::string QPVExchangeDealRequest::GetIphoneKey(int32_t nKey) {
    return "IphoneKey=" + std::to_string(nKey) + "\r\n";
}

// Each call uses up a number, even if the caller drops the line. After 4294967295 the unsigned
// counter wraps to 0.
std::string QPVExchangeDealRequest::GetReno() {
    return "Reqno=" + std::to_string(++s_nReqno) + "\r\n";
}

// The line is written in every case: a missing configuration, an unset id or an id with a line
// break gives "from=" with nothing behind it. The id is appended without conversion to GB18030.
std::string QPVExchangeDealRequest::GetIphoneFrom() {
    std::string line = "from=";
    if (g_pSystermConfig && g_pSystermConfig->m_strClientFrom.IsValid()) {
        const std::string_view id(g_pSystermConfig->m_strClientFrom.m_lpszBuffer(),
                                  static_cast<std::size_t>(g_pSystermConfig->m_strClientFrom.GetLength()));
        if (!BreaksLine(id))
            line.append(id);
    }
    line.append("\r\n");
    return line;
}

// ---- session token

void QPVExchangeDealRequest::SetCommToken(const QPVCJyDataParse* pParse) {
    if (!pParse)
        return;
    // A reply without a token leaves the kept one in place, so the session goes on with it.
    const char* szToken = pParse->GetToken();
    if (szToken && *szToken)
        SetCommToken(szToken, false);
}

void QPVExchangeDealRequest::SetCommToken(const char* szToken, bool bZero) {
    // Matters only for a null szToken: the token is then cleared with bZero set and kept without
    // it. An empty text clears the token either way, because the copy below starts with a wipe.
    if (bZero)
        WipeField(g_pJYLoginData->Token);
    if (!szToken)
        return;
    // Stops at the NUL or at kTokenMax, whichever comes first, so a longer token is cut and not
    // refused.
    const std::size_t n = strnlen(szToken, QPVJYSessionData::kTokenMax);
    // The field is cleared first, because the copy brings no NUL and a shorter token would
    // otherwise keep the tail of the longer one before it.
    WipeField(g_pJYLoginData->Token);
    std::memcpy(g_pJYLoginData->Token, szToken, n);
}

int QPVExchangeDealRequest::IsExitError(int32_t nError) {
    return nError == -207001 || nError == -204009 || nError == -204007 ? 1 : 0;
}

// Signs, spaces and decimal points fail: "007" gives 1, while "-5", "12.5" and an empty text give
// 0.
int QPVExchangeDealRequest::IsDigtal(const char* sz) {
    if (!sz || !*sz)
        return 0;
    for (; *sz; ++sz)
        if (*sz < '0' || *sz > '9')
            return 0;
    return 1;
}

void QPVExchangeDealRequest::WipeRequest(QPVCHqDataBuffer* pBuffer) {
    if (!pBuffer)
        return;
    // The bytes are zeroed before Free, after which they could no longer be reached through the
    // buffer.
    if (pBuffer->IsValid())
        explicit_bzero(pBuffer->m_lpszBuffer(), static_cast<std::size_t>(pBuffer->m_cbBuffer()));
    pBuffer->Free();
}

void QPVExchangeDealRequest::ResetStateForTests() {
    WipeField(g_pJYLoginData->Token);
    g_pJYLoginData->MobileType = 3;
    s_nReqno = 0;
}

// ---- accounts and login

int32_t QPVExchangeDealRequest::JYLogin(JYLoginData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=100\r\n")
        .Field("account=", pData->m_account)
        .Field("accounttype=", pData->m_accountType)
        .Field("YybCode=", pData->m_cellIndex)
        .Line("MaxCount=10\r\n")
        .Field("password=", pData->m_strPwd)
        .Field("ComPassword=", pData->m_strCommPwd);
    // Has to follow the chain above, which reads the fields, and precedes Finish so that no result
    // of Finish can skip it.
    WipeField(pData->m_strPwd);
    WipeField(pData->m_strCommPwd);
    return Finish(t, pData->m_nKey, kModeNoToken, pRetStr, false);
}

// Takes the same record fields as JYLogin, but its header carries the token. The passwords are
// zeroed on refusal as well.
int32_t QPVExchangeDealRequest::AddAccount(AddAccountData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=208\r\n")
        .Field("account=", pData->m_account)
        .Field("accounttype=", pData->m_accountType)
        .Field("YybCode=", pData->m_cellIndex)
        .Field("password=", pData->m_strPwd)
        .Field("ComPassword=", pData->m_strCommPwd);
    WipeField(pData->m_strPwd);
    WipeField(pData->m_strCommPwd);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::DelAccount(const DelAccountData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=209\r\n")
        .Field("account=", pData->m_account)
        .Field("accounttype=", pData->m_accountType)
        .Field("YybCode=", pData->m_cellIndex);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::GetYYBList(const GetYYBListData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=201\r\n").Field("YybCode=", pData->m_strCode);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::GetQSList(int32_t nKey, QPVCHqDataBuffer* pRetStr) {
    if (!pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=200\r\n");
    return Finish(t, nKey, kModeAll, pRetStr, false);
}

// Like the login, it goes out without the Token line.
int32_t QPVExchangeDealRequest::GetAccount(int32_t nKey, QPVCHqDataBuffer* pRetStr) {
    if (!pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=207\r\n");
    return Finish(t, nKey, kModeNoToken, pRetStr, false);
}

// ---- orders and queries

int32_t QPVExchangeDealRequest::BuyData(const JYBuyData* pData, QPVCHqDataBuffer* pRetStr, bool bSend) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=110\r\nDirection=B\r\n")
        .Field("StockCode=", pData->m_strCode)
        .Field("WTAccountType=", pData->m_accountType)
        .Field("WTAccount=", pData->m_account)
        .Field("Price=", pData->m_strPrice)
        .Field("Volume=", pData->m_strVolume)
        .Number("NeedCheck=", pData->m_nNeedCheck);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, bSend);
}

int32_t QPVExchangeDealRequest::SellData(const JYBuyData* pData, QPVCHqDataBuffer* pRetStr, bool bSend) {
    if (!pData || !pRetStr)
        return 0;
    // The servers expect the account type twice, around the account.
    RequestText t;
    t.Line("Action=110\r\nDirection=S\r\n")
        .Field("StockCode=", pData->m_strCode)
        .Field("WTAccountType=", pData->m_accountType)
        .Field("WTAccount=", pData->m_account)
        .Field("WTAccountType=", pData->m_accountType)
        .Field("Price=", pData->m_strPrice)
        .Field("Volume=", pData->m_strVolume)
        .Number("NeedCheck=", pData->m_nNeedCheck);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, bSend);
}

namespace {
// Shared by the buy and sell inquiries. szHead goes through Line, so it has to be a constant that
// ends in CR LF.
int32_t InquireStock(const JYInquireStockData* pData, QPVCHqDataBuffer* pRetStr, const char* szHead,
                     bool bSend) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line(szHead)
        .Field("StockCode=", pData->m_strCode)
        .Number("StartPos=", pData->m_nStartPos)
        .Number("MaxCount=", pData->m_nMaxCount)
        .Number("NeedCheck=", pData->m_nNeedCheck);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, bSend);
}
} // namespace

int32_t QPVExchangeDealRequest::InquireBuyStock(const JYInquireStockData* pData, QPVCHqDataBuffer* pRetStr,
                                                bool bSend) {
    return InquireStock(pData, pRetStr, "Action=150\r\nDirection=B\r\n", bSend);
}

int32_t QPVExchangeDealRequest::InquireSellStock(const JYInquireStockData* pData, QPVCHqDataBuffer* pRetStr,
                                                 bool bSend) {
    return InquireStock(pData, pRetStr, "Action=151\r\nDirection=S\r\n", bSend);
}

// pData has to point to at least nCount records. Two orders of account A1 with contracts C7 and C8
// give MaxCount=2 and the list ",A1,C7;,A1,C8;": each entry starts with a comma and ends with a
// semicolon.
int32_t QPVExchangeDealRequest::GetBatchWithdraw(const BatchWithdraw* pData, int32_t nCount,
                                                 QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr || nCount < 1)
        return 0;
    RequestText t;
    t.Line("Action=BATCHWITHDRAW\r\nStartPos=0\r\n").Number("MaxCount=", nCount);
    std::string entries;
    for (int32_t i = 0; i < nCount; ++i) {
        // Bounded by the field width like RequestText::Field, which cannot be used here because it
        // would write a line for each value.
        const std::string_view account(pData[i].m_account,
                                       strnlen(pData[i].m_account, sizeof pData[i].m_account));
        const std::string_view contract(pData[i].m_contractNo,
                                        strnlen(pData[i].m_contractNo, sizeof pData[i].m_contractNo));
        // The list separators would split an entry in two.
        if (account.find_first_of(",;") != std::string_view::npos ||
            contract.find_first_of(",;") != std::string_view::npos)
            t.Refuse();
        entries.push_back(',');
        entries.append(account);
        entries.push_back(',');
        entries.append(contract);
        entries.push_back(';');
    }
    // Value checks the joined list for CR and LF, so a line break in one entry refuses the whole
    // batch.
    t.Value("CommBatchEntrustInfo=", entries);
    // Only the key of the first record is used; the keys of the others are ignored.
    return Finish(t, pData[0].m_nKey, kModeAll, pRetStr, false);
}

// The flags are tested in a fixed order and the first match wins. 0xFF04 gives action 186 because
// bit 0x4 comes first; 0x101 gives action 112 with PASSWORDTYPE=1; 0x200 gives action 173 with
// PASSWORDTYPE=2. 0xFF00 also contains 0x100 and 0x200, so it has to be tested before them.
int32_t QPVExchangeDealRequest::GetChangePWData(ChangePWData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    const int32_t nFlags = pData->m_nFlags;
    RequestText t;
    if (nFlags & 0x4) {
        t.Line("Action=186\r\n").Field("password=", pData->m_strOldPwd);
    } else if ((nFlags & 0xFF00) == 0xFF00) {
        // The old password goes out twice, under two keys, and there is no PASSWORDTYPE line.
        t.Line("Action=205\r\n")
            .Field("CheckKEY=", pData->m_strOldPwd)
            .Field("ComPassword=", pData->m_strOldPwd);
    } else {
        // With both bits set, as in 0x300, action 112 wins. With neither set no action line is
        // written, and the text starts at PASSWORDTYPE.
        if (nFlags & 0x100)
            t.Line("Action=112\r\n");
        else if (nFlags & 0x200)
            t.Line("Action=173\r\n");
        t.Line((nFlags & 0x1) ? "PASSWORDTYPE=1\r\n" : "PASSWORDTYPE=2\r\n")
            .Field("password=", pData->m_strOldPwd);
    }
    // Shared by the three branches, so the new password comes last before the header in each of
    // them.
    t.Field("NewPassword=", pData->m_strNewPwd);
    WipeField(pData->m_strOldPwd);
    WipeField(pData->m_strNewPwd);
    return Finish(t, pData->m_nKey, kModePassword, pRetStr, false);
}

// The action comes from the record, so it goes through Field, and a line break in it refuses the
// request. The dates go out as plain integers, without padding or a check of their order.
int32_t QPVExchangeDealRequest::GetQuestDateEx(const GetQuestInfo* pData, QPVCHqDataBuffer* pRetStr,
                                               bool bFlag) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Field("Action=", pData->m_action)
        .Number("BeginDate=", pData->m_nBegDate)
        .Number("EndDate=", pData->m_nEndDate)
        .Number("StartPos=", pData->m_nStartPos)
        .Number("MaxCount=", pData->m_nMaxCount)
        .Number("Volume=", pData->m_nVolume);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, bFlag);
}

// The same record as for GetQuestDateEx, but its two dates are ignored and their lines left out.
int32_t QPVExchangeDealRequest::GetQuestDate(const GetQuestInfo* pData, QPVCHqDataBuffer* pRetStr,
                                             bool bFlag) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Field("Action=", pData->m_action)
        .Number("StartPos=", pData->m_nStartPos)
        .Number("MaxCount=", pData->m_nMaxCount)
        .Number("Volume=", pData->m_nVolume);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, bFlag);
}

int32_t QPVExchangeDealRequest::GetSimpleQuest(const char* szAction, int32_t nKey, QPVCHqDataBuffer* pRetStr,
                                               bool bSend) {
    if (!szAction || !pRetStr)
        return 0;
    RequestText t;
    // Value and not Line, because the text comes from the caller: it is checked for line breaks
    // and gets its CR LF here.
    t.Value("Action=", szAction);
    return Finish(t, nKey, kModeAll, pRetStr, bSend);
}

// ---- funds

namespace {
// The range is fixed at 200 entries from position 0; the record has no say in it. Unlike
// InquireStock, this writes no NeedCheck line.
int32_t FundList(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr, const char* szAction) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line(szAction).Field("StockCode=", pData->m_strFundCode).Line("StartPos=0\r\nMaxCount=200\r\n");
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t FundQuery(QPVCHqDataBuffer* pRetStr, int32_t nKey, const char* szAction) {
    if (!pRetStr)
        return 0;
    RequestText t;
    t.Line(szAction).Line("StartPos=0\r\nMaxCount=200\r\n");
    return Finish(t, nKey, kModeAll, pRetStr, false);
}

// szAmountKey names the line that carries m_strAmount, so one record type serves requests that
// call the amount by different keys.
int32_t FundOrder(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr, const char* szAction,
                  const char* szAmountKey) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line(szAction)
        .Field("FUNDCODE=", pData->m_strFundCode)
        .Field("JJDJGSDM=", pData->m_strGSDM)
        .Field(szAmountKey, pData->m_strAmount);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

// Without bPrice the PRICE line is left out altogether, not sent empty, and the record's price is
// ignored.
int32_t FundOrderEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr, const char* szAction,
                    bool bPrice) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line(szAction)
        .Field("FUNDCODE=", pData->m_strFundCode)
        .Field("WTAccountType=", pData->m_accountType)
        .Field("WTAccount=", pData->m_account);
    if (bPrice)
        t.Field("PRICE=", pData->m_strPrice);
    t.Field("VOLUME=", pData->m_strVolume);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}
} // namespace

int32_t QPVExchangeDealRequest::JJInquireFundBuy(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    return FundList(pData, pRetStr, "Action=150\r\n");
}

int32_t QPVExchangeDealRequest::JJInquireFundSale(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    return FundList(pData, pRetStr, "Action=151\r\n");
}

int32_t QPVExchangeDealRequest::JJInquireFundYuE(QPVCHqDataBuffer* pRetStr, int32_t nKey) {
    return FundQuery(pRetStr, nKey, "Action=137\r\n");
}

int32_t QPVExchangeDealRequest::JJInquireMoney(QPVCHqDataBuffer* pRetStr, int32_t nKey) {
    return FundQuery(pRetStr, nKey, "Action=132\r\n");
}

int32_t QPVExchangeDealRequest::JJInquireFundEx(const InquireFundDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=145\r\n").Field("FUNDCODE=", pData->m_strFundCode).Field("JJDJGSDM=", pData->m_strGSDM);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJInquireGSEx(const InquireJJGSDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=154\r\n").Field("FUNDCODE=", pData->m_strFundCode);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJApply(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr) {
    return FundOrder(pData, pRetStr, "Action=139\r\n", "MONEY=");
}

int32_t QPVExchangeDealRequest::JJRedeem(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr) {
    // The redeemed shares travel under "Price", as the servers expect.
    return FundOrder(pData, pRetStr, "Action=140\r\n", "Price=");
}

int32_t QPVExchangeDealRequest::JJRG(const JJRedeemFundData* pData, QPVCHqDataBuffer* pRetStr) {
    return FundOrder(pData, pRetStr, "Action=144\r\n", "MONEY=");
}

// The only one of the three FundOrderEx callers that sends the price.
int32_t QPVExchangeDealRequest::JJRGEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    return FundOrderEx(pData, pRetStr, "Action=146\r\n", true);
}

int32_t QPVExchangeDealRequest::JJApplyEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    return FundOrderEx(pData, pRetStr, "Action=147\r\n", false);
}

int32_t QPVExchangeDealRequest::JJRedeemEx(const JJRedeemFundDataEx* pData, QPVCHqDataBuffer* pRetStr) {
    return FundOrderEx(pData, pRetStr, "Action=148\r\n", false);
}

int32_t QPVExchangeDealRequest::JJWithdraw(const JJWithdrawData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=141\r\n")
        .Field("ContactID=", pData->m_contractNo)
        .Field("FundAccount=", pData->m_strFundAccount)
        .Field("ENTRUSTDATE=", pData->m_strDate)
        .Field("JJDJGSDM=", pData->m_strGSDM);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJChange(const JJChangeFund* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=143\r\n")
        .Field("ACCOUNTS=", pData->m_strAccounts)
        .Field("OFUNDCODE=", pData->m_strFromCode)
        .Field("IFUNDCODE=", pData->m_strToCode)
        .Field("Volume=", pData->m_strVolume);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

// Inside the class the method name hides the record type of the same name, so the type needs the
// leading "::". The same holds for the other builders written this way.
int32_t QPVExchangeDealRequest::JJFHTypeChange(const ::JJFHTypeChange* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=142\r\n")
        .Field("JJDJGSDM=", pData->m_strGSDM)
        .Field("FUNDCODE=", pData->m_strFundCode)
        .Number("FHTYPE=", static_cast<signed char>(pData->m_cFHType));
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJInZhuCeAccount(const JJInZhuCeAccountData* pData,
                                                 QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=153\r\n")
        .Field("JJDJGSDM=", pData->m_strGSDM)
        .Number("ACTION_IN=", static_cast<signed char>(pData->m_cKind))
        .Field("JJTADM=", pData->m_strTADM);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJInDelAccount(const JJInDelAccountData* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=155\r\n")
        .Field("FUNDACCOUNT=", pData->m_strFundAccount)
        .Field("JJDJGSDM=", pData->m_strGSDM);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJPutAccountInfo(const ::JJPutAccountInfo* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    // The zip code twice and "E_MALL" are what the servers read.
    RequestText t;
    t.Line("Action=185\r\n")
        .Field("ZIPCODE=", pData->m_strZipCode)
        .Field("ADDRESS=", pData->m_strAddress)
        .Field("ID_ADDRESS=", pData->m_strIDAddress)
        .Field("PHONECODE=", pData->m_strPhone)
        .Field("ZIPCODE=", pData->m_strZipCode)
        .Field("FAX=", pData->m_strFax)
        .Field("MOBILETEKEPHONE=", pData->m_strMobile)
        .Field("BEEPPAGER=", pData->m_strPager)
        .Field("E_MALL=", pData->m_strEmail);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJGetAccountInfo(QPVCHqDataBuffer* pRetStr, int32_t nKey) {
    if (!pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=187\r\n");
    return Finish(t, nKey, kModeAll, pRetStr, false);
}

// Uses the same action code as GetChangePWData with flag 0x4, but with other keys and a longer
// record. Three password fields are zeroed here, so the record cannot be used again without
// refilling them.
int32_t QPVExchangeDealRequest::JJChangeServerPW(::JJChangeServerPW* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=186\r\n")
        .Field("operator_no=", pData->m_strOperatorNo)
        .Field("user_type=", pData->m_strUserType)
        .Field("op_password=", pData->m_strOpPassword)
        .Field("menu_id=", pData->m_strMenuId)
        .Field("audit_action=", pData->m_strAuditAction)
        .Field("action_in=", pData->m_strActionIn)
        .Field("client_kind=", pData->m_strClientKind)
        .Field("client_id=", pData->m_strClientId)
        .Field("old_password=", pData->m_strOldPassword)
        .Field("new_password=", pData->m_strNewPassword);
    WipeField(pData->m_strOpPassword);
    WipeField(pData->m_strOldPassword);
    WipeField(pData->m_strNewPassword);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

// ---- wealth products

int32_t QPVExchangeDealRequest::JJProductPurchase_WY(const ::JJProductPurchase_WY* pData,
                                                     QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=11\r\n")
        .Field("Account=", pData->m_account)
        .Number("DeviceType=", static_cast<signed char>(pData->m_cDeviceType));
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJChangeQueryPW_WY(::JJChangeQueryPW_WY* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=11\r\n")
        .Field("Account=", pData->m_account)
        .Field("password=", pData->m_strOldPwd)
        .Field("NewPassword=", pData->m_strNewPwd);
    WipeField(pData->m_strOldPwd);
    WipeField(pData->m_strNewPwd);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

// Direction=1 goes with the contact fields; JJGetAccountInfo_WY sends Direction=0 and leaves them
// out.
int32_t QPVExchangeDealRequest::JJPutAccountInfo_WY(::JJPutAccountInfo_WY* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=13\r\nDirection=1\r\n")
        .Field("Account=", pData->m_account)
        .Field("password=", pData->m_password)
        .Field("PASSWORDTYPE=", pData->m_passwordType)
        .Field("MobileCode=", pData->m_mobileCode)
        .Field("email=", pData->m_email)
        .Field("state=", pData->m_state)
        .Field("city=", pData->m_city)
        .Field("street=", pData->m_street);
    WipeField(pData->m_password);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

// The record is not const because its password is zeroed. A record passed to JJPutAccountInfo_WY
// before would send an empty password here unless it is refilled.
int32_t QPVExchangeDealRequest::JJGetAccountInfo_WY(::JJPutAccountInfo_WY* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Line("Action=13\r\nDirection=0\r\n")
        .Field("Account=", pData->m_account)
        .Field("password=", pData->m_password)
        .Field("PASSWORDTYPE=", pData->m_passwordType);
    WipeField(pData->m_password);
    return Finish(t, pData->m_nKey, kModeAll, pRetStr, false);
}

int32_t QPVExchangeDealRequest::JJAccountQuery_WY(::JJAccountQuery_WY* pData, QPVCHqDataBuffer* pRetStr) {
    if (!pData || !pRetStr)
        return 0;
    RequestText t;
    t.Field("Account=", pData->m_account).Field("password=", pData->m_password);
    WipeField(pData->m_password);
    // The last argument suppresses the header, so the key and the mode 0 have no effect and no
    // request number is used. The caller has to supply the action line and the header.
    return Finish(t, pData->m_nKey, 0, pRetStr, false, true);
}
