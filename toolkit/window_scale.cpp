// A window that moved to a display of another scale: its canvases are drawn
// anew at the new scale, as they would have been drawn there from the start.
#include "toolkit/backend.h"
#include "toolkit/draw_history.h"
#include "toolkit/gadgets.h"
#include "toolkit/windows.h"

namespace tk::core {

void WindowScaleChanged(NativeHandle window) {
    const int number = detail::WindowNumberOf(window);
    if (number == detail::NoWindow) return;
    ForEachGadget([number](Gadget* g) {
        if (g->window != number || g->kind != GadgetKind::Canvas || !g->surface) return;
        const double scale = backend::DeviceScale(g->handle);
        if (scale == g->surface->scale) return;
        *g->surface = Redrawn(*g->surface, scale);
        backend::PresentCanvas(g->handle, *g->surface);
    });
}

}  // namespace tk::core
