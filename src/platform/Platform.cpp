/*
 * Holds what the back ends share: the pointer to the platform in use, default behaviour for two
 * virtual methods, and plain functions for keys and window scaling. SetPlatform must run before
 * ThePlatform is called, which otherwise aborts the program. LogicalPointer and ScreenPointer are
 * a pair that convert between the enlarged window and the game's own pixels, both measured from
 * the same origin.
 */
#include "platform/Platform.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace plat {

namespace {
Platform* current = nullptr;
}

std::uint64_t Platform::FreshBits() {
    std::uint64_t bits =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        // Two draws fill the upper and lower 32 bits. If either throws, bits still holds the clock
        // value.
        bits ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock alone still differs from one deal to the next.
    }
    return bits;
}

// By default the work is refused and dropped, so the caller has to run it some other way.
bool Platform::SetIdleWork(std::function<bool()>) {
    return false;
}

std::optional<KeyStroke> KeyFromName(std::string_view name) {
    KeyStroke press;
    constexpr std::string_view kShift = "Shift+";
    if (name.starts_with(kShift)) {
        press.shift = true;
        name.remove_prefix(kShift.size());
    }
    struct Named {
        std::string_view name;
        Key key;
    };
    static constexpr Named kNames[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
        {"Tab", Key::Tab},        {"Enter", Key::Enter},
        {" ", Key::Space},        {"Backspace", Key::Backspace},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            press.key = n.key;
            return press;
        }
    }
    // "Q" and "Shift+q" both give the letter 'q' with shift set, so letter is always lower case.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        press.key = Key::Letter;
        press.shift = press.shift || std::isupper(static_cast<unsigned char>(name[0]));
        press.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        return press;
    }
    return std::nullopt;
}

int AutoWindowScale(int displayWidth, int displayHeight) {
    int k = 1;
    // The next scale is taken while the window fills at most half the width and 60% of the height.
    // For a 600x350 window, 2560x1440 gives 2: 1200 is within 1280 and 700 within 864, but 1800 is
    // too wide. The result is 1 even on a smaller display.
    while (kWindowWidth * (k + 1) * 2 <= displayWidth &&
           kWindowHeight * (k + 1) * 10 <= displayHeight * 6) {
        ++k;
    }
    return k;
}

int FittingWindowScale(int areaWidth, int areaHeight) {
    int k = 1;
    while (kWindowWidth * (k + 1) <= areaWidth && kWindowHeight * (k + 1) <= areaHeight)
        ++k;
    return k;
}

namespace {

int FloorDiv(int a, int b) {
    // Rounds down, where plain division rounds towards zero: -1 by 2 gives -1, not 0. b must be
    // positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

Point LogicalPointer(Point screen, Point origin, int scale) {
    if (scale <= 1)
        return screen;
    // With origin 100 and scale 2, 105 becomes 102. Rounding down keeps 99 at 99, outside the left
    // edge, instead of pulling it onto 100.
    return Point{origin.x + FloorDiv(screen.x - origin.x, scale),
                 origin.y + FloorDiv(screen.y - origin.y, scale)};
}

Point ScreenPointer(Point logical, Point origin, int scale) {
    if (scale <= 1)
        return logical;
    // Half a scale is added to aim at the middle of the enlarged pixel: 102 becomes 105, which
    // LogicalPointer turns back into 102.
    return Point{origin.x + (logical.x - origin.x) * scale + scale / 2,
                 origin.y + (logical.y - origin.y) * scale + scale / 2};
}

std::optional<int> AcceleratorCommand(std::string_view key, bool ctrl) {
    struct Accelerator {
        std::string_view key;
        bool ctrl;
        int command;
    };
    static constexpr Accelerator kAccelerators[] = {
        {"-", true, kCmdMinimize},     {"a", true, kCmdAnimationSpeed},
        {"b", true, kCmdBoardNumber},  {"c", true, kCmdClearScores},
        {"d", true, kCmdDemo},         {"f", true, kCmdTitle},
        {"h", true, kCmdHint},         {"i", true, kCmdCommandLine},
        {"r", true, kCmdRedeal},       {"s", true, kCmdSound},
        {"Escape", false, kCmdEscape}, {"F1", false, kCmdF1},
        {"Enter", false, kCmdEnter},   {"x", true, kCmdQuit},
        {"z", true, kCmdCredits},      {"Subtract", true, kCmdMinimizeKeypad},
    };
    for (const Accelerator& a : kAccelerators) {
        // Both parts must match exactly, so Ctrl with Enter or an upper-case "A" finds no command.
        if (a.key == key && a.ctrl == ctrl)
            return a.command;
    }
    return std::nullopt;
}

Platform& ThePlatform() {
    if (!current) {
        std::fputs("vortle: no platform set\n", stderr);
        std::abort();
    }
    return *current;
}

void SetPlatform(Platform* platform) {
    current = platform;
}

}  // namespace plat
