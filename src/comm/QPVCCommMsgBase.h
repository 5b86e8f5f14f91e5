#pragma once
#include <cstdint>
#include <vector>

#include "base/QPVCNIRecord.h"
#include "comm/CCommMsg.h"
#include "protocol/QPVhqstruct.h"

class QPVCCommDataManager;

// Base of every object that sends on a channel or listens to one: the link
// to its manager, sending on the manager's session, and the two quote asks
// built here (compound and auto-push) with the splitting of a compound answer.
class QPVCCommMsgBase : public CCommMsg {
public:
    // Nesting depth of compound answers that is still split.
    static constexpr int kMaxCompoundDepth = 8;
    // An ask's length travels in 16 bits.
    static constexpr int32_t kMaxCompoundPart = 32767;

    QPVCCommMsgBase() = default;
    ~QPVCCommMsgBase() override;
    QPVCCommMsgBase(const QPVCCommMsgBase&) = delete;
    QPVCCommMsgBase& operator=(const QPVCCommMsgBase&) = delete;

    // Names the manager this object sends through and registers it as the
    // manager's listener (leaving a manager it was registered with before).
    void SetCommDataManager(QPVCCommDataManager* pManager);
    // Leaves the manager's listener list; also done on destruction.
    void RemoveCommDataManager();
    QPVCCommDataManager* GetCommDataManager() const { return m_pCommDataManager; }

    // Sends on the manager's current session, when there is one; keeps no
    // copy. The session's result (1 queued, 0 refused), 0 without a session.
    int SendData(const char* pData, int32_t nLen);
    // The current session's Close.
    void Disconnect();

    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;

    // The compound ask (RT_COMPOUND_ASK) of the asks in order: u16 0x8FFE,
    // count at 16, the 16-bit lengths from 18, the asks from 18 + 2n. Empties
    // the list. Empty (nothing built, *pnLen untouched) for no asks, or when
    // an ask is empty or longer than kMaxCompoundPart.
    static std::vector<char> GetUnionPack(std::vector<std::vector<char>>& ayReq, int32_t* pnLen);

    // Splits a compound answer (its length from the record) and hands every
    // part to this object's own OnCommNotify as a complete receive record, as
    // if it had arrived alone. Parts are read only inside the answer: a count
    // or length that overruns it ends the split, parts shorter than an answer
    // head are skipped, and compound parts nest at most kMaxCompoundDepth deep.
    int DealCompAsk(std::uintptr_t wParam, const char* pHead, const CNI_ReceiveData* pInfo2);

    // The auto-push ask (RT_AUTOPUSH_ASK) of the distinct current stocks, or
    // empty with *lRetLen 0 when auto-push is off (or the list would not fit
    // the 16-bit length).
    static std::vector<char> GetEveryReqData(const std::vector<const CodeInfo*>& ayCurStock, int nPacketIndex,
                                             int16_t* lRetLen, int lLoginSrv);
    // Appends each non-NULL source code the target does not hold yet; the target's count.
    static int GetEveryCodeAy(const std::vector<const CodeInfo*>& aySrc, std::vector<const CodeInfo*>& ayDes,
                              int lLoginSrv);
    static int IsInStockArray(const CodeInfo* pCode, const std::vector<const CodeInfo*>& ayStock);
    // 1 for the same code type and code text (ASCII case ignored, at most 6
    // characters, ending at a NUL); 0 otherwise or for NULL.
    static int VraCompareCode(const CodeInfo* pSrc, const CodeInfo* pDes);

    // The manager is going away (it clears its listeners' links).
    void DetachCommDataManager(const QPVCCommDataManager* pManager);

protected:
    QPVCCommDataManager* m_pCommDataManager = nullptr;

private:
    static int s_nCompDepth;
};
