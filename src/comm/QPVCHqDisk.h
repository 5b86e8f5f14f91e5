#pragma once
#include <cstdint>

#include "protocol/QPVhqstruct.h"

class QPVCCommDataManager;

// The quote data disk cache. It is switched off: ISDisk answers false and
// every operation that would read, write or answer from disk does nothing,
// so every quote answer comes from the server and no file is touched.
class QPVCHqDisk {
public:
    QPVCHqDisk() = default;
    explicit QPVCHqDisk(QPVCCommDataManager* pComm) { CHqDisk_(pComm); }
    ~QPVCHqDisk() { WriteData(); }
    QPVCHqDisk(const QPVCHqDisk&) = delete;
    QPVCHqDisk& operator=(const QPVCHqDisk&) = delete;

    // Links the cache to the quote manager; the cache file would be loaded only with ISDisk.
    void CHqDisk_(QPVCCommDataManager* pComm) { m_pComm = pComm; }
    bool ISDisk() const { return false; }
    void startDriverThread(const char* pRequest, int32_t nLen, bool bDisk);
    void HandleHqData(const char* pAnswer, const CodeInfo* pCode);
    int WriteDayData(const CodeInfo* pCode, const void* pData, int32_t nSize);
    int WriteData() { return 1; }

    QPVCCommDataManager* GetCommDataManager() const { return m_pComm; }

private:
    QPVCCommDataManager* m_pComm = nullptr;
};
