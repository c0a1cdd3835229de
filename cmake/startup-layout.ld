/* The start's code in one place: the dynamic loader calls the executable's
   initialiser (.init) before main, so it goes just before the code, next to
   the functions the start runs, instead of after the last of it. */
SECTIONS {
  .init : { KEEP (*(SORT_NONE(.init))) }
} INSERT BEFORE .text;
