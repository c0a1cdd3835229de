/*
 * Folds and unfolds the comparison panel. A left press on the strip flips its gadget data (1
 * folded, 0 open), hides or shows the panel, stacks the panels below it from the freed or retaken
 * edge, shrinks or grows the window to fit, and swaps the arrow image.
 */
#include "app/collapse_strip.h"

#include "ids/ids.h"
#include "toolkit/toolkit.h"

// Puts WebPanel at top and each following gadget at the bottom edge of the one before, so the list
// must keep screen order.
void StackPanels(int top) {
    tk::ResizeGadget(WebPanel, tk::Keep, top, tk::Keep, tk::Keep);
    int above = WebPanel;
    for (int gadget : {PbPanel, PickerPanel, Footer}) {
        tk::ResizeGadget(gadget, tk::Keep, tk::GadgetY(above) + tk::GadgetHeight(above), tk::Keep,
                         tk::Keep);
        above = gadget;
    }
    // The top edge stays; the bottom edge follows the footer.
    tk::ResizeWindow(MainWindow, tk::Keep, tk::Keep, tk::Keep,
                     tk::GadgetY(Footer) + tk::GadgetHeight(Footer) + 1);
}

void OnCollapseToggle() {
    if (tk::CurrentEvent().type != tk::LeftButtonDown) return;
    const bool fold = tk::GetGadgetData(CollapseToggle) == 0;
    tk::SetGadgetData(CollapseToggle, fold ? 1 : 0);
    tk::HideGadget(ComparePanel, fold);
    // With the layout's panel at y 59 and height 345, folding starts the stack at 59 and unfolding
    // starts it at 404.
    StackPanels(fold ? tk::GadgetY(ComparePanel)
                     : tk::GadgetY(ComparePanel) + tk::GadgetHeight(ComparePanel));
    tk::SetGadgetImage(CollapseToggle, tk::ImageID(fold ? FoldedArrowImage : OpenArrowImage));
}
