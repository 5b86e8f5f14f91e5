// Server-file and extern-file answers and the stored "block.def" come from
// the network: a file is stored only under a plain name with a length that
// fits, and any text parses into a menu without reading past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/QPVCMacFilePath.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVExternFile.h"

namespace {

std::string g_home;

// Nothing may appear outside the data tree's own folders.
void CheckTree() {
    for (const std::string& n : core::listDirectory(g_home))
        if (n != "QpvData" && n != "none")
            std::abort();
    for (const std::string& n : core::listDirectory(g_home + "/QpvData"))
        if (n != "Setting" && n != "Block" && n != "Log" && n != "Config")
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_home = core::makeTempDirectory("qpv-fuzz-file-");
    core::Paths::setDocumentsDir(g_home);
    core::Paths::setBundleDir(g_home + "/none");
    QPVCMacFilePath::ResetCachedPaths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string setting = QPVCMacFilePath::GetAppDataPath() + "Setting/";
    const std::string block = QPVCMacFilePath::GetAppDataPath() + "Block/";

    // As answers of both types (the type word forced, the rest as it came).
    for (uint16_t type : {uint16_t{0x0505}, uint16_t{0x0708}}) {
        std::vector<char> a(bytes, bytes + size);
        if (a.size() < 2)
            a.resize(2, 0);
        std::memcpy(a.data(), &type, 2);
        if (type == 0x0505 ? QPVCDealInitStock::WriteServerFile(a.data(), static_cast<int32_t>(a.size()))
                           : WriteExternDllData(a.data(), static_cast<int32_t>(a.size()))) {
            // A stored file holds no more data than the answer carried (an
            // extern file keeps the answer's first 285 bytes behind its length word).
            const int64_t nMax = type == 0x0505 ? static_cast<int64_t>(size) - 20 : static_cast<int64_t>(size) + 5;
            for (const std::string& n : core::listDirectory(type == 0x0505 ? setting : block)) {
                if (n.find(".tmp") != std::string::npos)
                    continue;
                if (core::fileSize((type == 0x0505 ? setting : block) + n) > nMax)
                    std::abort();
                int32_t n2 = 0;
                auto p = QPVCDealInitStock::ReadServerFile(&n2, n.c_str());
                if (p && n2 > static_cast<int32_t>(size))
                    std::abort();
                core::removeFile((type == 0x0505 ? setting : block) + n);
            }
        }
        CheckTree();
    }

    // As a stored "block.def", plain and framed.
    core::writeFileAtomic(block + "block.def", bytes, size);
    QPVCDealInitStock d;
    const auto root = d.LaodSysBlockName(nullptr, true);
    if (!root || root->GetCount() < 1)
        std::abort();
    d.LaodSysBlockName("A", false);
    GetExternDllCRC("block.def");
    int32_t n = 0;
    QPVCDealInitStock::ReadServerFile(&n, "block.def");
    core::writeFileAtomic(setting + "Fund_Com_Class.ini", bytes, size);
    auto p = d.GetFundComClassData(&n);
    if (p && (n <= 0 || static_cast<std::size_t>(n) + 400 > size))
        std::abort();
    core::removeFile(setting + "Fund_Com_Class.ini");
    core::removeFile(block + "block.def");
    return 0;
}
