/*
 * Checks the unpacking of received answers that may be zlib-compressed. Helpers build a compressed
 * stream, put a 12-byte head with two lengths before it and describe the bytes in a receive
 * record, which is then handed to the unpacker. Plain bytes must come back as the same pointer, a
 * good envelope as a new buffer owned by the caller with the record changed to match, and a
 * damaged one as null with record and owner untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "base/QPVUnZipData.h"

namespace {

// The buffer starts at the worst-case size from compressBound; compress then writes the real
// length into len, and the string is cut to it so that no padding follows the stream.
std::string Deflate(const std::string& plain) {
    uLongf len = compressBound(plain.size());
    std::string out(len, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &len,
                       reinterpret_cast<const Bytef*>(plain.data()), plain.size()),
              Z_OK);
    out.resize(len);
    return out;
}

// The head is two mark bytes, two zero bytes, the stream length at offset 4 and the answer length
// at offset 8, both copied in the machine's byte order. The lengths are free parameters, so a test
// can announce sizes that do not match the stream.
std::string Envelope(const std::string& stream, int32_t zipLen, int32_t unzipLen) {
    std::string env(12, '\0');
    env[0] = '\x01';
    env[1] = '\x80';
    std::memcpy(&env[4], &zipLen, 4);
    std::memcpy(&env[8], &unzipLen, 4);
    return env + stream;
}

// The record only points into the string, so the string must outlive it; a temporary must not be
// passed here.
CNI_ReceiveData Record(const std::string& bytes) {
    CNI_ReceiveData info;
    info.m_nType = CNI_TYPE_RECEIVE;
    info.m_nStatus = CNI_STATUS_COMPLETE;
    info.m_nTotal = info.m_nDone = static_cast<int32_t>(bytes.size());
    info.m_pData = bytes.data();
    return info;
}

std::string Answer100() {
    std::string answer(100, '\0');
    for (size_t i = 0; i < answer.size(); ++i)
        answer[i] = static_cast<char>(i * 7);
    answer[0] = '\x01'; // a DataHead of type 0x0201
    answer[1] = '\x02';
    return answer;
}

TEST(UnZipData, PlainAnswerPassesThrough) {
    const std::string plain = "\x01\x02plain answer";
    CNI_ReceiveData info = Record(plain);
    std::unique_ptr<char[]> owned;
    EXPECT_EQ(QPVUnZipData(plain.data(), &info, owned), plain.data());
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(info.m_pData, plain.data());
    EXPECT_EQ(QPVUnZipData(nullptr, &info, owned), nullptr);
    // One byte is too short to hold the two-byte mark, so it passes through as plain data.
    const std::string one = "\x01";
    CNI_ReceiveData small = Record(one);
    EXPECT_EQ(QPVUnZipData(one.data(), &small, owned), one.data());
}

TEST(UnZipData, EnvelopeOfAHundredByteAnswer) {
    const std::string answer = Answer100();
    const std::string stream = Deflate(answer);
    const std::string env = Envelope(stream, static_cast<int32_t>(stream.size()), 100);
    CNI_ReceiveData info = Record(env);
    std::unique_ptr<char[]> owned;
    const char* out = QPVUnZipData(env.data(), &info, owned);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out, owned.get());
    EXPECT_EQ(std::string(out, 100), answer);
    EXPECT_EQ(out[100], 0); // terminated like every buffer
    EXPECT_EQ(info.m_nTotal, 100);
    EXPECT_EQ(info.m_nDone, 100);
    EXPECT_EQ(info.m_pData, out);
}

TEST(UnZipData, DamagedEnvelopesAreDropped) {
    const std::string answer = Answer100();
    const std::string stream = Deflate(answer);
    const auto z = static_cast<int32_t>(stream.size());
    std::string corrupt = stream;
    // The length stays right and only the content is damaged, so this case gets past the length
    // checks and must be caught while inflating.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Sizes are wrong by one on both sides: z + 1 asks for one byte more than follows the head, 99
    // leaves no room for the last byte of the answer, and 101 ends one byte short. The cut case
    // keeps its announced z, so the stream no longer fits the packet.
    const std::vector<Case> cases = {
        {"answer length 0", Envelope(stream, z, 0)},
        {"answer length negative", Envelope(stream, z, -100)},
        {"stream length 0", Envelope(stream, 0, 100)},
        {"stream length negative", Envelope(stream, -5, 100)},
        {"stream beyond the packet", Envelope(stream, z + 1, 100)},
        {"stream length huge", Envelope(stream, INT32_MAX, 100)},
        {"answer over the cap", Envelope(stream, z, QPV_UNZIP_MAX_LENGTH + 1)},
        {"answer shorter than announced", Envelope(stream, z, 99)},
        {"answer longer than announced", Envelope(stream, z, 101)},
        {"corrupt stream", Envelope(corrupt, z, 100)},
        {"cut stream", Envelope(stream, z, 100).substr(0, 12 + stream.size() / 2)},
        {"head only", std::string("\x01\x80\0\0\0\0", 6)},
        {"two bytes", std::string("\x01\x80", 2)},
    };
    for (const Case& tc : cases) {
        // An exact-size heap copy, so a read past the end is caught by ASan.
        std::vector<char> heap(tc.bytes.begin(), tc.bytes.end());
        CNI_ReceiveData info = Record(tc.bytes);
        // The record is moved to the heap copy so that pointer and argument agree; its length
        // still comes from the same bytes.
        info.m_pData = heap.data();
        const CNI_ReceiveData before = info;
        std::unique_ptr<char[]> owned;
        EXPECT_EQ(QPVUnZipData(heap.data(), &info, owned), nullptr) << tc.name;
        EXPECT_EQ(owned, nullptr) << tc.name;
        EXPECT_EQ(info.m_nTotal, before.m_nTotal) << tc.name;
        EXPECT_EQ(info.m_pData, before.m_pData) << tc.name;
    }
    // The packet length is what the record says arrived, not what the bytes could hold.
    const std::string env = Envelope(stream, z, 100);
    CNI_ReceiveData info = Record(env);
    // With 20 bytes arrived, only 8 remain after the 12-byte head, fewer than the announced
    // stream.
    info.m_nDone = 20;
    std::unique_ptr<char[]> owned;
    EXPECT_EQ(QPVUnZipData(env.data(), &info, owned), nullptr);
    EXPECT_EQ(QPVUnZipData(env.data(), nullptr, owned), env.data()); // no record: nothing arrived to unpack
    // A lower cap refuses what the default accepts.
    info = Record(env);
    // The record is rebuilt first because its m_nDone was lowered above; otherwise the refusal
    // would not show that the cap of 99 stops a 100-byte answer.
    EXPECT_EQ(QPVUnZipData(env.data(), &info, owned, 99), nullptr);
}

} // namespace
