/*
 * Plays user input into a window and reads back what the window paints. Input calls resolve their
 * window through target(), so null means the key window, and they do nothing when there is none.
 * If the window has a host QWindow, input goes to it as synthetic Qt events, sent synchronously
 * and with positions scaled to pixels; otherwise it goes straight to the window's own send calls,
 * in points. Texts and images come from a paint into a recorder, and tapText() turns a recorded
 * rectangle back into a tap.
 */
#include "platform/testing/UiInput.h"

#include "platform/core/Paths.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace qpvtest {
namespace ui_input {

namespace {

// Null means either no window or a window without a host. Callers that fall back to the window
// itself must rule out the first case beforehand, as mouse() uses w without checking it.
QWindow* hostOf(ui::Window* w) {
    if (!w)
        return nullptr;
    return ui::detail::WindowAccess::impl(*w).host.get();
}

// At a display scale of 2, the point (10, 20) becomes the pixel (20, 40).
QPointF toPixels(ui::Point p) {
    float s = ui::Application::shared().displayScale();
    return QPointF(double(p.x * s), double(p.y * s));
}

void mouse(ui::Window* w, QEvent::Type type, ui::Point p) {
    QWindow* host = hostOf(w);
    if (!host) {
        ui::TouchPhase ph = type == QEvent::MouseMove       ? ui::TouchPhase::Moved
                            : type == QEvent::MouseButtonRelease ? ui::TouchPhase::Ended
                                                               : ui::TouchPhase::Began;
        w->sendTouches({{0, ph, p}});
        return;
    }
    QPointF at = toPixels(p);
    // Qt wants the button that caused the event, which is none for a move, and separately the
    // buttons held after it, which is none for a release but still the left one during a drag.
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, host->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &e);
}

// Static because touch events keep a pointer to their device, and the events of one gesture have
// to come from the same one. It reports up to 10 points and no buttons.
const QPointingDevice* touchDevice() {
    static QPointingDevice dev(QStringLiteral("qpv test touch screen"), 4711, QInputDevice::DeviceType::TouchScreen,
                               QPointingDevice::PointerType::Finger,
                               QInputDevice::Capability::Position | QInputDevice::Capability::Area, 10, 0);
    return &dev;
}

// Sends the press and its release as a pair. Without a host nothing is sent, so callers handle
// that case themselves before coming here.
void key(ui::Window* w, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    QWindow* host = hostOf(w);
    if (!host)
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(host, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(host, &release);
}

} // namespace

ui::Window* target(ui::Window* w) { return w ? w : ui::Application::shared().keyWindow(); }

ui::Point centerOf(const ui::View& v) {
    ui::Rect b = v.bounds();
    return v.convertPointToView(ui::Point(b.midX(), b.midY()), nullptr);
}

void tap(ui::Point p, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    mouse(w, QEvent::MouseButtonPress, p);
    mouse(w, QEvent::MouseButtonRelease, p);
}

void tap(const ui::View& v) { tap(centerOf(v), v.window()); }

bool tapText(const std::string& text, ui::Window* w) {
    // Resolved once, so that the search and the tap use the same window.
    w = target(w);
    auto found = findText(text, w);
    if (!found)
        return false;
    tap(ui::Point(found->rect.midX(), found->rect.midY()), w);
    return true;
}

void doubleTap(ui::Point p, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    mouse(w, QEvent::MouseButtonPress, p);
    mouse(w, QEvent::MouseButtonRelease, p);
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press. A
    // window without a host simply gets a second Began.
    mouse(w, hostOf(w) ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, p);
    mouse(w, QEvent::MouseButtonRelease, p);
}

void doubleTap(const ui::View& v) { doubleTap(centerOf(v), v.window()); }

void drag(ui::Point from, ui::Point to, int steps, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    // A zero or negative count still sends one move, straight to the end point.
    steps = std::max(1, steps);
    mouse(w, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i) {
        // From x = 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100, so the last one is
        // already at the release point.
        float f = float(i) / float(steps);
        mouse(w, QEvent::MouseMove, ui::Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
    }
    mouse(w, QEvent::MouseButtonRelease, to);
}

void touch(const std::vector<ui::Window::TouchInput>& points, ui::Window* w) {
    w = target(w);
    if (!w || points.empty())
        return;
    QWindow* host = hostOf(w);
    if (!host) {
        w->sendTouches(points);
        return;
    }
    QList<QEventPoint> list;
    bool anyDown = false, allUp = true;
    for (auto& p : points) {
        QEventPoint::State st = QEventPoint::Updated;
        switch (p.phase) {
        case ui::TouchPhase::Began:
            st = QEventPoint::Pressed;
            anyDown = true;
            break;
        case ui::TouchPhase::Moved:
            st = QEventPoint::Updated;
            break;
        case ui::TouchPhase::Stationary:
            st = QEventPoint::Stationary;
            break;
        case ui::TouchPhase::Ended:
        case ui::TouchPhase::Cancelled:
            st = QEventPoint::Released;
            break;
        }
        if (st != QEventPoint::Released)
            allUp = false;
        QPointF at = toPixels(p.location);
        // Qt's ids start at 0; the kit keeps 0 for the mouse.
        list.append(QEventPoint(p.id - 1, st, at, host->mapToGlobal(at)));
    }
    // One event carries all the points, so its type is drawn from all of them: a single new finger
    // makes it TouchBegin, only lifted ones make it TouchEnd, and one lifted beside one moving is
    // a TouchUpdate.
    QEvent::Type type = anyDown ? QEvent::TouchBegin : allUp ? QEvent::TouchEnd : QEvent::TouchUpdate;
    // Qt has no cancelled state for a single point, so such points were marked Released above and
    // the event type carries the cancel.
    if (points.front().phase == ui::TouchPhase::Cancelled)
        type = QEvent::TouchCancel;
    QTouchEvent e(type, touchDevice(), Qt::NoModifier, list);
    QCoreApplication::sendEvent(host, &e);
}

void pinch(ui::Point c, float fromDistance, float toDistance, int steps, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    steps = std::max(1, steps);
    // The fingers lie on a horizontal line, half the distance to each side of c: with c.x = 100
    // and d = 40 they are at 80 and 120.
    auto at = [c](float d, int finger) { return ui::Point(c.x + (finger ? d / 2 : -d / 2), c.y); };
    // Finger ids start at 1, because touch() subtracts one for Qt and 0 belongs to the mouse.
    touch({{1, ui::TouchPhase::Began, at(fromDistance, 0)}, {2, ui::TouchPhase::Began, at(fromDistance, 1)}}, w);
    // Kept outside the loop so that the fingers lift where they last moved.
    float d = fromDistance;
    for (int i = 1; i <= steps; ++i) {
        d = fromDistance + (toDistance - fromDistance) * float(i) / float(steps);
        touch({{1, ui::TouchPhase::Moved, at(d, 0)}, {2, ui::TouchPhase::Moved, at(d, 1)}}, w);
    }
    touch({{1, ui::TouchPhase::Ended, at(d, 0)}, {2, ui::TouchPhase::Ended, at(d, 1)}}, w);
}

void typeText(const std::string& text, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    QString s = QString::fromStdString(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A character beyond U+FFFF takes two UTF-16 units. Both must travel in one key press,
        // since half a pair is no character, and the next line skips the second unit.
        QString one = s.mid(i, s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1);
        i += one.size() - 1;
        if (!hostOf(w)) {
            w->sendKey(ui::KeyPress::character(one.toStdString()));
            continue;
        }
        // Qt's codes for ASCII letters are those of the capitals, so "a" is sent as Key_A with the
        // text "a". Only the text tells the case, as no Shift is sent, and for other characters
        // the text is all there is.
        int k = one.size() == 1 && one.at(0).unicode() < 0x80 ? int(one.at(0).toUpper().unicode()) : int(Qt::Key_unknown);
        key(w, k, Qt::NoModifier, one);
    }
}

void composeText(const std::string& preedit, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    if (QWindow* host = hostOf(w)) {
        // Each such event replaces the previous preedit text. With no commit string the text stays
        // provisional until commitText().
        QInputMethodEvent e(QString::fromStdString(preedit), {});
        QCoreApplication::sendEvent(host, &e);
    } else {
        w->sendMarkedText(preedit);
    }
}

void commitText(const std::string& text, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    if (QWindow* host = hostOf(w)) {
        // The preedit string is left empty, so Qt's input protocol ends a running composition and
        // puts the committed text in its place.
        QInputMethodEvent e;
        e.setCommitString(QString::fromStdString(text));
        QCoreApplication::sendEvent(host, &e);
    } else {
        w->sendCommittedText(text);
    }
}

void pressKey(ui::Key k, bool shift, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    if (!hostOf(w)) {
        w->sendKey(ui::KeyPress::special(k, shift));
        return;
    }
    // Character and Other stand for no particular special key and keep this value.
    int q = Qt::Key_unknown;
    switch (k) {
    case ui::Key::Backspace: q = Qt::Key_Backspace; break;
    case ui::Key::Delete: q = Qt::Key_Delete; break;
    case ui::Key::Left: q = Qt::Key_Left; break;
    case ui::Key::Right: q = Qt::Key_Right; break;
    case ui::Key::Up: q = Qt::Key_Up; break;
    case ui::Key::Down: q = Qt::Key_Down; break;
    case ui::Key::Home: q = Qt::Key_Home; break;
    case ui::Key::End: q = Qt::Key_End; break;
    case ui::Key::Return: q = Qt::Key_Return; break;
    case ui::Key::Escape: q = Qt::Key_Escape; break;
    case ui::Key::Tab: q = Qt::Key_Tab; break;
    case ui::Key::Character:
    case ui::Key::Other: break;
    }
    key(w, q, shift ? Qt::ShiftModifier : Qt::NoModifier, {});
}

void pressShortcut(char letter, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    // The cast matters because tolower() is undefined for negative values other than EOF, which a
    // plain char may hold.
    char lower = char(std::tolower(static_cast<unsigned char>(letter)));
    if (!hostOf(w)) {
        w->sendKey(ui::KeyPress::shortcut(lower));
        return;
    }
    // Expects a letter from a to z. For "c" the offset is 2, giving Key_A + 2 = Key_C and the text
    // character 3, the control code of Ctrl+C.
    key(w, Qt::Key_A + (lower - 'a'), Qt::ControlModifier, QString(QChar(char(lower - 'a' + 1))));
}

// Qt's angle delta runs opposite to dy: dy = 40 gives -120, one notch towards the user. Rounding
// to whole units turns a tiny dy such as 0.1 into no movement.
void wheel(ui::Point at, float dy, ui::Window* w) {
    w = target(w);
    if (!w)
        return;
    QWindow* host = hostOf(w);
    if (!host) {
        w->sendWheel(at, 0, dy);
        return;
    }
    QPointF p = toPixels(at);
    // 40 points per notch of 120.
    QWheelEvent e(p, host->mapToGlobal(p), QPoint(), QPoint(0, int(std::lround(-dy * 3))), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(host, &e);
}

bool rotate(ui::Orientation o) { return ui::Application::shared().rotate(o); }

std::vector<gfx::RecordedText> screenTexts(ui::Window* w) {
    w = target(w);
    if (!w)
        return {};
    // Each call records a fresh full paint, so the result shows the window as it is now and does
    // not follow later changes.
    gfx::Recorder rec;
    w->recordFullPaint(rec);
    return rec.texts();
}

std::vector<gfx::RecordedImage> screenImages(ui::Window* w) {
    w = target(w);
    if (!w)
        return {};
    gfx::Recorder rec;
    w->recordFullPaint(rec);
    return rec.images();
}

std::optional<gfx::RecordedText> findText(const std::string& text, ui::Window* w) {
    // Matches the whole string, case included; if the text was drawn more than once, the first in
    // recorded order wins.
    for (auto& t : screenTexts(w))
        if (t.text == text)
            return t;
    return std::nullopt;
}

std::string snapshotDir() {
    if (const char* d = std::getenv("QPV_SNAPSHOT_DIR"); d && *d)
        return d;
    // An unset or empty variable leads here: a folder beside the executable, or under the current
    // directory if that path is empty.
    std::string exe = core::Paths::executableDir();
    return core::Paths::join(exe.empty() ? "." : exe, "snapshots");
}

std::string snapshot(const std::string& name, ui::Window* w) {
    w = target(w);
    // The name must be a bare file name, as a slash or ".." could lead out of the snapshot folder.
    // An empty result means that no snapshot was written.
    if (!w || name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return {};
    std::string dir = snapshotDir();
    if (!QDir().mkpath(QString::fromStdString(dir)))
        return {};
    std::string path = core::Paths::join(dir, name + ".png");
    return w->writeSnapshot(path) ? path : std::string();
}

void hostPaint(ui::Window* w) {
    w = target(w);
    // hostOf() accepts null, so the check below covers a missing window as well as a missing host.
    QWindow* host = hostOf(w);
    if (!host)
        return;
    // A platform window to paint into (headless runs never show the host).
    host->create();
    QPaintEvent e(QRect(QPoint(0, 0), host->size()));
    QCoreApplication::sendEvent(host, &e);
}

} // namespace ui_input

} // namespace qpvtest
