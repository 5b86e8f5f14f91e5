#pragma once
#include <memory>
#include <string>

#include "Market.h"
#include "Session.h"

namespace quotesim {

class ByteWriter;

struct ServiceOptions {
    // A server-file or extern-file request whose CRC matches the current
    // copy: answered again (true) or not at all (false). Forced requests are
    // always answered.
    bool resendUnchangedFiles = true;
    // Bars per K-line answer at most.
    int maxBars = 1000;
};

// Answers every request type of the quote protocol from the market.
class QuoteService : public Responder {
public:
    QuoteService(std::shared_ptr<Market> market, ServiceOptions options = {});

    void answer(std::string_view request, Session& session, std::vector<std::string>& out) override;
    std::string push(const Session& session) override;

    Market& market() { return *m_market; }

    // Record encoders, also used to build expected bytes in tests.
    void writeRealTime(ByteWriter& w, const Security& s, const Snapshot& sn, std::int32_t sortValue);
    void writeRecord(ByteWriter& w, const Security& s, const Snapshot& sn);
    std::string initBlock(const Exchange& e, bool withStocks);
    // The server's sort value of a security for a sort column (INT32_MIN: none).
    std::int32_t sortValue(const Security& s, const Snapshot& sn, std::uint32_t column);

private:
    std::shared_ptr<Market> m_market;
    ServiceOptions m_opt;
};

} // namespace quotesim
