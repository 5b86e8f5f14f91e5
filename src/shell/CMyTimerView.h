#pragma once
// The busy overlay of a request: a touch shield over the whole screen with a
// black bar (spinner, "正在加载中，请稍等...." and "取消") where a screen's toolbar
// lies. "取消" runs the owner's action at once; left alone, the overlay runs
// it 0.01 s after its 50 s self-cancel. The owner is held weakly: an owner
// that has gone is never called.
#include "platform/core/Timer.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

class CMyTimerView : public ui::View {
public:
    static constexpr double kSelfCancelSeconds = 50;
    static constexpr double kActionDelay = 0.01;
    static constexpr std::intptr_t kCancelTag = 999;
    static constexpr const char* kBusyText = "正在加载中，请稍等....";
    static constexpr const char* kCancelTitle = "取消";

    explicit CMyTimerView(const ui::Rect& frame);
    static std::shared_ptr<CMyTimerView> make(const ui::Rect& frame) {
        return std::make_shared<CMyTimerView>(frame);
    }
    ~CMyTimerView() override;

    // Only the size is read: the page the bar lies under.
    void InitViewPage(const ui::Rect& page);
    // The owner and its action; the action runs only while the owner lives.
    void SetTarget(std::weak_ptr<void> target, std::function<void()> action);
    template <class T> void SetTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        SetTarget(std::weak_ptr<void>(target), [weak, action] {
            if (auto t = weak.lock())
                ((*t).*action)();
        });
    }
    void startAnimating();
    void stopAnimating();
    void AutoStop();

    // Touches on the overlay go nowhere.
    void touchesBegan(const ui::TouchSet&, const ui::Event*) override {}
    void touchesMoved(const ui::TouchSet&, const ui::Event*) override {}
    void touchesEnded(const ui::TouchSet&, const ui::Event*) override {}
    void touchesCancelled(const ui::TouchSet&, const ui::Event*) override {}

    std::shared_ptr<ui::ImageView> loadingImageView; // never made
    std::shared_ptr<ui::View> m_pSubView;
    std::shared_ptr<ui::ActivityIndicator> m_pActivityV; // never made: the bar owns the spinner
    std::shared_ptr<ui::Button> m_pBotton;
    std::shared_ptr<ui::Label> m_pLabel; // never made
    core::Timer m_pOutTime;
    std::shared_ptr<ui::Toolbar> m_toolbar;

private:
    void runAction();

    std::weak_ptr<void> m_delegate;
    std::function<void()> m_Sel;
    int m_cancelHandle = 0;
};
