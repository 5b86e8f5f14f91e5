#pragma once
// Shared pieces of the communication tests: a fixture with the platform in
// virtual time and the cipher key configured, a recording listener, and a
// scripted socket for the reassembly and send-path tests.
#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCSession.h"
#include "comm/QPVExchangeDealRequest.h"
#include "platform/core/RunLoop.h"
#include "platform/testing/HeadlessApp.h"

#include <cstring>
#include <string>
#include <vector>

namespace commtest {

inline constexpr const char* kKey = "83451627";

// What a listener saw of one record (copied: records die with the call).
struct Seen {
    int32_t type = 0;
    int32_t status = 0;
    int32_t total = 0;
    int32_t done = 0;
    int32_t session = 0;
    std::string data; // complete receive: the packet; connected: the login answer
    int refused = -1; // connect failed: the refused flag
    std::string message;
    bool hasMessage = false;
    int remote = -1; // closed: the remote flag
};

inline Seen Copy(const CNI_General* p) {
    Seen s;
    s.type = p->m_nType;
    s.session = p->m_nSession;
    if (auto* r =
            QPVRecordAs<CNI_ReceiveData>(p, p->m_nType == CNI_TYPE_SEND ? CNI_TYPE_SEND : CNI_TYPE_RECEIVE)) {
        s.status = r->m_nStatus;
        s.total = r->m_nTotal;
        s.done = r->m_nDone;
        if (r->m_pData && (r->m_nStatus == CNI_STATUS_COMPLETE || p->m_nType == CNI_TYPE_SEND))
            s.data.assign(r->m_pData, static_cast<std::size_t>(r->m_nTotal));
    } else if (auto* f = QPVRecordAs<CNI_ConnectFailed>(p, CNI_TYPE_CONNECT_FAILED)) {
        s.refused = f->m_cRefused;
        s.hasMessage = f->m_pszMessage != nullptr;
        if (f->m_pszMessage)
            s.message = f->m_pszMessage;
    } else if (auto* c = QPVRecordAs<CNI_Connected>(p, CNI_TYPE_CONNECTED)) {
        if (c->m_pAnswer)
            s.data.assign(c->m_pAnswer, static_cast<std::size_t>(c->m_nAnswerLen));
    } else if (auto* d = QPVRecordAs<CNI_Closed>(p, CNI_TYPE_CLOSED)) {
        s.remote = d->m_bRemoteClose;
    }
    return s;
}

// Records every record it is given; an optional hook runs inside the call.
class Recorder : public QPVCCommMsgBase {
public:
    std::vector<Seen> seen;
    std::function<void(const CNI_General*)> hook;
    int OnCommNotify(QPVCJyDataParse*, const CNI_General* p) override {
        seen.push_back(Copy(p));
        if (hook)
            hook(p);
        return 0;
    }
    std::vector<Seen> Of(int32_t type, int32_t status = -1) const {
        std::vector<Seen> out;
        for (const auto& s : seen)
            if (s.type == type && (status < 0 || s.status == status))
                out.push_back(s);
        return out;
    }
    // The complete packets received, in order.
    std::vector<std::string> Packets() const {
        std::vector<std::string> out;
        for (const auto& s : Of(CNI_TYPE_RECEIVE, CNI_STATUS_COMPLETE))
            out.push_back(s.data);
        return out;
    }
};

// A socket that records what is written and lets the test play the peer.
class FakeSocket : public QPVCDataSocket {
public:
    using QPVCDataSocket::QPVCDataSocket;
    std::vector<std::string> writes;
    int connects = 0;
    bool refuseWrites = false;
    int Connect(const char*, int) override {
        ++connects;
        m_hSocket = 1;
        return 1;
    }
    int Send(const char* p, int32_t n, int) override {
        if (refuseWrites)
            return 0;
        writes.emplace_back(p, static_cast<std::size_t>(n));
        return n;
    }
    void Close() override { closed = true; }
    bool closed = false;
    std::string Written() const {
        std::string all;
        for (const auto& w : writes)
            all += w;
        return all;
    }
};

class FakeSession : public QPVCSession {
public:
    using QPVCSession::QPVCSession;
    FakeSocket* fake = nullptr;

protected:
    std::unique_ptr<QPVCDataSocket> CreateSocket() override {
        auto s = std::make_unique<FakeSocket>(this);
        fake = s.get();
        return s;
    }
};

inline std::string Le32(int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}
inline std::string Le16(uint16_t v) {
    std::string s(2, '\0');
    std::memcpy(s.data(), &v, 2);
    return s;
}
inline std::string QuoteFrame(const std::string& payload) {
    return "2003" + Le32(static_cast<int32_t>(payload.size())) + payload;
}
inline std::string TradeFrame(const std::string& payload) {
    return Le16(2003) + Le32(static_cast<int32_t>(payload.size())) + payload;
}
// A login answer: DataHead of type 0x0122, result at 16, message length at 20, text at 24.
inline std::string LoginAnswer(int16_t result, const std::string& text = "") {
    std::string a = Le16(0x0122) + std::string(14, '\0');
    a += Le16(static_cast<uint16_t>(result)) + std::string(2, '\0');
    a += Le32(static_cast<int32_t>(text.size())) + text;
    return a;
}
// An answer with a 16-byte head of the type and some body bytes.
inline std::string Answer(uint16_t type, const std::string& body) {
    return Le16(type) + std::string(14, '\0') + body;
}

class CommFixture : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_strJYCipherKey.CopyStr(kKey);
    }
    void tearDownPlatform() override {
        QPVCCommDataManager::ResetAllComm();
        QPVExchangeDealRequest::SetCommToken(nullptr, true);
        QPVResetSettingsState();
        // Released sockets linger until their peer closes or a while passes:
        // let that happen now, so that none outlives the test.
        advance(120);
        core::RunLoop::processEvents();
    }

    // A quote session on a scripted socket, logged in (the login ask written and accepted).
    std::unique_ptr<FakeSession> ReadySession(Recorder& rec, int transType = QPV_TRANS_QUOTE) {
        auto s = std::make_unique<FakeSession>(&rec);
        EXPECT_EQ(s->Connect("127.0.0.1", 8001, "", "", transType, 0), 1);
        s->fake->OnConnect(0);
        if (transType == QPV_TRANS_QUOTE) {
            s->fake->OnSend(0);
            Feed(*s, QuoteFrame(LoginAnswer(0)));
        }
        EXPECT_TRUE(s->IsConnect());
        rec.seen.clear();
        return s;
    }
    static void Feed(FakeSession& s, const std::string& bytes) {
        s.fake->OnReceive(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // Completes every write the session hands over (each completion may start the next).
    static void DrainWrites(FakeSession& s) {
        for (std::size_t done = 0; done < s.fake->writes.size(); ++done)
            s.fake->OnSend(0);
    }
};

} // namespace commtest
