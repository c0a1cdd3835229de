/*
 * Forwards start-up and notices to the backend; shutdown releases windows, images, fonts and
 * pending events before the backend itself stops.
 */
#include "toolkit/toolkit.h"

#include "toolkit/backend.h"

namespace tk {

void Init() {
    backend::Init();
}

bool ShowNotice(const std::u16string& title, const std::u16string& text, bool isError) {
    return backend::ShowNotice(title, text, isError);
}

void Shutdown() {
    detail::CloseAllWindows();
    detail::FreeAllImages();
    detail::FreeAllFonts();
    detail::ResetEvents();
    backend::Shutdown();
}

}  // namespace tk
