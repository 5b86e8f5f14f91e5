#pragma once
// Toolbar and timer callbacks of the quote screens hold their screen weakly:
// a button pressed or a timer due after the screen has gone does nothing.
#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

template <class T, class Base> std::function<void()> QPVWeakAction(T* self, void (Base::*fn)()) {
    std::weak_ptr<ui::ViewController> weak = self->weak_from_this();
    return [weak, fn] {
        auto strong = weak.lock();
        if (auto* t = dynamic_cast<T*>(strong.get()))
            (t->*fn)();
    };
}
