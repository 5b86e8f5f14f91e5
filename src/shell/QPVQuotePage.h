#pragma once
// What the page registry and the dispatcher hand a quote page beyond what
// every base screen takes. A page implements the parts it has.
#include <cstdint>
#include <string>
#include <vector>

class QPVReportInfo;

class QPVQuotePage {
public:
    virtual ~QPVQuotePage() = default;
    virtual void setM_bHaveToolbar(bool bHave) { (void)bHave; }
    virtual void setReportInfo(const QPVReportInfo& info) { (void)info; }
    virtual void ForceReloadData() {}
    // What an information page shows (its m_nType); -1 when it is none.
    virtual int32_t GetPageType() const { return -1; }
    virtual void SetRealInfoList(const std::vector<std::string>& list, bool bRequest) {
        (void)list;
        (void)bRequest;
    }
    virtual void SetRealInfoContent(const std::string& text) { (void)text; }
    // A wealth product's net-value series (head and records as they came).
    virtual void SetKLineData(const std::vector<uint8_t>& data) { (void)data; }
};
