/*
 * Serves framed, enciphered requests over sockets and spoils the answers as a fault script asks.
 * Bytes go from onBytes() through the connection's FrameReader to handle(), which deciphers,
 * parses and checks the request, gets a reply and queues the encoded frame. pump() then sends one
 * queued answer at a time through send() or sendByte(), and finishOne() starts the next.
 * Connections live in m_connections under an id, and absence from that map marks one as closed.
 * Violations are recorded without stopping the request, unless falling Reqnos are set to be
 * rejected.
 */
#include "TradeServer.h"

#include "Cipher.h"
#include "DataFile.h"
#include "Frame.h"
#include "Request.h"

#include "platform/core/Timer.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"

#include <cstdint>
#include <deque>

namespace tradesim {

// One queued answer with the faults that concern its sending; faults that change its content are
// already in bytes.
struct TradeServer::Outgoing {
    std::string bytes;     // garbage (if any) and the frame
    std::size_t cut = 0;   // close after this many bytes (0: send all)
    bool split = false;
    double delay = 0;
    bool closeAfter = false;
    std::string note;
};

struct TradeServer::Connection {
    std::uint64_t id = 0;
    std::unique_ptr<net::AsyncSocket> socket;
    FrameReader reader;
    std::size_t answers = 0;
    std::deque<Outgoing> queue;
    // Set while the front of queue is being sent or waits for its delay; pump() starts nothing
    // more until finishOne() clears it.
    bool busy = false;
    // The reader's totals at the last check, so that onBytes() flags just the increase.
    std::size_t skippedSeen = 0;
    std::size_t badHeadsSeen = 0;
    bool deaf = false; // the stop-reading fault: what comes in is no longer read

    explicit Connection(std::size_t maxPayload) : reader(maxPayload) {}
};

namespace {

// A test server needs few; the bound keeps a runaway client from piling up.
constexpr std::size_t kMaxConnections = 64;

std::string defaultMessage(long error) {
    switch (error) {
    case -207001:
        return "会话超时，请重新登录";
    case -204009:
        return "您的账号已在别处登录";
    case -204007:
        return "登录已失效，请重新登录";
    default:
        return "系统繁忙，请稍后再试";
    }
}

} // namespace

TradeServer::TradeServer(Options options) : m_options(std::move(options)) {
    Brokerage::Options b;
    b.seed = m_options.seed;
    b.today = m_options.today;
    b.timeOfDay = m_options.timeOfDay;
    b.checkToken = m_options.checkToken;
    b.priceStepSeconds = m_options.priceStepSeconds;
    m_brokerage = std::make_unique<Brokerage>(b);
    // The shifts and xors in junk() cannot leave a zero state; the + 1 gives seed 0 the state 1.
    m_junkState = m_options.seed * 0x9E3779B97F4A7C15ull + 1;
}

TradeServer::~TradeServer() {
    stop();
}

void TradeServer::say(const std::string& line) {
    if (m_options.log)
        m_options.log(line);
}

void TradeServer::flag(const std::string& kind, const std::string& detail) {
    m_violations.push_back({kind, detail});
    say("protocol: " + kind + (detail.empty() ? "" : " (" + detail + ")"));
}

bool TradeServer::start(std::string* error) {
    DataFile data;
    if (!m_options.dataDir.empty()) {
        std::string path = m_options.dataDir + "/" + kDataFileName;
        if (!DataFile::load(path, data, error))
            return false;
    } else if (!m_options.dataText.empty()) {
        data = DataFile::parse(m_options.dataText);
    } else {
        if (error)
            *error = "no data: give a data folder or the data text";
        return false;
    }
    // Errors found while parsing are logged and do not stop the start. load() may also succeed and
    // still leave a text, which is logged in the same way.
    for (const auto& e : data.errors())
        say("data: " + e);
    std::string loadError;
    if (!m_brokerage->load(data, &loadError)) {
        if (error)
            *error = loadError;
        return false;
    }
    if (!loadError.empty())
        say("data: " + loadError);
    m_key = !m_options.key.empty() ? m_options.key
                                   : (!m_brokerage->cipherKey().empty() ? m_brokerage->cipherKey() : kDefaultKey);
    if (!Cipher::isValidKey(m_key)) {
        if (error)
            *error = "the cipher key must be non-empty ASCII";
        return false;
    }
    std::string scriptError;
    if (!m_script.add(m_options.script, &scriptError)) {
        if (error)
            *error = "script: " + scriptError;
        return false;
    }
    // Listening starts last, once data, key and script are in place, and onAccept is set before
    // listen() so that no connection arrives without a handler.
    m_listener = std::make_unique<net::AsyncListener>();
    m_listener->onAccept = [this](std::unique_ptr<net::AsyncSocket> s) { accept(std::move(s)); };
    if (!m_listener->listen(m_options.host, m_options.port, error))
        return false;
    // With port 0 in the options the system chose the number; setRefusing() needs it to listen on
    // the same port again.
    m_port = m_listener->port();
    // A standing refuse rule still listens first, which fixes the port number, and then closes the
    // listener.
    if (m_script.standing(FaultScript::Verb::Refuse))
        m_listener->close();
    say("listening on " + m_options.host + ":" + std::to_string(m_port) +
        (m_script.standing(FaultScript::Verb::Refuse) ? " (refusing connections)" : ""));
    return true;
}

// Dropping the connections also disarms pending timers: they hold weak pointers, whose lock()
// fails once the connection is gone, so they do nothing. Violations, counters and the last Reqno
// of each client are kept.
void TradeServer::stop() {
    if (m_listener)
        m_listener->close();
    for (auto& [id, c] : m_connections)
        if (c->socket)
            c->socket->disconnect();
    m_connections.clear();
}

bool TradeServer::isListening() const {
    return m_listener && m_listener->isListening();
}

// Connections already open are left alone. Before start() there is no listener, and false comes
// back with error untouched.
bool TradeServer::setRefusing(bool refusing, std::string* error) {
    if (!m_listener)
        return false;
    if (refusing) {
        m_listener->close();
        return true;
    }
    if (m_listener->isListening())
        return true;
    return m_listener->listen(m_options.host, m_port, error);
}

void TradeServer::setPriceSource(std::shared_ptr<PriceSource> source) {
    m_brokerage->setPriceSource(std::move(source));
}

void TradeServer::accept(std::unique_ptr<net::AsyncSocket> socket) {
    // Checked before the script is asked, so a connection over the limit takes no Drop rule.
    if (m_connections.size() >= kMaxConnections) {
        say("too many connections: one refused");
        socket->disconnect();
        return;
    }
    if (m_script.takeConnectionRule(FaultScript::Verb::Drop)) {
        say("fault: dropped a connection");
        socket->disconnect();
        return;
    }
    auto c = std::make_shared<Connection>(m_options.maxPayload);
    c->id = ++m_nextId;
    c->socket = std::move(socket);
    std::uint64_t id = c->id;
    // The callbacks hold the id, not the connection: a shared pointer kept in its own socket would
    // keep the connection alive in a circle.
    c->socket->onRead = [this, id](std::string_view bytes) { onBytes(id, bytes.data(), bytes.size()); };
    c->socket->onDisconnected = [this, id](net::SocketError, const std::string&) { m_connections.erase(id); };
    m_connections[id] = c;
}

void TradeServer::close(std::uint64_t id) {
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    auto c = it->second;
    // Taken out of the map before disconnect(), so that a nested call finds the connection closed;
    // the local pointer keeps it alive until the end.
    m_connections.erase(it);
    if (c->socket)
        c->socket->disconnect();
}

void TradeServer::onBytes(std::uint64_t id, const char* data, std::size_t length) {
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    // A copy, since a fault in handle() may erase the map entry while the connection is still in
    // use here.
    std::shared_ptr<Connection> c = it->second;
    if (c->deaf)
        return;
    auto payloads = c->reader.feed(std::string_view(data, length));
    // The reader counts from the start of the connection: 10 seen before and 15 now flags 5 bytes.
    if (c->reader.skippedBytes() != c->skippedSeen) {
        flag("garbage", std::to_string(c->reader.skippedBytes() - c->skippedSeen) + " bytes outside frames");
        c->skippedSeen = c->reader.skippedBytes();
    }
    if (c->reader.badHeads() != c->badHeadsSeen) {
        flag("bad-head", "frame length negative or too large");
        c->badHeadsSeen = c->reader.badHeads();
    }
    for (const auto& p : payloads) {
        if (m_connections.find(id) == m_connections.end())
            return; // closed by a fault while answering
        handle(c, p);
    }
}

void TradeServer::handle(const std::shared_ptr<Connection>& c, const std::string& payload) {
    std::string plain = Cipher::apply(m_key, payload);
    Request q = Request::parse(plain);
    std::string action = q.action();
    std::string key = q.get("IphoneKey");
    std::string client = q.get("from");

    if (!q.strayLines().empty())
        flag("stray-line", std::to_string(q.strayLines().size()) + " line(s) without '=' (Action " +
                               (action.empty() ? std::string("?") : action) + ")");
    for (const auto& k : q.badTextKeys())
        flag("bad-text", "value of " + k + " is not GB18030");
    if (action.empty())
        flag("no-action", "the request has no Action line");
    for (const char* k : {"Action", "Token", "IphoneKey", "Reqno"})
        if (q.all(k).size() > 1)
            flag("duplicate-header", std::string(k) + " given " + std::to_string(q.all(k).size()) + " times (Action " +
                                         (action.empty() ? std::string("?") : action) + ")");
    long long keyValue = 0;
    if (!q.has("IphoneKey"))
        flag("no-iphonekey", "Action " + action);
    else if (!Request::parseInt(key, keyValue) || keyValue < INT32_MIN || keyValue > INT32_MAX)
        flag("bad-iphonekey", "Action " + action);

    bool reqnoBad = false;
    long long reqno = 0;
    if (!Request::parseInt(q.get("Reqno"), reqno)) {
        flag("reqno-missing", "Action " + action);
    } else {
        // The last Reqno is kept per "from" value for the whole server, so a new connection does
        // not reset it, and clients that send no "from" share one entry. The first number is
        // accepted whatever it is.
        auto [it, fresh] = m_reqno.try_emplace(client, reqno);
        if (!fresh) {
            // Reqno 1 is a client that started again.
            if (reqno <= it->second && reqno != 1) {
                flag("reqno-not-rising", "client '" + client + "': " + std::to_string(reqno) + " after " +
                                             std::to_string(it->second));
                reqnoBad = true;
            }
            // Stored even when it fell: after 5, a 3 is flagged, but the 4 that follows rises from
            // 3 and passes.
            it->second = reqno;
        }
    }

    auto rules = m_script.take(action);
    std::string faults;
    for (const auto& r : rules)
        faults += (faults.empty() ? "" : ", ") + r.text;
    // The number is that of the next answer; a request left unanswered does not use it up, so it
    // can appear in the log again.
    std::string head = "#" + std::to_string(m_answered + 1) + " c" + std::to_string(c->id) + " Action=" +
                       (action.empty() ? "?" : action) + " IphoneKey=" + key + " Reqno=" + std::to_string(reqno);
    // These faults end the request before the brokerage sees it: an order in it is not placed and
    // m_answered does not move. The first such rule in the list decides.
    for (const auto& r : rules) {
        if (r.verb == FaultScript::Verb::Silent) {
            say(head + " -> no answer (fault: " + r.text + ")");
            return;
        }
        if (r.verb == FaultScript::Verb::StopReading) {
            say(head + " -> no answer, the connection is no longer read (fault: " + r.text + ")");
            c->deaf = true;
            return;
        }
        if (r.verb == FaultScript::Verb::CloseBeforeReply) {
            say(head + " -> closed before answering (fault: " + r.text + ")");
            close(c->id);
            return;
        }
    }

    Reply reply(action, key);
    // The last error rule wins. Its reply stands in for the brokerage's, which is not asked, so
    // the request has no effect there.
    const FaultScript::Rule* error = nullptr;
    for (const auto& r : rules)
        if (r.verb == FaultScript::Verb::Error)
            error = &r;
    if (error) {
        reply.fail(error->number, error->message.empty() ? defaultMessage(error->number) : error->message);
    } else if (reqnoBad && m_options.rejectFallingReqno) {
        reply.fail(Brokerage::kErrMalformed, "请求序号错误");
    } else {
        reply = m_brokerage->answer(q);
    }
    Outgoing out;
    for (const auto& r : rules) {
        switch (r.verb) {
        case FaultScript::Verb::NoKey:
            reply.withIphoneKey = false;
            break;
        // Flipping bit 30 keeps the value within 32 bits: key 5 becomes 1073741829. A missing key
        // counts as 0.
        case FaultScript::Verb::WrongKey:
            // A key no screen holds: the screens number theirs upwards from
            // small values, so a neighbour might still belong to one.
            reply.iphoneKey = std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(keyValue) ^ 0x40000000u));
            break;
        case FaultScript::Verb::OtherAction:
            // The rule's own text if it has one; else 114, or 113 when the request was 114 itself,
            // so that the action differs.
            reply.action = !r.message.empty() ? r.message : Request::upper(action) == "114" ? "113" : "114";
            break;
        case FaultScript::Verb::NoIndexFields:
            reply.removeFieldsEndingWith("Index");
            break;
        case FaultScript::Verb::RaggedRows: {
            auto& rows = reply.mutableRows();
            // Rows 1, 3, 5 and so on lose their last cell; row 0 stays whole.
            for (std::size_t k = 1; k < rows.size(); k += 2)
                if (!rows[k].empty())
                    rows[k].pop_back();
            break;
        }
        case FaultScript::Verb::NoMaxCount:
            reply.removeField("MaxCount");
            break;
        case FaultScript::Verb::NoMessage:
            reply.withErrorMessage = false;
            break;
        case FaultScript::Verb::ShortGrid:
            // The min keeps resize() from padding a grid that is shorter than 20 bytes.
            if (reply.isBinary())
                reply.mutableBinary().resize(std::min<std::size_t>(reply.mutableBinary().size(), 20));
            break;
        case FaultScript::Verb::RaggedGrid:
            if (reply.isBinary() && !reply.mutableBinary().empty())
                reply.mutableBinary().pop_back();
            break;
        case FaultScript::Verb::EmptyGrid:
            if (reply.isBinary())
                reply.mutableBinary().clear();
            break;
        case FaultScript::Verb::NoAction:
            reply.withAction = false;
            break;
        case FaultScript::Verb::Garbage:
            out.bytes += junk(static_cast<std::size_t>(r.number));
            break;
        case FaultScript::Verb::Split:
            out.split = true;
            break;
        case FaultScript::Verb::Slow:
            out.delay = r.seconds;
            break;
        default:
            break;
        }
    }
    std::string frame = Frame::encode(reply.encode());
    out.bytes += frame;
    // Half of the frame after all of the junk: 10 junk bytes and a 100-byte frame give 110 - 100 +
    // 50 = 60. It needs the finished bytes, hence a loop of its own.
    for (const auto& r : rules)
        if (r.verb == FaultScript::Verb::CloseMidFrame)
            out.cut = out.bytes.size() - frame.size() + frame.size() / 2;
    ++m_answered;
    ++c->answers;
    // Counted per connection when an answer is queued; the answer that reaches the number is still
    // sent before finishOne() closes.
    if (const auto* rule = m_script.standing(FaultScript::Verb::CloseAfter))
        if (rule->number > 0 && c->answers >= static_cast<std::size_t>(rule->number))
            out.closeAfter = true;
    say(head + " -> ErrorNo=" + std::to_string(reply.errorNo) + " (" + std::to_string(frame.size()) + " bytes)" +
        (faults.empty() ? "" : " faults: " + faults));
    c->queue.push_back(std::move(out));
    pump(c);
}

void TradeServer::pump(const std::shared_ptr<Connection>& c) {
    if (c->busy || c->queue.empty())
        return;
    c->busy = true;
    const Outgoing& o = c->queue.front();
    // A split answer takes its delay as the gap between bytes in sendByte(), so it does not wait
    // here.
    if (o.delay > 0 && !o.split) {
        // Weak, so the timer does not keep a closed connection alive. busy stays set meanwhile,
        // and later answers wait behind this one.
        std::weak_ptr<Connection> weak = c;
        core::Timer::once(o.delay, [this, weak] {
            if (auto live = weak.lock())
                send(live);
        });
        return;
    }
    send(c);
}

void TradeServer::send(const std::shared_ptr<Connection>& c) {
    // The caller's pointer can outlive a close(), so the map is asked.
    if (m_connections.find(c->id) == m_connections.end())
        return;
    const Outgoing& o = c->queue.front();
    if (o.split) {
        sendByte(c, 0);
        return;
    }
    std::size_t n = o.cut > 0 ? o.cut : o.bytes.size();
    c->socket->write(o.bytes.data(), n);
    // No finishOne() here: close() drops the connection together with the answers still queued.
    if (o.cut > 0) {
        say("fault: closed in the middle of a frame");
        close(c->id);
        return;
    }
    finishOne(c);
}

// Writes the byte at index at and sets a timer for the next. The call that finds at equal to the
// end finishes the answer, one gap after its last byte: 100 bytes at the default 0.002 s take
// about 0.2 s.
void TradeServer::sendByte(const std::shared_ptr<Connection>& c, std::size_t at) {
    if (m_connections.find(c->id) == m_connections.end())
        return;
    const Outgoing& o = c->queue.front();
    std::size_t end = o.cut > 0 ? o.cut : o.bytes.size();
    if (at >= end) {
        if (o.cut > 0) {
            close(c->id);
            return;
        }
        finishOne(c);
        return;
    }
    c->socket->write(o.bytes.data() + at, 1);
    double gap = o.delay > 0 ? o.delay : m_options.splitGapSeconds;
    std::weak_ptr<Connection> weak = c;
    core::Timer::once(gap, [this, weak, at] {
        if (auto live = weak.lock())
            sendByte(live, at + 1);
    });
}

void TradeServer::finishOne(const std::shared_ptr<Connection>& c) {
    // Read before pop_front() destroys the answer.
    bool closeNow = c->queue.front().closeAfter;
    c->queue.pop_front();
    // Cleared before pump(), which would otherwise return at once and leave the queue standing.
    c->busy = false;
    if (closeNow) {
        say("fault: closed after the answer");
        close(c->id);
        return;
    }
    pump(c);
}

// A xorshift generator whose state carries over from call to call, so the same seed and the same
// order of faults give the same junk. Skipped bytes are not counted, so the result has n bytes.
std::string TradeServer::junk(std::size_t n) {
    std::string out;
    out.reserve(n);
    while (out.size() < n) {
        m_junkState ^= m_junkState << 13;
        m_junkState ^= m_junkState >> 7;
        m_junkState ^= m_junkState << 17;
        auto b = static_cast<unsigned char>(m_junkState & 0xFF);
        // No marker byte: the junk must not look like the start of a frame.
        if (b == 0xD3)
            continue;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

} // namespace tradesim
