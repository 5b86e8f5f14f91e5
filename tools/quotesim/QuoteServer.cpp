/*
 * Accepts quote clients, cuts what they send into "2003" frames, and has a Responder produce the
 * answers, while the configured faults bend or hold back what goes out. A request runs from
 * onRead() through handle() to send() and write(); pushes from the timer join that path at send().
 * The faults are looked up afresh for every request and push, so changed options act on open
 * connections too. Connections are kept in a map by id, and code that runs later or after a
 * possible close looks the id up again instead of holding on to a pointer.
 */
#include "QuoteServer.h"

#include "Bytes.h"
#include "Protocol.h"
#include "Text.h"

#include "platform/core/Timer.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace quotesim {

namespace {

// State of one client. `in` holds received bytes that do not yet make a whole frame, and `answers`
// runs on over the life of the connection, which is what the close faults count against.
struct Connection {
    int id = 0;
    std::unique_ptr<net::AsyncSocket> socket;
    std::string in;
    bool loginAnswered = false;
    bool closed = false;
    int answers = 0;  // answer frames sent after the login answer
    bool deaf = false;  // stop-reading: what comes in is dropped unread
    bool asked = false;  // an ask with a head came before (for stale answers)
    std::uint8_t lastIndex = 0;
    std::uint32_t lastKey = 0;
    Session session;
};

std::string hex4(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return b;
}

// A short description of a request for the log.
std::string describe(std::string_view req) {
    // The optional fields are added only as far as the request reaches: the ask head needs 20
    // bytes, and the code type at 20 with its six code bytes at 22 needs 28. Codes with
    // unprintable bytes are left out to keep the log readable.
    ByteReader r(req);
    std::uint16_t type = r.u16(0);
    std::string s = "0x" + hex4(type);
    const char* name = proto::typeName(type);
    if (*name)
        s += std::string(" ") + name;
    if (req.size() >= proto::kAskHead) {
        char b[96];
        std::snprintf(b, sizeof b, " idx=%u key=%08X size=%d opt=%04X", r.u8(2), r.u32(4), r.i16(16), r.u16(18));
        s += b;
        if (req.size() >= 28 && r.u16(20) != 0) {
            std::string code = r.text(22, 6);
            bool printable = true;
            for (char c : code)
                printable = printable && c >= 0x20 && c < 0x7F;
            if (printable)
                s += " code=" + hex4(r.u16(20)) + ":" + code;
        }
    }
    s += " len=" + std::to_string(req.size());
    return s;
}

// Junk for between frames: stray '2's and partial markers, never "2003".
std::string junk(unsigned n) {
    // The explicit lengths keep the NUL bytes. A piece ending in "20" before a real frame gives
    // "202003", where the marker starts at the third byte, so a reader must not skip ahead after a
    // partial match.
    static const std::string_view kJunk[] = {
        std::string_view("\x32\x30\x30x", 4), std::string_view("\xFF\x32\x00", 3), std::string_view("junk", 4),
        std::string_view("\x32\x30", 2), std::string_view("\x00\x32\x32\x30\x30\x32", 6), std::string_view("2002", 4),
    };
    return std::string(kJunk[n % 6]);
}

} // namespace

// The working half of the server, held by shared_ptr so that timer callbacks can keep a weak
// reference and do nothing once it is gone.
struct QuoteServer::Impl : std::enable_shared_from_this<QuoteServer::Impl> {
    ServerOptions opt;
    std::shared_ptr<Responder> responder;
    std::function<void(const std::string&)>* onLog = nullptr;
    net::AsyncListener listener;
    std::uint16_t boundPort = 0;
    bool running = false;
    std::map<int, std::unique_ptr<Connection>> conns;
    // Connections that close() took out of the map. They are parked rather than destroyed because
    // callers up the stack may still hold a reference to them.
    std::vector<std::unique_ptr<Connection>> closedConns;
    // Ids are not reset by a stop, so a delayed write from before a restart cannot find a newer
    // connection under its old id.
    int nextId = 1;
    int requests = 0;
    int writeCount = 0;
    unsigned junkCounter = 0;
    core::Timer pushTimer;

    void log(const std::string& line) {
        if (onLog && *onLog)
            (*onLog)(line);
    }

    bool listen(std::string* error) {
        listener.onAccept = [this](std::unique_ptr<net::AsyncSocket> s) { accept(std::move(s)); };
        // Once a port has been bound it is used again, so clients find the server at the same
        // place after a restart. With opt.port 0 the system picks a port the first time, and that
        // one is kept.
        if (!listener.listen(opt.host, boundPort ? boundPort : opt.port, error))
            return false;
        boundPort = listener.port();
        return true;
    }

    void accept(std::unique_ptr<net::AsyncSocket> s) {
        // Parked connections are released here or in stopAll(), whichever comes first.
        closedConns.clear();
        if (opt.faults.refuseConnections) {
            s->disconnect();
            return;
        }
        auto c = std::make_unique<Connection>();
        c->id = nextId++;
        c->session.id = c->id;
        int id = c->id;
        c->socket = std::move(s);
        // The callbacks capture the id and not the connection, so bytes that arrive after close()
        // find nothing and are ignored.
        c->socket->onRead = [this, id](std::string_view bytes) { onRead(id, bytes); };
        c->socket->onDisconnected = [this, id](net::SocketError, const std::string&) {
            log("#" + std::to_string(id) + " disconnected by the client");
            conns.erase(id);
        };
        log("#" + std::to_string(id) + " connected");
        conns.emplace(id, std::move(c));
    }

    Connection* find(int id) {
        auto it = conns.find(id);
        return it == conns.end() || it->second->closed ? nullptr : it->second.get();
    }

    // Moves the connection from conns to closedConns. The reference stays valid for the caller,
    // but find() no longer returns it.
    void close(Connection& c, const char* why) {
        if (c.closed)
            return;
        c.closed = true;
        c.socket->disconnect();
        log("#" + std::to_string(c.id) + " closed: " + why);
        auto it = conns.find(c.id);
        if (it != conns.end()) {
            // The socket object stays alive until the server goes, so that
            // what it still has queued reaches the client.
            closedConns.push_back(std::move(it->second));
            conns.erase(it);
        }
    }

    void onRead(int id, std::string_view bytes) {
        Connection* c = find(id);
        if (!c)
            return;
        if (c->deaf)
            return;
        c->in.append(bytes.data(), bytes.size());
        // Bounded: each pass consumes at least one byte or stops.
        while (!c->closed) {
            std::size_t p = c->in.find("2003");
            if (p == std::string::npos) {
                // A marker may be split between two reads, so the last three bytes are kept:
                // "xx200" shrinks to "200", and a following "3" completes it.
                if (c->in.size() > 3)
                    c->in.erase(0, c->in.size() - 3);
                return;
            }
            if (p > 0)
                c->in.erase(0, p);
            if (c->in.size() < proto::kFrameHead)
                return;
            std::int32_t len = ByteReader(c->in).i32(4);
            if (len < 0 || static_cast<std::size_t>(len) > proto::kMaxRequest) {
                log("#" + std::to_string(id) + " bad frame length " + std::to_string(len) + ", skipped");
                // Only the marker is dropped, not the length, so the search goes on in the bytes
                // right behind it and can pick up a real frame there.
                c->in.erase(0, 4);
                continue;
            }
            if (c->in.size() < proto::kFrameHead + static_cast<std::size_t>(len))
                return;
            // The payload is copied out and removed from the buffer first, since handle() may
            // clear the buffer or close the connection.
            std::string payload = c->in.substr(proto::kFrameHead, static_cast<std::size_t>(len));
            c->in.erase(0, proto::kFrameHead + static_cast<std::size_t>(len));
            handle(*c, payload);
            // handle() may have closed the connection, in which case find() returns null and the
            // bytes left over are not processed.
            c = find(id);
            if (!c)
                return;
        }
    }

    // Order matters here: stop-reading comes first, then keep-alive and login, which may be
    // shorter than an ask head, then the silent fault, and only then the length check for ordinary
    // asks.
    void handle(Connection& c, const std::string& req) {
        ++requests;
        std::string tag = "#" + std::to_string(c.id) + " ";
        ByteReader r(req);
        std::uint16_t type = req.size() >= 2 ? r.u16(0) : 0;
        std::vector<std::string> parts;
        // A compound is split before anything is answered because the fault lookup takes the types
        // of its parts as well as its own.
        bool compoundOk = type == proto::Compound && req.size() >= proto::kAskHead && splitCompound(req, parts);
        std::vector<std::uint16_t> types{type};
        for (const std::string& part : parts)
            if (part.size() >= 2)
                types.push_back(ByteReader(part).u16(0));
        auto aimOf = [this](const char* word) {
            auto it = opt.faults.aims.find(word);
            return it == opt.faults.aims.end() ? std::uint16_t(0) : it->second.type;
        };
        const std::uint16_t noDataType = aimOf("no-data");
        const Faults f = opt.faults.forAsk(types);

        // This fault and silent wait for an accepted login, so a client can still get through the
        // handshake first.
        if (f.stopReading && c.loginAnswered) {
            log(tag + describe(req) + " -> not answered, the connection is no longer read (stop-reading)");
            c.deaf = true;
            c.in.clear();
            return;
        }
        if (req.size() == 4 && type == proto::KeepAlive) {
            if (f.silent && c.loginAnswered) {
                log(tag + "keep-alive (silent)");
                return;
            }
            log(tag + "keep-alive");
            // The type 0x0905 low byte first and two zero bytes; the explicit length keeps the
            // NULs. This answer has no 16-byte head.
            std::string ka("\x05\x09\x00\x00", 4);
            send(c, {ka}, false, f);
            return;
        }
        if (type == proto::ServerLogin) {
            if (f.noLogin) {
                log(tag + describe(req) + " -> not answered (no-login)");
                return;
            }
            ByteWriter w;
            w.raw(proto::answerHead(req, proto::ServerLogin));
            // Behind the head come a 16-bit result (0 accepted, 1 refused), a 16-bit zero, the
            // 32-bit length of the text and the text itself, whose length is counted in GB bytes
            // and not in UTF-8.
            if (f.refuseLogin) {
                std::string text = utf8ToGb(f.refuseText);
                w.i16(1).i16(0).i32(static_cast<std::int32_t>(text.size())).raw(text);
                log(tag + describe(req) + " -> refused");
            } else {
                w.i16(0).i16(0).i32(0);
                log(tag + describe(req) + " -> accepted");
            }
            send(c, {w.take()}, true, f);
            // A refused login clears the flag even if an earlier one was accepted, which also ends
            // the pushes to this client.
            c.loginAnswered = !f.refuseLogin;
            // send() acts only on a closeAfter above 0 and does not count logins, so the value 0
            // has to be handled here.
            if (c.loginAnswered && f.closeAfter == 0)
                close(c, "close-after 0");
            return;
        }
        if (f.silent && c.loginAnswered) {
            log(tag + describe(req) + " -> not answered (silent)");
            return;
        }
        if (req.size() < proto::kAskHead) {
            log(tag + "short request of " + std::to_string(req.size()) + " bytes, dropped");
            return;
        }
        std::vector<std::string> answers;
        std::string line = tag + describe(req);
        // The forced "no data" and the tick answer's other type.
        auto answerOne = [&](const std::string& ask) {
            std::uint16_t t = ByteReader(ask).u16(0);
            // The type is tested per part: with no-data aimed at 0x0301, a compound of 0x0301 and
            // 0x0201 gets "no data" for the first and a normal answer for the second.
            if (f.noData && (noDataType == 0 || noDataType == t)) {
                answers.push_back(proto::answerHead(ask, proto::NoData));
                return;
            }
            // The responder may append several answers or none, so the start is remembered and
            // only what this ask added is retyped.
            std::size_t from = answers.size();
            responder->answer(ask, c.session, answers);
            if (f.ticksAs0603)
                for (std::size_t i = from; i < answers.size(); ++i)
                    if (answers[i].size() >= 2 && ByteReader(answers[i]).u16(0) == proto::LimitTick) {
                        answers[i][0] = static_cast<char>(proto::TickAnswer & 0xFF);
                        answers[i][1] = static_cast<char>(proto::TickAnswer >> 8);
                    }
        };
        if (type == proto::Compound) {
            std::string what;
            if (!compoundOk) {
                log(line + " -> malformed compound, dropped");
                return;
            }
            for (const std::string& part : parts) {
                what += what.empty() ? " [" : ", ";
                what += describe(part);
                if (ByteReader(part).u16(0) == proto::Compound || part.size() < proto::kAskHead)
                    continue;  // no nesting; a part without a whole head gets no answer
                answerOne(part);
            }
            line += what + (what.empty() ? "" : "]");
            // The lengths of a compound answer are read as signed 16-bit
            // numbers: a longer part goes out on its own, like every part.
            bool fits = std::all_of(answers.begin(), answers.end(), [](const std::string& a) { return a.size() <= 0x7FFF; });
            // One oversized part is enough to prevent joining: with parts of 100 and 40000 bytes,
            // both go out in frames of their own.
            if (opt.compoundWhole && !answers.empty() && fits)
                answers = {joinCompound(req, answers, f)};
        } else {
            answerOne(req);
        }
        // A stale answer carries the previous ask's key or sequence byte
        // (before the first ask: this one's with a high bit flipped).
        std::uint8_t index = r.u8(2);
        std::uint32_t key = r.u32(4);
        // This runs after joining, so in a joined compound only the outer head becomes stale and
        // the parts keep their own keys.
        if (f.stale) {
            for (std::string& a : answers) {
                if (a.size() < 8)
                    continue;
                if (f.staleSequence) {
                    a[2] = static_cast<char>(c.asked ? c.lastIndex : index ^ 0x80);
                } else {
                    // For a first ask with key 0x12345678 the answer carries 0x92345678. The loop
                    // below writes it low byte first at offsets 4 to 7.
                    std::uint32_t k = c.asked ? c.lastKey : key ^ 0x80000000u;
                    for (int b = 0; b < 4; ++b)
                        a[4 + static_cast<std::size_t>(b)] = static_cast<char>(k >> (8 * b));
                }
            }
            line += " (stale)";
        }
        // Remembered even when no answer was produced. Logins, keep-alives and dropped requests
        // return earlier and do not count as a previous ask.
        c.asked = true;
        c.lastIndex = index;
        c.lastKey = key;
        std::size_t bytes = 0;
        for (auto& a : answers)
            bytes += a.size();
        log(line + " -> " + std::to_string(answers.size()) + " answer(s), " + std::to_string(bytes) + " bytes");
        if (!answers.empty())
            send(c, std::move(answers), false, f);
    }

    // Layout: 16-byte head, signed 16-bit count at 16, one 16-bit length per part from 18, then
    // the parts back to back. Two parts of 20 and 24 bytes have their lengths at 18 and 20 and
    // start at 22 and 42. A count of zero is valid; bytes behind the last part are ignored. On
    // failure, parts already cut stay in the vector.
    static bool splitCompound(const std::string& req, std::vector<std::string>& parts) {
        ByteReader r(req);
        int n = r.i16(16);
        if (n < 0 || !r.has(18, 2u * static_cast<std::size_t>(n)))
            return false;
        std::size_t at = 18 + 2u * static_cast<std::size_t>(n);
        for (int i = 0; i < n; ++i) {
            std::size_t len = r.u16(18 + 2u * static_cast<std::size_t>(i));
            if (!r.has(at, len))
                return false;
            parts.emplace_back(req.substr(at, len));
            at += len;
        }
        return true;
    }

    // Mirrors the layout that splitCompound() reads. The caller has made sure that each answer's
    // length fits a signed 16-bit number.
    std::string joinCompound(const std::string& req, const std::vector<std::string>& answers, const Faults& f) {
        ByteWriter w;
        w.raw(proto::answerHead(req, proto::Compound));
        w.i16(static_cast<std::int16_t>(answers.size()));
        for (auto& a : answers)
            w.u16(static_cast<std::uint16_t>(a.size()));
        for (auto& a : answers)
            w.raw(a);
        std::string out = w.take();
        if (f.badCounts && out.size() >= 18) {
            // FF 7F is 32767, a count far beyond the data that follows.
            out[16] = '\xFF';
            out[17] = '\x7F';
        }
        return out;
    }

    // The false count goes in before compression, so it also reaches the client inside an
    // envelope. Logins are spared both faults but can still be compressed. A negative threshold
    // turns compression off, 0 compresses everything.
    std::string wrap(std::string answer, bool login, const Faults& f) {
        if (!login && f.badCounts && answer.size() > 20) {
            answer[16] = '\xFF';
            answer[17] = '\x7F';
        }
        bool zip = opt.zipThreshold >= 0 && answer.size() >= static_cast<std::size_t>(opt.zipThreshold);
        if (!login && f.badEnvelope != Faults::Envelope::None) {
            // A bad envelope is built whatever the threshold says, so this fault also shows on
            // short answers.
            std::string e = proto::envelope(answer);
            ByteWriter w;
            w.raw(e);
            switch (f.badEnvelope) {
            case Faults::Envelope::ZeroLength:
                w.putI32(8, 0);
                break;
            case Faults::Envelope::WrongLength:
                // Offset 8 holds the plain length: an answer of 100 bytes is announced as 110.
                w.putI32(8, static_cast<std::int32_t>(answer.size() + 10));
                break;
            case Faults::Envelope::Corrupt: {
                std::string b = w.take();
                // Starting at 14 leaves the 12-byte envelope head and the 2-byte zlib header
                // intact, so the damage shows up only while unpacking.
                for (std::size_t i = 14; i < b.size(); i += 3)
                    b[i] = static_cast<char>(b[i] ^ 0x5A);
                return b;
            }
            case Faults::Envelope::None:
                break;
            }
            return w.take();
        }
        return zip ? proto::envelope(answer) : answer;
    }

    // Frames and writes the answers of one request, playing the faults.
    void send(Connection& c, std::vector<std::string> answers, bool login, const Faults& f) {
        std::vector<std::string> writes;
        bool closeAfterWrites = false;
        const char* why = "";
        // Keep-alives are recognised by shape: a single 4-byte answer starting with 05. They are
        // not wrapped and do not count as answers.
        bool keepAlive = !login && answers.size() == 1 && answers[0].size() == 4 && answers[0][0] == '\x05';
        for (auto& a : answers) {
            std::string fr = proto::frame(keepAlive ? a : wrap(std::move(a), login, f));
            std::string pre;
            if (f.garbage)
                pre += junk(junkCounter++);
            // A frame marker with length -1 and no payload.
            if (f.negativeLength)
                pre += std::string("2003\xFF\xFF\xFF\xFF", 8);
            if (f.zeroFrame && !login && !keepAlive)
                pre += proto::frame("");
            if (!pre.empty())
                writes.push_back(pre);
            if (!login && !keepAlive) {
                ++c.answers;
                // With a value of 3, the third answer frame of the connection is cut in half, and
                // the rest of this batch is dropped. A frame of 108 bytes ends after 54.
                if (f.closeMidFrame > 0 && c.answers == f.closeMidFrame) {
                    writes.push_back(fr.substr(0, fr.size() / 2));
                    closeAfterWrites = true;
                    why = "close-mid-frame";
                    break;
                }
            }
            writes.push_back(std::move(fr));
            if (!login && !keepAlive && f.closeAfter > 0 && c.answers >= f.closeAfter) {
                closeAfterWrites = true;
                why = "close-after";
                break;
            }
        }
        // Joins everything, the junk and extra frames included, so that several frames reach the
        // socket in one write.
        if (f.coalesce && writes.size() > 1) {
            std::string all;
            for (auto& w : writes)
                all += w;
            writes = {all};
        }
        if (f.slow > 0) {
            // The client or the whole server may be gone when the timer fires, hence the weak
            // reference and the lookup by id. `split` is copied because f belongs to the caller's
            // stack; `why` points to a string literal and stays valid.
            std::weak_ptr<Impl> weak = weak_from_this();
            int id = c.id;
            bool split = f.split;
            core::Timer::once(f.slow, [weak, id, writes = std::move(writes), closeAfterWrites, why, split]() {
                if (auto self = weak.lock())
                    if (Connection* cc = self->find(id))
                        self->write(*cc, writes, closeAfterWrites, why, split);
            });
            return;
        }
        write(c, writes, closeAfterWrites, why, f.split);
    }

    void write(Connection& c, const std::vector<std::string>& writes, bool closeAfter, const char* why, bool split) {
        for (const auto& w : writes) {
            // writeCount counts socket calls, so a 24-byte frame adds 24 when split and 1
            // otherwise.
            if (split) {
                for (char ch : w) {
                    c.socket->write(&ch, 1);
                    ++writeCount;
                }
            } else {
                c.socket->write(w.data(), w.size());
                ++writeCount;
            }
        }
        if (closeAfter)
            close(c, why);
    }

    void pushAll() {
        // The ids are collected first because send() may close a connection, which removes it from
        // conns and would upset a loop over the map.
        std::vector<int> ids;
        for (auto& [id, c] : conns)
            ids.push_back(id);
        for (int id : ids) {
            Connection* c = find(id);
            if (!c || !c->loginAnswered || c->session.subscription.empty())
                continue;
            const Faults f = opt.faults.forAsk({proto::AutoPush});
            if (f.silent)
                continue;
            std::string p = responder->push(c->session);
            if (p.empty())
                continue;
            log("#" + std::to_string(id) + " push " + std::to_string(c->session.subscription.size()) + " code(s), " +
                std::to_string(p.size()) + " bytes");
            // A push is sent like any other answer, so it can be compressed and moves the
            // close-after and close-mid-frame counts forward.
            send(*c, {std::move(p)}, false, f);
        }
    }

    void startPushing() {
        pushTimer.invalidate();
        if (opt.pushInterval <= 0)
            return;
        // The timer belongs to Impl; a shared reference in its callback would be a cycle that
        // keeps both alive.
        std::weak_ptr<Impl> weak = weak_from_this();
        pushTimer = core::Timer::repeating(opt.pushInterval, [weak]() {
            if (auto self = weak.lock())
                self->pushAll();
        });
    }

    // Used by start(), stop() and the destructor, and harmless to repeat. The bound port, the next
    // id and the counters survive it.
    void stopAll() {
        pushTimer.invalidate();
        listener.close();
        for (auto& [id, c] : conns)
            if (!c->closed)
                c->socket->disconnect();
        conns.clear();
        closedConns.clear();
        running = false;
    }
};

QuoteServer::QuoteServer(ServerOptions options, std::shared_ptr<Responder> responder) : d(std::make_shared<Impl>()) {
    d->opt = std::move(options);
    d->responder = std::move(responder);
    // A pointer to the public member, so a log callback set or replaced after construction takes
    // effect.
    d->onLog = &onLog;
}

QuoteServer::~QuoteServer() {
    d->stopAll();
    // Impl can briefly outlive this object while a timer callback holds it, and must not reach
    // into the destroyed onLog.
    d->onLog = nullptr;
}

bool QuoteServer::start(std::string* error) {
    // Calling start() on a running server restarts it and drops its clients.
    d->stopAll();
    if (!d->listen(error))
        return false;
    // The port is bound first and then given up, so port() is already known while connection
    // attempts fail.
    if (d->opt.faults.refuseConnections)
        d->listener.close();
    d->running = true;
    d->startPushing();
    d->log("listening on " + d->opt.host + ":" + std::to_string(d->boundPort));
    return true;
}

void QuoteServer::stop() { d->stopAll(); }

std::uint16_t QuoteServer::port() const { return d->boundPort; }

// The live options: faults and the zip threshold act from the next request on, but pushInterval is
// read only by start().
ServerOptions& QuoteServer::options() { return d->opt; }

// Opens or closes only the listener; clients already connected stay. Before start() just the flag
// is stored, and start() acts on it.
void QuoteServer::setRefuseConnections(bool refuse) {
    d->opt.faults.refuseConnections = refuse;
    if (!d->running)
        return;
    if (refuse)
        d->listener.close();
    else if (!d->listener.isListening())
        d->listen(nullptr);
}

int QuoteServer::connectionCount() const { return static_cast<int>(d->conns.size()); }

// Every complete frame counts, including logins, keep-alives and requests that are then dropped.
int QuoteServer::requestCount() const { return d->requests; }

int QuoteServer::writeCount() const { return d->writeCount; }

void QuoteServer::dropConnections() {
    // close() erases from conns, so the loop below works on a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, c] : d->conns)
        ids.push_back(id);
    for (int id : ids)
        if (Connection* c = d->find(id))
            d->close(*c, "dropped");
}

} // namespace quotesim
