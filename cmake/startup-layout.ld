/* Where a start's reads fall in the executable, for lld (see startup-layout.cmake).

   The window icon, read once when a window is shown and then given back,
   follows the small read-only data a start reads, and ends on a 64 KiB
   boundary: the blocks the kernel maps around the icon's pages hold only the
   icon, not the unwinding tables behind it.

   The code starts on a block boundary, with the loader's call to the
   initialiser (.init) first and the functions a start runs right after it,
   so that they take as few blocks as their size allows. */
SECTIONS {
  tintwell_icon : { KEEP (*(tintwell_icon)) . = ALIGN(0x10000); }
} INSERT AFTER .rodata;

SECTIONS {
  .init ALIGN(0x10000) : { KEEP (*(SORT_NONE(.init))) }
} INSERT BEFORE .text;
