// Quote reassembly throughput: a stream of frames of mixed sizes (small
// real-time answers to large K-line answers), cut into reads at random, fed
// to a logged-in session over a scripted socket.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCSession.h"
#include "../fuzz/ScriptedSession.h"
#include "platform/core/Clock.h"

namespace {

// Measures how fast a session turns arbitrary reads back into whole packets. MakeStream builds the
// frames and the read lengths once, outside the timing; each pass then connects a new session,
// feeds it a login frame and hands it the stream read by read. The sink counts only records marked
// complete, and that count must match the number of frames built.
class Sink : public QPVCCommMsgBase {
public:
    std::size_t packets = 0;
    int OnCommNotify(QPVCJyDataParse*, const CNI_General* p) override {
        if (auto* r = QPVRecordAs<CNI_ReceiveData>(p, CNI_TYPE_RECEIVE);
            r && r->m_nStatus == CNI_STATUS_COMPLETE)
            ++packets;
        return 0;
    }
};


std::string Frame(const std::string& payload) {
    std::string f = "2003";
    // The length covers the payload alone, in the machine's byte order: 20 payload bytes make a
    // 28-byte frame.
    const int32_t n = static_cast<int32_t>(payload.size());
    f.append(reinterpret_cast<const char*>(&n), 4);
    return f + payload;
}

struct Stream {
    std::string bytes;
    std::vector<std::size_t> reads; // read lengths
    std::size_t frames = 0;
};

Stream MakeStream(std::size_t nTarget) {
    // The fixed seed repeats the same frames and cuts on each run of one build.
    std::mt19937 rng(7);
    const std::size_t sizes[] = {20, 148, 600, 4096, 65536};
    Stream s;
    while (s.bytes.size() < nTarget) {
        std::string payload(sizes[rng() % 5] + rng() % 64, 'q');
        payload[0] = 0x01;
        payload[1] = 0x02;
        s.bytes += Frame(payload);
        ++s.frames;
    }
    for (std::size_t at = 0; at < s.bytes.size();) {
        // Reads hold 1 to 8192 bytes, the last one clipped to what is left. One read may span
        // several small frames, while a 65,536-byte payload with its 8-byte head needs at least
        // nine.
        std::size_t n = 1 + rng() % 8192;
        n = std::min(n, s.bytes.size() - at);
        s.reads.push_back(n);
        at += n;
    }
    return s;
}

void BM_QuoteReassembly(benchmark::State& state) {
    core::Clock::useVirtual(0.0);
    const Stream stream = MakeStream(static_cast<std::size_t>(state.range(0)));
    std::string login(24, '\0');
    login[0] = 0x22;
    login[1] = 0x01;
    const std::string loginFrame = Frame(login);
    for (auto _ : state) {
        // Declared before the session that points to it, so it is destroyed after it.
        Sink sink;
        scripted::Session s(&sink);
        s.Connect("127.0.0.1", 1, "", "", 0, 0);
        s.socket->OnConnect(0);
        s.socket->OnSend(0);
        s.socket->OnReceive(loginFrame.data(), static_cast<int32_t>(loginFrame.size()));
        const char* p = stream.bytes.data();
        for (std::size_t n : stream.reads) {
            s.socket->OnReceive(p, static_cast<int32_t>(n));
            p += n;
        }
        // The login frame is not in stream.frames, so an answer to it reaching the sink as a
        // complete record would also fail this check.
        if (sink.packets != stream.frames)
            state.SkipWithError("lost frames");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stream.bytes.size()));
    state.counters["frames"] = static_cast<double>(stream.frames);
}
// The sizes, 1 MiB and 16 MiB, are lower bounds: the stream ends with the first whole frame that
// reaches them.
BENCHMARK(BM_QuoteReassembly)->Arg(1 << 20)->Arg(16 << 20);

} // namespace

BENCHMARK_MAIN();
