// A picture drawn again at another scale from the calls that made it: the
// same pixels as drawing it at that scale from the start.
#include <gtest/gtest.h>

#include "toolkit/backend.h"
#include "toolkit/draw_history.h"
#include "toolkit/drawing.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"

namespace {

constexpr int Picture = 41, Arrow = 42;
constexpr int Font = 9;

tk::Surface& SurfaceOf(int image) {
    return *tk::ImageSurface(tk::ImageID(image));
}

// The calls of a small painted button, first through a Drawing (which keeps
// them), then straight on a surface of another scale.
void PaintThrough(tk::Drawing& d) {
    d.Fill(0, 0, 60, 30, 0xF5F4F5);
    d.HorizontalGradient(2, 2, 56, 10, 0x102030, 0xC0D0E0);
    d.Outline(0, 0, 60, 30, 0x7D7D7D);
    d.Line(3, 27, 56, 14, 0x3C2B1A);
    d.Image(tk::ImageID(Arrow), 44, 14);
    d.SetFont(tk::FontID(Font));
    d.Text(4, 12, u"Aa", 0x000000, 0xFFFFFF);
    d.TransparentText(24, 12, u"Bb", 0x0000FF);
}

void PaintStraight(tk::Surface& s, const tk::Surface& arrow) {
    tk::FillRect(s, 0, 0, 60, 30, 0xF5F4F5);
    tk::FillHorizontalGradient(s, 2, 2, 56, 10, 0x102030, 0xC0D0E0);
    tk::OutlineRect(s, 0, 0, 60, 30, 0x7D7D7D);
    tk::DrawLine(s, 3, 27, 56, 14, 0x3C2B1A);
    tk::CopySurface(s, arrow, 44, 14);
    tk::backend::DrawText(s, tk::FontID(Font), 4, 12, u"Aa", 0x000000, 0xFFFFFF, true);
    tk::backend::DrawText(s, tk::FontID(Font), 24, 12, u"Bb", 0x0000FF, 0, false);
}

class DrawHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tk::LoadFont(Font, u"Arial", 11, 0));
        tk::NewImage(Arrow, 12, 8);
        tk::Drawing arrow = tk::Drawing::OnImage(Arrow);
        arrow.Fill(0, 0, 12, 8, 0xFFFFFF);
        arrow.Line(0, 0, 11, 7, 0x000000);
        tk::NewImage(Picture, 60, 30);
    }
    void TearDown() override {
        tk::FreeImage(Picture);
        tk::FreeImage(Arrow);
        tk::FreeFont(Font);
    }
};

TEST_F(DrawHistoryTest, RedrawnAtAnotherScaleIsDrawnThereFromTheStart) {
    {
        tk::Drawing d = tk::Drawing::OnImage(Picture);
        PaintThrough(d);
    }
    SurfaceOf(Picture).Resize(64, 34, 0x00FF00);
    ASSERT_EQ(SurfaceOf(Picture).scale, 1);
    for (const double scale : {2.0, 1.5, 1.25}) {
        tk::Surface expected(60, 30, 0, scale);
        const tk::Surface arrowThere = tk::Redrawn(SurfaceOf(Arrow), scale);
        PaintStraight(expected, arrowThere);
        expected.Resize(64, 34, 0x00FF00);
        const tk::Surface redrawn = tk::Redrawn(SurfaceOf(Picture), scale);
        ASSERT_EQ(redrawn.width, expected.width) << scale;
        EXPECT_TRUE(redrawn.pixels == expected.pixels) << "scale " << scale;
        // And back: drawn again from the calls, not from the stretched pixels.
        EXPECT_TRUE(tk::Redrawn(redrawn, 1).pixels == SurfaceOf(Picture).pixels) << scale;
    }
}

// A swatch filled again on every new colour, inside its frame, keeps only
// the calls whose pixels still show.
TEST_F(DrawHistoryTest, CallsThatArePaintedOverAreForgotten) {
    tk::Drawing d = tk::Drawing::OnImage(Picture);
    d.Fill(0, 0, 60, 30, 0x000000);
    d.Outline(0, 0, 60, 30, 0x7D7D7D);
    for (int c = 0; c < 10000; ++c)
        d.Fill(1, 1, 58, 28, c);
    const tk::DrawHistory& h = SurfaceOf(Picture).history;
    EXPECT_TRUE(h.complete);
    EXPECT_EQ(h.ops.size(), 3u);
    tk::Surface expected(60, 30, 0, 2);
    tk::OutlineRect(expected, 0, 0, 60, 30, 0x7D7D7D);
    tk::FillRect(expected, 1, 1, 58, 28, 9999);
    EXPECT_TRUE(tk::Redrawn(SurfaceOf(Picture), 2).pixels == expected.pixels);
}

// Pixels put in otherwise (an enlarged screen grab) and text in a font that
// is gone can only be stretched, until a call covers the whole picture.
TEST_F(DrawHistoryTest, WhatCannotBeDrawnAgainIsStretched) {
    auto stretched = [](const tk::Surface& s, double scale) {
        tk::Surface out(s.logicalWidth, s.logicalHeight, 0, scale);
        tk::CopySurface(out, s, 0, 0);
        return out;
    };
    tk::Surface grab(3, 3, 0x336699);
    tk::EnlargeNearest(SurfaceOf(Picture), grab, 8);
    EXPECT_FALSE(SurfaceOf(Picture).history.complete);
    EXPECT_TRUE(tk::Redrawn(SurfaceOf(Picture), 2).pixels ==
                stretched(SurfaceOf(Picture), 2).pixels);
    tk::Drawing::OnImage(Picture).Fill(0, 0, 60, 30, 0x102030);
    EXPECT_TRUE(SurfaceOf(Picture).history.complete);

    ASSERT_TRUE(tk::LoadFont(Font + 1, u"Arial", 20, 0));
    {
        tk::Drawing d = tk::Drawing::OnImage(Picture);
        d.SetFont(tk::FontID(Font + 1));
        d.Text(2, 2, u"Gone", 0xFFFFFF, 0x000000);
    }
    tk::FreeFont(Font + 1);
    EXPECT_TRUE(tk::Redrawn(SurfaceOf(Picture), 2).pixels ==
                stretched(SurfaceOf(Picture), 2).pixels);
}

}  // namespace
