/*
 * Keeps every gadget in one registry, reached both by number and by native handle, and routes the
 * generic calls through each gadget's operation table, with a default for any empty entry. New
 * gadgets take their parent from a stack of open gadget lists: SetCurrentGadgetList sets its
 * bottom, container canvases push themselves onto it, and a number already in use is freed before
 * reuse. Freeing runs depth-first through children, calls the release entry, forgets event
 * bindings and list entries, then destroys the native gadget. Canvases and image gadgets own a
 * pixel surface, and DrawDeferredCanvases catches up canvases whose drawing waited for their
 * window.
 */
#include "toolkit/gadgets.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/draw_history.h"
#include "toolkit/events.h"
#include "toolkit/images.h"
#include "toolkit/windows.h"

namespace tk {

namespace detail {

// byNumber owns every Gadget; byHandle maps native handles to the same objects without owning
// them, so Create and FreeOne must change both together.
struct GadgetTable {
    std::map<int, std::unique_ptr<Gadget>> byNumber;
    std::unordered_map<NativeHandle, Gadget*> byHandle;
    int currentWindow = 0;
    // Create uses the last entry as the parent; while the stack is empty no gadget can be created.
    std::vector<NativeHandle> lists;  // open gadget lists, innermost last
};

GadgetTable& Gadgets() {
    static GadgetTable table;
    return table;
}

// Replaces the whole stack with one entry, so container lists left open for an earlier window are
// dropped; a null parent leaves the stack empty and Create fails until a list is set again.
void SetCurrentGadgetList(int window, NativeHandle parent) {
    auto& t = Gadgets();
    t.currentWindow = window;
    t.lists.clear();
    if (parent) t.lists.push_back(parent);
}

// Visits gadgets in ascending number order.
void ForEachGadgetImpl(void (*fn)(Gadget*, void*), void* context) {
    for (auto& [number, g] : Gadgets().byNumber)
        fn(g.get(), context);
}

}  // namespace detail

namespace {

// Numbers handed out for AnyNumber start far above the small fixed numbers
// that callers choose themselves.
constexpr int FirstFreeNumber = 0x10000;
constexpr Color BlankCanvasColor = 0xFFFFFF;

// Scans upward from FirstFreeNumber for the first gap: with 0x10000 and 0x10001 taken it returns
// 0x10002.
int FreeNumber() {
    const auto& byNumber = detail::Gadgets().byNumber;
    int n = FirstFreeNumber;
    while (byNumber.count(n))
        ++n;
    return n;
}

// Shared empty buffer presented to a canvas so the native side stops showing the canvas's own
// buffer before that buffer is destroyed.
Surface& EmptySurface() {
    static Surface empty;
    return empty;
}

// Only arguments not equal to Keep change the rect: ResizeGadget(n, Keep, Keep, 200, Keep) sets
// just the width.
void ApplyKeep(Rect& r, int x, int y, int w, int h) {
    if (x != Keep) r.x = x;
    if (y != Keep) r.y = y;
    if (w != Keep) r.width = w;
    if (h != Keep) r.height = h;
}

// --- the canvas's own table ---------------------------------------------------

int CanvasRelease(Gadget* g) {
    if (g->surface) {
        backend::PresentCanvas(g->handle, EmptySurface());
        g->surface.reset();
    }
    return 1;
}

int CanvasResize(Gadget* g, int x, int y, int w, int h) {
    ApplyKeep(g->rect, x, y, w, h);
    backend::SetGadgetGeometry(g->handle, g->rect);
    // The buffer is resized only when the logical size changed, so a pure move keeps its pixels
    // and presents nothing new.
    const bool sized = g->surface && (g->surface->logicalWidth != g->rect.width ||
                                      g->surface->logicalHeight != g->rect.height);
    if (sized) {
        g->surface->Resize(g->rect.width, g->rect.height, BlankCanvasColor);
        backend::PresentCanvas(g->handle, *g->surface);
    }
    return 1;
}

std::int64_t CanvasGetAttribute(Gadget* g, int attribute) {
    switch (attribute) {
        case CanvasMouseX:
            return g->pointer.x;
        case CanvasMouseY:
            return g->pointer.y;
        case CanvasButtons:
            return g->pointer.buttons;
        case CanvasWheel:
            return g->pointer.wheel;
        case CanvasCursor:
            return g->cursor;
        default:
            return 0;
    }
}

std::int64_t CanvasSetAttribute(Gadget* g, int attribute, std::int64_t value) {
    // Only the cursor can be set; any other attribute returns 0 and changes nothing.
    if (attribute != CanvasCursor) return 0;
    // Any value other than IBeamCursor becomes ArrowCursor, so cursor only ever holds these two
    // shapes.
    g->cursor = value == IBeamCursor ? IBeamCursor : ArrowCursor;
    backend::SetCanvasCursor(g->handle, static_cast<CursorShape>(g->cursor));
    return 1;
}

int CanvasActivate(Gadget* g) {
    backend::FocusGadget(g->handle);
    return 1;
}

// Entries left out here (state, text, colors, font) stay null, so canvases get the defaults below
// for them.
const GadgetOps CanvasTable = {
    .kind = GadgetKind::Canvas,
    .tableSize = sizeof(GadgetOps),
    .release = CanvasRelease,
    .resize = CanvasResize,
    .getAttribute = CanvasGetAttribute,
    .setAttribute = CanvasSetAttribute,
    .activate = CanvasActivate,
};

// The other kinds answer everything with the defaults below.
constexpr GadgetOps EmptyTable(GadgetKind kind) {
    // Only kind and tableSize are set; every entry is null, so CallOp routes each call to its
    // default.
    return {.kind = kind, .tableSize = sizeof(GadgetOps)};
}
const GadgetOps StringFieldTable = EmptyTable(GadgetKind::StringField);
const GadgetOps CheckBoxTable = EmptyTable(GadgetKind::CheckBox);
const GadgetOps TextTable = EmptyTable(GadgetKind::Text);
const GadgetOps ImageTable = EmptyTable(GadgetKind::Image);

// --- defaults for empty entries ---------------------------------------------------

bool HasText(const Gadget* g) {
    // Canvases and image gadgets are not text kinds, so the text and color defaults leave their
    // native gadget alone.
    return g->kind == GadgetKind::StringField || g->kind == GadgetKind::CheckBox ||
           g->kind == GadgetKind::Text;
}

int DefaultGetState(Gadget* g) {
    // Gives 0 for any kind other than a check box.
    return g->kind == GadgetKind::CheckBox && backend::IsChecked(g->handle) ? 1 : 0;
}

int DefaultSetState(Gadget* g, int state) {
    if (g->kind == GadgetKind::CheckBox) backend::SetChecked(g->handle, state != 0);
    return 0;
}

std::u16string DefaultGetText(Gadget* g) {
    return HasText(g) ? backend::GadgetText(g->handle) : std::u16string();
}

int DefaultSetText(Gadget* g, const std::u16string& text) {
    if (HasText(g)) backend::SetGadgetText(g->handle, text);
    return 0;
}

int DefaultResize(Gadget* g, int x, int y, int w, int h) {
    ApplyKeep(g->rect, x, y, w, h);
    backend::SetGadgetGeometry(g->handle, g->rect);
    return 1;
}

std::int64_t DefaultGetAttribute(Gadget*, int) {
    return 0;
}
std::int64_t DefaultSetAttribute(Gadget*, int, std::int64_t) {
    return 0;
}

int DefaultSetColor(Gadget* g, int slot, Color color) {
    if (slot == TextColorSlot)
        g->textColor = color;
    else if (slot == BackColorSlot)
        g->backColor = color;
    else
        return 0;
    // Colors reach the native gadget only for text kinds; for a canvas SetGadgetColor still
    // records the value, and GetGadgetColor returns it.
    if (HasText(g)) backend::SetGadgetColors(g->handle, g->textColor, g->backColor);
    return 0;
}

Color DefaultGetColor(Gadget* g, int slot) {
    if (slot == TextColorSlot) return g->textColor;
    if (slot == BackColorSlot) return g->backColor;
    // An unknown slot answers -1, the same value the color fields hold for the platform's default.
    return -1;
}

FontHandle DefaultGetFont(Gadget* g) {
    // A font of 0 means the default, so for an existing gadget this returns the backend's default
    // handle rather than 0.
    return g->font ? g->font : backend::DefaultFont();
}

int DefaultSetFont(Gadget* g, FontHandle font) {
    g->font = font;
    backend::SetGadgetFont(g->handle, font ? font : backend::DefaultFont());
    return 0;
}

int DefaultActivate(Gadget* g) {
    backend::FocusGadget(g->handle);
    return 0;
}

int DefaultRelease(Gadget*) {
    return 0;
}

// Calls a table entry, or the default when the entry is empty; `missing` is
// the answer for a number without a gadget.
template <typename R, typename... P, typename... A>
R CallOp(int number, R (*GadgetOps::*entry)(Gadget*, P...), R (*fallback)(Gadget*, P...), R missing,
         A&&... args) {
    Gadget* g = FindGadget(number);
    if (!g) return missing;
    // A null table and a null entry both use the fallback, so setting a gadget's ops to null sends
    // every call to the defaults.
    R (*fn)(Gadget*, P...) = g->ops ? g->ops->*entry : nullptr;
    return (fn ? fn : fallback)(g, std::forward<A>(args)...);
}

std::intptr_t Create(int number, GadgetKind kind, const Rect& rect, const std::u16string& text,
                     const GadgetOps* ops) {
    auto& t = detail::Gadgets();
    // Fails with no open gadget list, or for a negative number other than AnyNumber.
    if (t.lists.empty() || (number < 0 && number != AnyNumber)) return 0;
    const bool any = number == AnyNumber;
    if (any)
        number = FreeNumber();
    else if (FindGadget(number))
        FreeGadget(number);
    if (t.lists.empty()) return 0;  // the replaced gadget was the open container

    const NativeHandle parent = t.lists.back();
    const NativeHandle handle = backend::NewGadget(kind, parent, rect, text);
    if (!handle) return 0;
    auto g = std::make_unique<Gadget>();
    g->handle = handle;
    g->ops = ops;
    g->number = number;
    g->kind = kind;
    g->window = t.currentWindow;
    g->parent = parent;
    g->rect = rect;
    // This raw pointer stays valid after the move below, since the Gadget object itself does not
    // move.
    t.byHandle[handle] = g.get();
    t.byNumber[number] = std::move(g);
    return any ? number : handle;
}

void FreeOne(Gadget* g) {
    auto& t = detail::Gadgets();
    // Number and handle are copied because erasing from byNumber destroys *g before the native
    // gadget is destroyed.
    const int number = g->number;
    const NativeHandle handle = g->handle;
    (g->ops && g->ops->release ? g->ops->release : DefaultRelease)(g);
    detail::ForgetGadgetBindings(number);
    // A freed container leaves the list stack wherever it sits, so later gadgets do not go into a
    // dead parent.
    std::erase(t.lists, handle);
    t.byHandle.erase(handle);
    t.byNumber.erase(number);
    backend::DestroyGadget(handle);
}

// Frees the gadgets whose parent is `parent`, each after its own children.
void FreeChildren(NativeHandle parent) {
    // Numbers are collected first because FreeGadget erases from byNumber, which would invalidate
    // this loop's iterator.
    std::vector<int> children;
    for (auto& [number, g] : detail::Gadgets().byNumber)
        if (g->parent == parent) children.push_back(number);
    for (int number : children)
        FreeGadget(number);
}

Rect RectOf(int number) {
    const Gadget* g = FindGadget(number);
    // A missing gadget gives an all-zero Rect, so GadgetX and the others return 0.
    return g ? g->rect : Rect{};
}

}  // namespace

namespace detail {

void DrawDeferredCanvases(int window) {
    ForEachGadget([window](Gadget* g) {
        // Only canvases whose buffer is marked stale are caught up and presented; all others are
        // skipped.
        if (g->kind != GadgetKind::Canvas || !g->surface || !g->surface->stale) return;
        if (window != AllWindows && g->window != window) return;
        CatchUpDrawing(*g->surface);
        backend::PresentCanvas(g->handle, *g->surface);
    });
}

void FreeWindowGadgets(int window) {
    std::vector<int> roots;
    for (auto& [number, g] : Gadgets().byNumber)
        if (g->window == window && !FindGadgetByHandle(g->parent)) roots.push_back(number);
    for (int number : roots)
        FreeGadget(number);
}

}  // namespace detail

const GadgetOps* CanvasOps() {
    return &CanvasTable;
}

std::intptr_t NewCanvas(int number, int x, int y, int w, int h, unsigned flags) {
    const std::intptr_t result =
        Create(number, GadgetKind::Canvas, {x, y, w, h}, u"", &CanvasTable);
    if (!result) return 0;
    // For a chosen number Create returned the handle, not the number, so the lookup uses the
    // number passed in.
    Gadget* g = number == AnyNumber ? FindGadget(static_cast<int>(result)) : FindGadget(number);
    // The buffer has the device pixels of the display the canvas is on. Where
    // the window shows nothing yet, it is filled with the first picture drawn.
    const double scale = backend::DeviceScale(g->handle);
    g->surface = std::make_unique<Surface>(detail::WindowDrawsLater(g->window)
                                               ? Surface::Unfilled(w, h, BlankCanvasColor, scale)
                                               : Surface(w, h, BlankCanvasColor, scale));
    backend::PresentCanvas(g->handle, *g->surface);
    // The container's handle becomes the innermost list until CloseGadgetList or freeing the
    // canvas removes it.
    if (flags & CanvasContainer) detail::Gadgets().lists.push_back(g->handle);
    return result;
}

std::intptr_t NewStringField(int number, int x, int y, int w, int h, const std::u16string& text) {
    return Create(number, GadgetKind::StringField, {x, y, w, h}, text, &StringFieldTable);
}

std::intptr_t NewCheckBox(int number, int x, int y, int w, int h, const std::u16string& text) {
    return Create(number, GadgetKind::CheckBox, {x, y, w, h}, text, &CheckBoxTable);
}

std::intptr_t NewText(int number, int x, int y, int w, int h, const std::u16string& text) {
    return Create(number, GadgetKind::Text, {x, y, w, h}, text, &TextTable);
}

std::intptr_t NewImageGadget(int number, int x, int y, int w, int h, ImageHandle image) {
    const std::intptr_t result = Create(number, GadgetKind::Image, {x, y, w, h}, u"", &ImageTable);
    if (result && image) {
        // For AnyNumber the result is the gadget's number; otherwise the number passed in is used.
        SetGadgetImage(number == AnyNumber ? static_cast<int>(result) : number, image);
    }
    return result;
}

void CloseGadgetList() {
    auto& lists = detail::Gadgets().lists;
    // The bottom entry, the window's own list, is never popped: [window, canvas] becomes [window],
    // and [window] stays.
    if (lists.size() > 1) lists.pop_back();
}

void FreeGadget(int number) {
    Gadget* g = FindGadget(number);
    if (!g) return;
    // Children first, so each FreeOne runs on a gadget with nothing left inside it.
    FreeChildren(g->handle);
    FreeOne(g);
}

Gadget* FindGadget(int number) {
    auto& byNumber = detail::Gadgets().byNumber;
    auto it = byNumber.find(number);
    return it == byNumber.end() ? nullptr : it->second.get();
}

Gadget* FindGadgetByHandle(NativeHandle handle) {
    auto& byHandle = detail::Gadgets().byHandle;
    auto it = byHandle.find(handle);
    return it == byHandle.end() ? nullptr : it->second;
}

bool IsGadget(int number) {
    return FindGadget(number) != nullptr;
}

NativeHandle GadgetHandle(int number) {
    Gadget* g = FindGadget(number);
    return g ? g->handle : 0;
}

GadgetKind GadgetKindOf(int number) {
    Gadget* g = FindGadget(number);
    return g ? g->kind : GadgetKind::None;
}

void SetGadgetOps(Gadget* g, const GadgetOps* ops) {
    g->ops = ops;
}

int GetGadgetState(int number) {
    return CallOp(number, &GadgetOps::getState, DefaultGetState, 0);
}

void SetGadgetState(int number, int state) {
    CallOp(number, &GadgetOps::setState, DefaultSetState, 0, state);
}

std::u16string GetGadgetText(int number) {
    return CallOp(number, &GadgetOps::getText, DefaultGetText, std::u16string());
}

void SetGadgetText(int number, const std::u16string& text) {
    CallOp(number, &GadgetOps::setText, DefaultSetText, 0, text);
}

void ResizeGadget(int number, int x, int y, int w, int h) {
    CallOp(number, &GadgetOps::resize, DefaultResize, 0, x, y, w, h);
}

std::int64_t GetGadgetAttribute(int number, int attribute) {
    return CallOp(number, &GadgetOps::getAttribute, DefaultGetAttribute, std::int64_t{0},
                  attribute);
}

void SetGadgetAttribute(int number, int attribute, std::int64_t value) {
    CallOp(number, &GadgetOps::setAttribute, DefaultSetAttribute, std::int64_t{0}, attribute,
           value);
}

void SetGadgetColor(int number, int slot, Color color) {
    CallOp(number, &GadgetOps::setColor, DefaultSetColor, 0, slot, color);
}

Color GetGadgetColor(int number, int slot) {
    return CallOp(number, &GadgetOps::getColor, DefaultGetColor, Color{-1}, slot);
}

FontHandle GetGadgetFont(int number) {
    return CallOp(number, &GadgetOps::getFont, DefaultGetFont, FontHandle{0});
}

void SetGadgetFont(int number, FontHandle font) {
    CallOp(number, &GadgetOps::setFont, DefaultSetFont, 0, font);
}

void SetActiveGadget(int number) {
    CallOp(number, &GadgetOps::activate, DefaultActivate, 0);
}

int GadgetX(int number) {
    return RectOf(number).x;
}
int GadgetY(int number) {
    return RectOf(number).y;
}
int GadgetWidth(int number) {
    return RectOf(number).width;
}
int GadgetHeight(int number) {
    return RectOf(number).height;
}

Point GadgetScreenPosition(int number) {
    const Gadget* g = FindGadget(number);
    if (!g) return {};
    Point p{g->rect.x, g->rect.y};
    // Adds the offset of each enclosing container canvas, stopping at the window handle, which is
    // no gadget: a gadget at (5, 5) in a canvas at (10, 20) in a window at (100, 100) ends at
    // (115, 125).
    for (const Gadget* parent = FindGadgetByHandle(g->parent); parent;
         parent = FindGadgetByHandle(parent->parent)) {
        p.x += parent->rect.x;
        p.y += parent->rect.y;
    }
    // Windows are borderless: their inner area starts at their corner.
    return {p.x + WindowX(g->window), p.y + WindowY(g->window)};
}

void HideGadget(int number, bool hide) {
    if (Gadget* g = FindGadget(number)) {
        g->hidden = hide;
        // The flag is kept apart from the native state; PressCanvas checks it before acting.
        backend::SetGadgetVisible(g->handle, !hide);
    }
}

bool IsGadgetHidden(int number) {
    Gadget* g = FindGadget(number);
    return g && g->hidden;
}

void DisableGadget(int number, bool disable) {
    if (Gadget* g = FindGadget(number)) {
        g->disabled = disable;
        backend::SetGadgetEnabled(g->handle, !disable);
    }
}

bool IsGadgetDisabled(int number) {
    Gadget* g = FindGadget(number);
    return g && g->disabled;
}

void SetGadgetData(int number, std::intptr_t data) {
    if (Gadget* g = FindGadget(number)) g->data = data;
}

std::intptr_t GetGadgetData(int number) {
    Gadget* g = FindGadget(number);
    return g ? g->data : 0;
}

void SetGadgetImage(int number, ImageHandle image) {
    Gadget* g = FindGadget(number);
    // A null or freed image handle gives a null picture.
    const Surface* picture = ImageSurface(image);
    if (!g) return;
    // For an image gadget a null picture drops its buffer and shows nothing; a canvas ignores a
    // null picture.
    if (g->kind == GadgetKind::Image) {
        if (picture && g->surface)
            *g->surface = *picture;  // into the buffer it has: this runs on every tick
        else if (picture)
            g->surface = std::make_unique<Surface>(*picture);
        else
            g->surface.reset();
        backend::ShowImage(g->handle, g->surface.get());
    } else if (g->kind == GadgetKind::Canvas && g->surface && picture) {
        DrawOp copy;
        copy.kind = DrawOp::Copy;
        // The operation holds its own copy, so later drawing on the image does not change what it
        // copies.
        copy.source = std::make_shared<const Surface>(*picture);
        ApplyDrawing(*g->surface, std::move(copy));
        backend::PresentCanvas(g->handle, *g->surface);
    }
}

void PostFieldSelection(int number, int start, int end) {
    Gadget* g = FindGadget(number);
    // Only string fields take a selection; other kinds ignore the call.
    if (g && g->kind == GadgetKind::StringField) backend::PostFieldSelection(g->handle, start, end);
}

void SetGadgetHint(int number, const std::u16string& text) {
    Gadget* g = FindGadget(number);
    if (g && g->kind == GadgetKind::StringField) backend::SetFieldHint(g->handle, text);
}

}  // namespace tk
