#pragma once
// Kit-internal: the backing image and host window of a ui::Window (Qt).
#include "platform/ui/Window.h"

#include <QImage>
#include <QRasterWindow>
#include <QRegion>

#include <memory>

namespace gfx {
class Recorder;
}

namespace ui::detail {

class HostWindow;

struct WindowImpl {
    // The screen in device pixels (points x scale).
    QImage backing;
    float scale = 2;
    // Area to repaint, in points.
    Rect dirty;
    bool hasDirty = false;
    // The area of the paint pass under way: what a drawRect invalidates
    // inside it is drawn by that same pass (views drawn after the change see
    // it), so a drawRect that rebuilds its subviews does not dirty itself again.
    Rect painting;
    bool inPaint = false;
    PaintStats stats;
    std::unique_ptr<HostWindow> host;
};

struct WindowAccess {
    static WindowImpl& impl(ui::Window& w) { return *w.m_impl; }
};

// The desktop window that shows a ui::Window and turns Qt input into touches
// and keys.
class HostWindow : public QRasterWindow {
public:
    explicit HostWindow(ui::Window* w);
    void resizeToScreen();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    Point toPoints(const QPointF& p) const;
    ui::Window* m_window;
    bool m_mouseDown = false;
};

// Paints the dirty part of `w` into its backing image.
void paintWindow(ui::Window& w, WindowImpl& impl);
// Paints the whole of `w` into `target` (device pixels = points x scale),
// reporting texts and images to `rec` when given.
void paintAll(ui::Window& w, QImage& target, float scale, gfx::Recorder* rec);

} // namespace ui::detail
