// Quote-channel reassembly: marker search, split heads, negative and huge
// lengths, the login judgement (the first packet is the login answer) and
// keep-alive answers, over reads cut at random.
#include "SessionStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsession::Run(data, size, QPV_TRANS_QUOTE);
    return 0;
}
