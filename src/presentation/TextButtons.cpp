/*
 * Hit-tests, lights and draws a screen's text buttons from one table of records. A hover runs the
 * hit test and hands the number it finds to the lighting step, which compares it with the caller's
 * `hot` and redraws only on a change. The caller must therefore keep `hot` between calls.
 */
#include "presentation/TextButtons.h"

#include "platform/Platform.h"
#include "presentation/Colours.h"
#include "presentation/Layout.h"

void DrawTextButton(const TextButton& button, plat::Colour colour) {
    DrawTextButton(button, colour, button.ground);
}

void DrawTextButton(const TextButton& button, plat::Colour colour, plat::BkMode ground) {
    const plat::TextStyle style{button.font == TextButton::Font::Small ? smallFont : mediumFont,
                                colour, ground, plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(button.text, button.rect, button.align, style);
}

int TextButtonAt(std::span<const TextButton> buttons, plat::Point p, bool (*shown)(int number)) {
    for (const TextButton& button : buttons) {
        if ((!shown || shown(button.number)) && button.rect.Contains(p)) {
            return button.number;
        }
    }
    return 0;
}

bool HoverTextButtons(std::span<const TextButton> buttons, int& hot, plat::Point p,
                      bool (*shown)(int number)) {
    return LightTextButton(buttons, hot, TextButtonAt(buttons, p, shown), shown);
}

bool LightTextButton(std::span<const TextButton> buttons, int& hot, int number,
                     bool (*shown)(int number)) {
    if (number == hot) {
        return false;
    }
    // Stored before the loop, which picks white by the new value: going from 1 to 2 redraws both,
    // 1 in its normal colour.
    hot = number;
    for (const TextButton& button : buttons) {
        if (!shown || shown(button.number)) {
            DrawTextButton(button, button.number == hot ? kWhite : button.normal);
        }
    }
    return true;
}
