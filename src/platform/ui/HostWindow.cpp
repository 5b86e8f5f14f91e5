/*
 * Connects a Qt raster window to the kit's own window in both directions. Mouse, touch, wheel, key
 * and input-method events come in, get their positions divided by the display scale, and go on to
 * m_window; painting goes the other way and copies the kit window's backing image to the screen.
 * Mouse input is reported as touch 0, with m_mouseDown tying press, moves and release together,
 * while fingers arrive through event() under ids of their own.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Window_p.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

namespace ui::detail {

HostWindow::HostWindow(ui::Window* w) : m_window(w) { setTitle(QStringLiteral("qpv")); }

void HostWindow::resizeToScreen() {
    Rect b = m_window->bounds();
    float s = Application::shared().displayScale();
    // Points become window units, rounded to the nearest: 320 x 480 at scale 1.5 gives 480 x 720.
    // Equal minimum and maximum sizes then keep the user from resizing the window.
    QSize size(int(std::lround(b.size.width * s)), int(std::lround(b.size.height * s)));
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

Point HostWindow::toPoints(const QPointF& p) const {
    float s = Application::shared().displayScale();
    return Point(float(p.x()) / s, float(p.y()) / s);
}

void HostWindow::paintEvent(QPaintEvent*) {
    // Has to come before the image is read, so that redrawing still pending gets into this paint.
    m_window->displayIfNeeded();
    QPainter p(this);
    // The backing image is in device pixels at the display scale.
    const QImage& img = m_window->m_impl->backing;
    if (!img.isNull())
        p.drawImage(QRectF(0, 0, width(), height()), img);
}

void HostWindow::mousePressEvent(QMouseEvent* e) {
    // Mouse events that Qt synthesizes from touches are dropped, because event() already reports
    // the finger itself; otherwise one finger would count as two touches.
    if (e->button() != Qt::LeftButton || e->source() != Qt::MouseEventNotSynthesized)
        return;
    m_mouseDown = true;
    m_window->sendTouches({{0, TouchPhase::Began, toPoints(e->position())}});
}

void HostWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends press, release, double-click, release: the second press arrives
    // as this event; the kit counts the taps itself.
    mousePressEvent(e);
}

void HostWindow::mouseMoveEvent(QMouseEvent* e) {
    // Moves without a press before them, such as hovering, are not touches and end here.
    if (!m_mouseDown || e->source() != Qt::MouseEventNotSynthesized)
        return;
    m_window->sendTouches({{0, TouchPhase::Moved, toPoints(e->position())}});
}

void HostWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_mouseDown || e->source() != Qt::MouseEventNotSynthesized)
        return;
    m_mouseDown = false;
    m_window->sendTouches({{0, TouchPhase::Ended, toPoints(e->position())}});
}

void HostWindow::wheelEvent(QWheelEvent* e) {
    // One notch (120) scrolls 40 points, like three lines of text.
    QPoint d = e->angleDelta();
    // The sign is flipped: a y delta of +120 is sent as -40, and a fine-grained wheel's +30 as
    // -10.
    m_window->sendWheel(toPoints(e->position()), -float(d.x()) / 3.0f, -float(d.y()) / 3.0f);
}

namespace {
KeyPress translate(QKeyEvent* e) {
    KeyPress k;
    k.ctrl = e->modifiers() & Qt::ControlModifier;
    k.shift = e->modifiers() & Qt::ShiftModifier;
    k.alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Backspace:
        k.key = Key::Backspace;
        break;
    case Qt::Key_Delete:
        k.key = Key::Delete;
        break;
    case Qt::Key_Left:
        k.key = Key::Left;
        break;
    case Qt::Key_Right:
        k.key = Key::Right;
        break;
    case Qt::Key_Up:
        k.key = Key::Up;
        break;
    case Qt::Key_Down:
        k.key = Key::Down;
        break;
    case Qt::Key_Home:
        k.key = Key::Home;
        break;
    case Qt::Key_End:
        k.key = Key::End;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        k.key = Key::Return;
        break;
    case Qt::Key_Escape:
        k.key = Key::Escape;
        break;
    case Qt::Key_Tab:
        k.key = Key::Tab;
        break;
    default:
        // With Ctrl held, text() usually holds a control character that would fail the isPrint
        // test below, so the letter comes from the key code: Ctrl+C is 'a' + 2, "c". It stays
        // lower case with Shift too, which only sets k.shift.
        if (k.ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
            k.key = Key::Character;
            k.text = std::string(1, char('a' + (e->key() - Qt::Key_A)));
        } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            k.key = Key::Character;
            k.text = e->text().toStdString();
        } else {
            k.key = Key::Other;
        }
    }
    return k;
}
} // namespace

void HostWindow::keyPressEvent(QKeyEvent* e) {
    // A key the window does not use is marked ignored, so that Qt does not take it as handled.
    if (!m_window->sendKey(translate(e)))
        e->ignore();
}

bool HostWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* te = static_cast<QTouchEvent*>(e);
        std::vector<Window::TouchInput> in;
        for (const QEventPoint& p : te->points()) {
            Window::TouchInput t;
            t.id = p.id() + 1; // 0 is the mouse
            t.location = toPoints(p.scenePosition());
            // The continue statements belong to the loop over the points, so a stationary finger
            // is never added to the list, which may end up empty.
            switch (p.state()) {
            case QEventPoint::Pressed:
                t.phase = TouchPhase::Began;
                break;
            case QEventPoint::Updated:
                t.phase = TouchPhase::Moved;
                break;
            case QEventPoint::Stationary:
                continue;
            case QEventPoint::Released:
                t.phase = e->type() == QEvent::TouchCancel ? TouchPhase::Cancelled : TouchPhase::Ended;
                break;
            default:
                continue;
            }
            if (e->type() == QEvent::TouchCancel)
                t.phase = TouchPhase::Cancelled;
            in.push_back(t);
        }
        m_window->sendTouches(in);
        // Accepting the touch keeps Qt from treating it as unhandled and making mouse events out
        // of it.
        e->accept();
        return true;
    }
    case QEvent::InputMethodQuery: {
        auto* q = static_cast<QInputMethodQueryEvent*>(e);
        // The first responder is looked up on each query, so the answer follows the focus. Only
        // ImEnabled gets a value here.
        Responder* fr = Responder::currentFirstResponder();
        bool enabled = fr && fr->acceptsTextInput();
        if (q->queries() & Qt::ImEnabled)
            q->setValue(Qt::ImEnabled, enabled);
        q->accept();
        return true;
    }
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(e);
        // Committed text goes before marked text when an event has both. "ni" still being composed
        // sends only marked text; an event with both strings empty sends an empty commit, so the
        // window hears that the composition has ended.
        if (!im->commitString().isEmpty() || im->preeditString().isEmpty())
            m_window->sendCommittedText(im->commitString().toStdString());
        if (!im->preeditString().isEmpty())
            m_window->sendMarkedText(im->preeditString().toStdString());
        e->accept();
        return true;
    }
    default:
        break;
    }
    // The base class dispatches the remaining events to the paint, mouse, wheel and key handlers
    // above; without this call they would not run.
    return QRasterWindow::event(e);
}

} // namespace ui::detail
