/*
 * Gives a drawing session on a canvas gadget or an image surface. Every public drawing call
 * becomes a DrawOp and goes through Draw. Draw either defers the call into the surface's history
 * or applies it at once. Deferring is decided once at construction, and only for canvases whose
 * window draws later; images have no canvas handle, so they never defer and are never presented.
 * The destructor brings the pixels up to date and shows the canvas.
 */
#include "toolkit/drawing.h"

#include <memory>
#include <utility>

#include "toolkit/backend.h"
#include "toolkit/draw_history.h"
#include "toolkit/gadgets.h"
#include "toolkit/images.h"
#include "toolkit/windows.h"

namespace tk {
namespace {

// Packs the call's numbers in the order ApplyDrawing reads them back. For Line, w and h carry the
// second end point; second is used only by gradients and text.
DrawOp Op(DrawOp::Kind kind, int x, int y, int w, int h, Color first, Color second = 0) {
    DrawOp op;
    op.kind = kind;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.first = first;
    op.second = second;
    return op;
}

}  // namespace

Drawing::Drawing(Surface* surface, NativeHandle canvas, int window)
    : surface_(surface),
      canvas_(canvas),
      window_(window),
      defers_(canvas && detail::WindowDrawsLater(window)) {}

Drawing Drawing::OnCanvas(int gadget) {
    Gadget* g = FindGadget(gadget);
    // A missing gadget, a gadget that is not a canvas, or a canvas without a surface all give a
    // closed drawing, on which every call does nothing.
    if (!g || g->kind != GadgetKind::Canvas || !g->surface) return Drawing(nullptr, 0, 0);
    return Drawing(g->surface.get(), g->handle, g->window);
}

Drawing Drawing::OnImage(int image) {
    // If ImageSurface finds no surface, the drawing comes out closed.
    return Drawing(ImageSurface(ImageID(image)), 0, 0);
}

Drawing::Drawing(Drawing&& other) noexcept
    : surface_(other.surface_),
      canvas_(other.canvas_),
      window_(other.window_),
      defers_(other.defers_),
      font_(other.font_) {
    // Clearing the surface and canvas makes the moved-from drawing closed, so its destructor
    // presents nothing and only the new owner shows the canvas.
    other.surface_ = nullptr;
    other.canvas_ = 0;
}

Drawing::~Drawing() {
    if (!surface_ || !canvas_) return;
    if (surface_->stale) {
        // Stale pixels are left for later while the window still draws later. Otherwise they are
        // replayed first, because presenting would show pixels missing the deferred calls.
        if (detail::WindowDrawsLater(window_)) return;  // shown with the window
        CatchUpDrawing(*surface_);
    }
    backend::PresentCanvas(canvas_, *surface_);
}

void Drawing::Draw(DrawOp op) {
    if (!surface_) return;
    // When the history cannot take the call, it is drawn now instead.
    if (defers_ && DeferDrawing(*surface_, op)) return;
    ApplyDrawing(*surface_, std::move(op));
}

int Drawing::Width() const {
    return surface_ ? surface_->logicalWidth : 0;
}
int Drawing::Height() const {
    return surface_ ? surface_->logicalHeight : 0;
}

void Drawing::Fill(int x, int y, int w, int h, Color color) {
    Draw(Op(DrawOp::Fill, x, y, w, h, color));
}

void Drawing::Outline(int x, int y, int w, int h, Color color) {
    Draw(Op(DrawOp::Outline, x, y, w, h, color));
}

void Drawing::Line(int x1, int y1, int x2, int y2, Color color) {
    Draw(Op(DrawOp::Line, x1, y1, x2, y2, color));
}

void Drawing::HorizontalGradient(int x, int y, int w, int h, Color left, Color right) {
    Draw(Op(DrawOp::Gradient, x, y, w, h, left, right));
}

void Drawing::Image(ImageHandle image, int x, int y) {
    const Surface* src = ImageSurface(image);
    // Drawing an image onto its own surface is skipped.
    if (!surface_ || !src || src == surface_) return;
    DrawOp op = Op(DrawOp::Copy, x, y, 0, 0, 0);
    op.source = std::make_shared<const Surface>(*src);  // the image may change or go
    Draw(std::move(op));
}

void Drawing::SetFont(FontHandle font) {
    font_ = font;
}

void Drawing::Text(int x, int y, const std::u16string& text, Color front, Color back) {
    if (!surface_ || text.empty()) return;
    DrawOp op = Op(DrawOp::Text, x, y, 0, 0, front, back);
    // The font is resolved when the call is made, so a later SetFont does not change text already
    // recorded.
    op.font = font_ ? font_ : backend::DefaultFont();
    op.text = text;
    Draw(std::move(op));
}

void Drawing::TransparentText(int x, int y, const std::u16string& text, Color front) {
    if (!surface_ || text.empty()) return;
    DrawOp op = Op(DrawOp::TransparentText, x, y, 0, 0, front);
    op.font = font_ ? font_ : backend::DefaultFont();
    op.text = text;
    Draw(std::move(op));
}

int Drawing::TextWidth(const std::u16string& text) const {
    if (text.empty()) return 0;
    return backend::MeasureText(font_ ? font_ : backend::DefaultFont(), text).width;
}

int Drawing::TextHeight(const std::u16string& text) const {
    if (text.empty()) return 0;
    return backend::MeasureText(font_ ? font_ : backend::DefaultFont(), text).height;
}

Color Drawing::PixelAt(int x, int y) const {
    if (!surface_) return -1;
    // Deferred calls are drawn first so the reading matches what is shown. This also clears the
    // stale mark, so the destructor does not replay again.
    CatchUpDrawing(*surface_);
    return tk::PixelAt(*surface_, x, y);
}

}  // namespace tk
