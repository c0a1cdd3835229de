// Places in the window, in the layout's logical pixels, that several
// end-to-end tests press or read: the picker's box, swatch and field (the
// picker panel starts at y 640).
#pragma once

namespace e2e {

struct Point {
    int x, y;
};

constexpr Point PickerCheck{1 + 33 + 10, 640 - 1 + 9};
constexpr Point SwatchInside{1 + 33 + 5, 640 + 28 + 5};
constexpr Point PickField{1 + 234 + 70, 640 + 62 + 9};

}  // namespace e2e
