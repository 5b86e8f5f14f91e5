#pragma once
// Records what drawing passes show, for tests: every visible text (its rect in
// the target's base space, the colour it was drawn in) and every image (its
// bundle name and rect), in drawing order. A target's snapshot drawn back into
// that target is internal compositing and is not recorded as an image.
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace gfx {

struct RecordedText {
    std::string text;
    Rect rect;
    Color color;
    std::string fontName;
    float fontSize = 0;
};

struct RecordedImage {
    std::string name; // "" for images that do not come from the bundle
    Rect rect;
};

class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();

    // While a recorder is active, every context reports to it; starting one
    // replaces the active recorder until it stops.
    void start();
    void stop();
    bool isActive() const;
    static Recorder* active();

    void clear();
    const std::vector<RecordedText>& texts() const { return m_texts; }
    const std::vector<RecordedImage>& images() const { return m_images; }
    // The first recorded text equal to `text`, or null.
    const RecordedText* find(const std::string& text) const;

    // Called by the contexts.
    void addText(RecordedText t) { m_texts.push_back(std::move(t)); }
    void addImage(RecordedImage i) { m_images.push_back(std::move(i)); }

private:
    std::vector<RecordedText> m_texts;
    std::vector<RecordedImage> m_images;
    Recorder* m_previous = nullptr;
    bool m_started = false;
};

} // namespace gfx
