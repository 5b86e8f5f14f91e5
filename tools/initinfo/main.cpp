// initinfo: makes the bundle's start-up tables ("INITInfo.dat"). It runs the
// quote simulator in this process and lets the client's own start-up data
// object ask it for the market tables over loopback and store them, exactly
// as a first start does; the stored file is then copied to --out.
//
//   initinfo --out resources/INITInfo.dat [--seed N] [--date YYYYMMDD]
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

#include "base/QPVCMacFilePath.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ApplicationHost.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVStockTypeEx.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "initinfo: %s\nusage: initinfo --out FILE [--seed N] [--date YYYYMMDD]\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The start-up code reports its result in a message box, which needs
    // fonts: a GUI application, on no screen.
    ui::ApplicationHost app(argc, argv, /*headless=*/true);
    std::string out;
    quotesim::MarketOptions mo;
    mo.time = 9 * 3600; // before the opening: the previous closes are the day's references
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--out" && v)
            out = argv[++i];
        else if (a == "--seed" && v)
            mo.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--date" && v)
            mo.date = std::atoi(argv[++i]);
        else
            return usage(("unknown argument " + a).c_str());
    }
    if (out.empty())
        return usage("--out is required");

    // A fresh documents directory and no bundle: the client starts as on a first run.
    const std::string home = core::makeTempDirectory("qpv-initinfo-");
    if (home.empty())
        return usage("no temporary folder");
    core::Paths::setDocumentsDir(home);
    core::Paths::setBundleDir(home + "/no-bundle");
    QPVResetSettingsState();

    auto market = std::make_shared<quotesim::Market>(mo);
    quotesim::QuoteServer server({}, std::make_shared<quotesim::QuoteService>(market));
    std::string err;
    if (!server.start(&err))
        return usage(("the simulator did not start: " + err).c_str());

    QPVCCommDataManager::InitAllComm();
    QPVCCommDataManager::SetHQAddress("127.0.0.1", server.port(), true);
    QPVCCommDataManager::InitComm(nullptr, 0);
    g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    g_pDealInitStock->SetCommDataManager(g_pComm.get());
    g_pDealInitStock->LoadInitData();
    const bool ok = core::RunLoop::runUntil(
        [] { return g_pDealInitStock->IsHaveShSz() && !g_pDealInitStock->m_bRequestInit; }, 20.0);

    std::string bytes;
    const std::string stored = QPVCMacFilePath::GetFilePath(QPV_FILE_INITINFO, QPV_PATH_DATA);
    const bool copied = ok && core::readFile(stored, bytes) && !bytes.empty() && core::writeFileAtomic(out, bytes);
    const std::size_t blocks = g_pDealInitStock->m_pObjList.size();

    QPVCDealInitStock::ResetGlobals();
    QPVCCommDataManager::ResetAllComm();
    server.stop();
    core::RunLoop::runUntil([] { return false; }, 0.2);
    core::removeRecursively(home);
    if (!copied)
        return usage("the market tables did not arrive");
    std::printf("initinfo: %zu market blocks, %zu bytes -> %s\n", blocks, bytes.size(), out.c_str());
    return 0;
}
