// The window icon as the window manager reads it (_NET_WM_ICON): the file
// tools/window_icon.cpp wrote from the icon's images, built into the
// executable as it lies, in a section of its own. toolkit/qt/qt_windows.cpp
// sends it from there and gives its pages back; the startup layout
// (cmake/startup-layout.ld) puts the section after the small read-only data a
// start reads and ends it on a block boundary, so that those pages hold
// nothing else.
asm(".pushsection tintwell_icon, \"a\"\n"
    ".balign 4\n"
    ".globl tintwell_window_icon\n"
    "tintwell_window_icon:\n"
    ".incbin \"" TINTWELL_WINDOW_ICON
    "\"\n"
    ".globl tintwell_window_icon_end\n"
    "tintwell_window_icon_end:\n"
    ".popsection\n");
