#pragma once

#include <span>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

// A line of text on an information screen that lights up white under the
// pointer and answers a click inside its rectangle. The screen that owns it
// draws it and hovers it from the same record.
struct TextButton {
    enum class Font { Medium, Small };

    int number;  // 1.., the value the screen's hover field takes while it is lit
    const char* text;
    plat::Rect rect;
    unsigned align;
    plat::BkMode ground;  // the ground of the hover's redraw
    plat::Colour normal;
    Font font = Font::Medium;
};

// The button in a colour, on its own ground or on the one given.
void DrawTextButton(const TextButton& button, plat::Colour colour);
void DrawTextButton(const TextButton& button, plat::Colour colour, plat::BkMode ground);

// The number of the first shown button whose rectangle holds the point, or 0.
// `shown` leaves out the buttons it refuses; nullptr shows them all.
int TextButtonAt(std::span<const TextButton> buttons, plat::Point p,
                 bool (*shown)(int number) = nullptr);

// Lights the button under the pointer and draws the others in their normal
// colour, but only when the button under the pointer has changed; returns
// whether it had.
bool HoverTextButtons(std::span<const TextButton> buttons, int& hot, plat::Point p,
                      bool (*shown)(int number) = nullptr);

// Lights button `number` (0: none) and draws the others in their normal
// colour, when it is not lit already; returns whether anything changed.
bool LightTextButton(std::span<const TextButton> buttons, int& hot, int number,
                     bool (*shown)(int number) = nullptr);
