/*
 * Hosts the grid view and keeps the title and left button in step with its level: the grid's
 * m_levelChanged leads to LoadLeftBackItem, and the button set there for lower levels calls
 * ReturnBack, which hands the step up to the grid. A requested block is held in m_nGoToCellID and
 * applied at once or in viewWillAppear; kKeepBlock means none is pending.
 */
#include "shell/QPVRootViewController.h"

#include "base/QPVCSystermConfig.h"
#include "platform/ui/NavigationController.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"

QPVRootViewController::QPVRootViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {}

QPVRootViewController::~QPVRootViewController() = default;

QPVUIRootView* QPVRootViewController::rootView() {
    return dynamic_cast<QPVUIRootView*>(view().get());
}

void QPVRootViewController::loadView() {
    auto v = std::make_shared<QPVUIRootView>(ui::Rect(0, 0, 320, 416));
    // The grid's level decides this screen's title and left button.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    v->m_pNine->m_levelChanged = [this, weak](const std::optional<std::string>& title, bool below) {
        // The view may outlive its screen in someone's hands.
        if (auto self = weak.lock())
            LoadLeftBackItem(below, title);
    };
    setView(v);
}

void QPVRootViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    LoadLeftBackItem(false, std::nullopt);
    view()->setBackgroundColor(gfx::Color::black());
}

void QPVRootViewController::LoadLeftBackItem(bool bBelow, const std::optional<std::string>& name) {
    std::string title = name.value_or(std::string());
    // Only a missing name takes the firm's name, if one is configured; a name that is given but
    // empty stays empty.
    if (!name && g_pSystermConfig && !g_pSystermConfig->m_strCompanyName.IsEmpty())
        title = g_pSystermConfig->m_strCompanyName.GetNsString();
    setTitle(title);
    if (bBelow) {
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        SetLeftButtonItem(0, std::string(), [weak] {
            if (auto self = std::static_pointer_cast<QPVRootViewController>(weak.lock()))
                self->ReturnBack();
        });
    } else if (QPVg_pTopVC.lock()) {
        // Entered above a screen of the host: back leaves the service's home.
        SetLeftButtonItem(0);
    } else {
        SetLeftButtonItem(kBlankLeftItem);
    }
}

void QPVRootViewController::ReturnBack() {
    if (auto* v = rootView())
        v->OnReturnBack();
}

void QPVRootViewController::viewWillAppear(bool animated) {
    QPVMyTimerViewController::viewWillAppear(animated);
    auto* v = rootView();
    // With nothing pending, the shown block stays and is only redrawn. The member starts at 0
    // instead, so the first appearance changes to cell 0 unless another number was set before.
    if (m_nGoToCellID == kKeepBlock) {
        view()->setNeedsDisplay();
        return;
    }
    if (v)
        v->ChangeToCellByID(m_nGoToCellID);
}

void QPVRootViewController::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    // Cleared only after viewWillAppear has used the number, so coming back later keeps the block.
    m_nGoToCellID = kKeepBlock;
}

bool QPVRootViewController::onScreen() {
    return isViewLoaded() && view()->window() && g_navigationController &&
           g_navigationController->topViewController() == this;
}

void QPVRootViewController::GoToNineCellByID(int32_t nID) {
    // An nID of -1 converts to kKeepBlock, so off screen it asks for no change.
    m_nGoToCellID = static_cast<uint32_t>(nID);
    if (onScreen()) {
        if (auto* v = rootView())
            v->ChangeToCellByID(m_nGoToCellID);
        m_nGoToCellID = kKeepBlock;
    }
}
