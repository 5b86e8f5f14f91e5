/*
 * Keeps one process-wide pointer to the active recorder. start() remembers the one it replaces and
 * stop() puts it back, so nested recorders form a stack linked through m_previous.
 */
#include "platform/gfx/Recorder.h"

namespace gfx {

namespace {
Recorder*& activeRecorder() {
    static Recorder* r = nullptr;
    return r;
}
} // namespace

Recorder::~Recorder() { stop(); }

void Recorder::start() {
    // A second start would store this recorder as its own predecessor, and stop() would then leave
    // it active.
    if (m_started)
        return;
    m_previous = activeRecorder();
    activeRecorder() = this;
    m_started = true;
}

void Recorder::stop() {
    if (!m_started)
        return;
    // Recorders stop in the reverse order they started; tolerate others.
    if (activeRecorder() == this)
        activeRecorder() = m_previous;
    m_previous = nullptr;
    m_started = false;
}

bool Recorder::isActive() const { return m_started && activeRecorder() == this; }

Recorder* Recorder::active() { return activeRecorder(); }

void Recorder::clear() {
    m_texts.clear();
    m_images.clear();
}

const RecordedText* Recorder::find(const std::string& text) const {
    for (const auto& t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace gfx
