// The canvas's tint composes through a snapshot of its target; the drawing
// recorder must see only what the screen shows.
#include <gtest/gtest.h>

#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"

#include <cmath>

TEST(GfxTintRecording, TheTintsSnapshotIsNoRecordedImage) {
    gfx::Canvas canvas(40, 20, 2, gfx::Color::white());
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    gfx::Recorder rec;
    rec.start();
    dc.FillRect({0, 0, 20, 20}, 0x0000FF);
    dc.DrawImage({10, 0, 30, 20}, 0xFF0000, 50);
    canvas.context().drawImage(gfx::Image::blank(2, 2), gfx::Rect(0, 0, 4, 4)); // a real image still records
    rec.stop();
    ASSERT_EQ(rec.images().size(), 1u);
    EXPECT_EQ(rec.images()[0].rect, gfx::Rect(0, 0, 4, 4));
    const gfx::Color mixed = canvas.pixel(30, 20); // (15, 10): blue under half red
    EXPECT_NEAR(mixed.r, 0.5f, 0.02f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.02f);
}
