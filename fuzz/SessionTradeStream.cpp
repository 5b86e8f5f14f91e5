// Trading-channel reassembly: head search, split heads, negative and huge
// lengths, zero-length packets, over reads cut at random.
#include "SessionStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsession::Run(data, size, QPV_TRANS_EXCHANGE);
    return 0;
}
