#pragma once
// The table of screen kinds: each screen module registers its screens here by
// class name, with a factory and a kind test. The dispatcher, the page
// registry and the start-up create screens and ask "is the top screen a X"
// only through this table, so a kind that no module has registered yet simply
// does not exist: it is never made and no screen is of that kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/QPVMsgParam.h"
#include "platform/ui/ViewController.h"

// What a function number hands the screen it opens. Fields a row does not
// give keep their defaults.
struct QPVScreenRequest {
    int32_t nFunction = 0;
    std::string nib;            // the interface name; the class name unless a row names another, "" for none
    std::string title;          // "" leaves the screen's own
    int32_t nQuestType = 0;     // the row's query type, page type or function id
    int32_t nWhite = -1;        // white flag when the row passes one, else -1
    QPVMsgParam wParam;         // the call's parameter (the stock, a menu ...)
    std::uintptr_t lParam = 0;
    std::string strExtend;      // text the screen takes over (list text, extend data, parameter text)
    bool bFlag = false;         // a row's yes/no option (no cancel button, outside name ...)
};

class QPVScreenTable {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>(const QPVScreenRequest&)>;
    using KindTest = std::function<bool(const ui::ViewController&)>;

    static void Register(const std::string& kind, Factory make, KindTest is);
    template <class T>
    static void Register(const std::string& kind, Factory make) {
        Register(kind, std::move(make),
                 [](const ui::ViewController& vc) { return dynamic_cast<const T*>(&vc) != nullptr; });
    }
    static void Unregister(const std::string& kind);
    // Forgets every kind (test fixtures).
    static void Clear();

    static bool Knows(const std::string& kind);
    // Null when the kind is unknown or its factory made nothing.
    static std::shared_ptr<ui::ViewController> Make(const std::string& kind, const QPVScreenRequest& req);
    static std::shared_ptr<ui::ViewController> Make(const std::string& kind);
    // False for null and for kinds nobody registered.
    static bool IsA(const ui::ViewController* vc, const std::string& kind);
    // The kind a screen is ("" for none).
    static std::string KindOf(const ui::ViewController* vc);
};

// Registers the screens of every screen module (called once at start-up).
void QPVRegisterAllScreens();

// Temporary: the notice for a function number whose screen is not built yet.
// Each screen module that lands takes its numbers out of this path.
void QPVShowNotOpenedYet(int32_t nFunction);
inline constexpr const char* kNotOpenedYetText = "该功能暂未开通。";
