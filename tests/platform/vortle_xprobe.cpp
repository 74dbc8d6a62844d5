// vortle_xprobe: reads a rectangle of the X screen ($DISPLAY's root window) and prints one line
// about it, for the real-window test scripts, which poll the screen many times a second.
// Cheaper than ImageMagick's import for the same answers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed by refuse after the reason, so it goes to stderr and never mixes with the one line of
// result on stdout.
const char* const kUsage =
    "Usage: vortle_xprobe COMMAND W H X Y [ARGS...]\n"
    "Reads the W x H rectangle at X, Y of the root window of $DISPLAY and prints one line:\n"
    "  look W H X Y                 <64-bit hash of the pixels, hex> <brightest channel 0..255>\n"
    "  share W H X Y RRGGBB FUZZ    share (0..1) of the pixels whose RGB distance from RRGGBB\n"
    "                               is at most FUZZ (0..1) of the largest, sqrt(3) * 255\n"
    "  mean W H X Y                 mean of the red, green and blue values, 0..1\n"
    "  differ W H X Y FILE FUZZ     how many pixels differ from the binary PPM (P6) FILE of\n"
    "                               size W x H in some channel by more than FUZZ (0..1) of 255\n"
    "A rectangle that does not lie wholly on the screen is refused, never clipped.\n"
    "  close WINDOW                 asks the window (an id as xdotool prints it) to close, as\n"
    "                               its close button does (WM_DELETE_WINDOW)\n";

// One byte a channel: a whole window's picture stays small (it is written once per probe).
struct Rgb {
    std::uint8_t r, g, b;
};

// Pixels lie row by row from the top, width * height of them. Both grab and readPpm fill it in
// this order, which is what lets differ compare two pictures by index.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

// Returns the exit status for a call that was wrong in itself, so callers can write "return
// refuse(...)". Failures of the display give 1 instead.
int refuse(const std::string& why) {
    std::fprintf(stderr, "vortle_xprobe: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Takes the text only if strtol used all of it: "12x" and "" are refused. errno is cleared first
// because strtol sets it on overflow but does not reset it on success.
std::optional<long> wholeNumber(const char* text) {
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0)
        return std::nullopt;
    return value;
}

std::optional<double> fraction(const char* text) {
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // every comparison with it is false.
    if (end == text || *end != '\0' || errno != 0 || !(value >= 0.0 && value <= 1.0)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Rgb> hexColour(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    // Length and digits are checked here because strtoul alone would accept a sign, blanks or a
    // shorter number. "#ff8000" becomes 255, 128, 0.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != text.npos) {
        return std::nullopt;
    }
    unsigned long value = std::strtoul(std::string(text).c_str(), nullptr, 16);
    return Rgb{std::uint8_t(value >> 16 & 0xff), std::uint8_t(value >> 8 & 0xff),
               std::uint8_t(value & 0xff)};
}

// The position of a TrueColor mask's lowest bit and its width in bits.
struct Channel {
    // Mask 0xf800 gives shift 11 and bits 5: the first loop drops the zeros below the channel, the
    // second counts its ones. The ones must be adjacent, since counting stops at the first gap.
    int shift = 0, bits = 0;
    explicit Channel(unsigned long mask) {
        while (mask != 0 && (mask & 1) == 0)
            mask >>= 1, ++shift;
        while (mask & 1)
            mask >>= 1, ++bits;
    }
    std::uint8_t value(unsigned long pixel) const {
        unsigned long raw = (pixel >> shift) & ((1ul << bits) - 1);
        // A wide channel keeps its top eight bits. A narrow one is scaled so that its largest
        // value becomes 255: with 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
        return std::uint8_t(bits >= 8 ? raw >> (bits - 8) : raw * 255 / ((1ul << bits) - 1));
    }
};

// The rectangle from the screen, or a message why not.
std::optional<Picture> grab(int width, int height, int x, int y, std::string& why) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        why = "cannot open the display";
        return std::nullopt;
    }
    std::optional<Picture> picture;
    Screen* screen = DefaultScreenOfDisplay(display);
    Visual* visual = DefaultVisualOfScreen(screen);
    // The outcomes form one chain so that each of them reaches XCloseDisplay below. The bounds
    // come before XGetImage because a rectangle reaching off the root window raises an X error,
    // and Xlib's default handler would end the process without a message from here.
    if (visual->c_class != TrueColor) {
        why = "the screen is not TrueColor";
    } else if (x < 0 || y < 0 || long(x) + width > WidthOfScreen(screen) ||
               long(y) + height > HeightOfScreen(screen)) {
        why = "the rectangle " + std::to_string(width) + "x" + std::to_string(height) + "+" +
              std::to_string(x) + "+" + std::to_string(y) + " does not lie on the " +
              std::to_string(WidthOfScreen(screen)) + "x" + std::to_string(HeightOfScreen(screen)) +
              " screen";
    } else if (XImage* image = XGetImage(display, RootWindowOfScreen(screen), x, y, width, height,
                                         AllPlanes, ZPixmap)) {
        // The masks are the same for the whole image, so shifts and widths are worked out once,
        // outside the pixel loops.
        Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
        picture.emplace();
        picture->width = width;
        picture->height = height;
        picture->pixels.reserve(std::size_t(width) * height);
        // A screen of 32-bit pixels in this machine's byte order (Xvfb's at 24 bits) is read
        // straight from the image, not by XGetPixel, a call a pixel. With one byte a channel
        // this saves about a quarter of a whole-window look's processor time.
        const std::uint32_t one = 1;
        // The first byte in memory of the number 1 is 1 only on a machine that stores the lowest
        // byte first.
        const int nativeOrder =
            *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == nativeOrder;
        for (int row = 0; row < height; ++row) {
            // Rows are found by bytes_per_line, not width * 4, because a row may end in padding.
            const char* line = image->data + std::ptrdiff_t(row) * image->bytes_per_line;
            for (int column = 0; column < width; ++column) {
                unsigned long pixel;
                if (direct) {
                    std::uint32_t word;
                    // Copying the four bytes avoids reading a char buffer through an integer
                    // pointer, which the language's alignment and aliasing rules do not allow in
                    // general.
                    std::memcpy(&word, line + std::ptrdiff_t(column) * 4, sizeof word);
                    pixel = word;
                } else {
                    pixel = XGetPixel(image, column, row);
                }
                picture->pixels.push_back(
                    {red.value(pixel), green.value(pixel), blue.value(pixel)});
            }
        }
        // Frees the pixel data along with the image; by now the picture holds its own copy.
        XDestroyImage(image);
    } else {
        why = "XGetImage failed";
    }
    XCloseDisplay(display);
    return picture;
}

// A binary PPM file with 8-bit samples, or a message why not.
std::optional<Picture> readPpm(const char* path, std::string& why) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    long width = 0, height = 0, maximum = 0;
    // The >> operators skip the blanks between the header's fields, but exactly one whitespace
    // byte follows the maximum, and get() takes it so that the read below starts at the first
    // sample. A header with a # comment is refused, as the comment does not parse as a number.
    if (!(file >> magic >> width >> height >> maximum) || magic != "P6" || width <= 0 ||
        height <= 0 || maximum != 255 || !std::isspace(file.get())) {
        why = std::string("not a binary PPM with 8-bit samples: ") + path;
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(std::size_t(width) * height * 3);
    // Fewer bytes than the header promises make the read fail. Bytes after the last sample are
    // ignored.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        why = std::string("the PPM file is cut short: ") + path;
        return std::nullopt;
    }
    Picture picture{int(width), int(height), {}};
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    }
    return picture;
}

void look(const Picture& picture) {
    // FNV-1a over the size and the pixels.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](unsigned value) {
        hash ^= value;
        hash *= 0x100000001b3ull;
    };
    // The size goes in first, so that plain areas of one colour but different shape, such as 2x8
    // and 4x4, do not feed the hash the same values.
    mix(unsigned(picture.width));
    mix(unsigned(picture.height));
    int brightest = 0;
    for (const Rgb& p : picture.pixels) {
        // Each channel goes in as a step of its own, in a fixed order. Changing the order or the
        // step changes every hash, and scripts could no longer compare with values they kept.
        mix(unsigned(p.r)), mix(unsigned(p.g)), mix(unsigned(p.b));
        brightest = std::max({brightest, int(p.r), int(p.g), int(p.b)});
    }
    std::printf("%016llx %d\n", static_cast<unsigned long long>(hash), brightest);
}

void share(const Picture& picture, Rgb colour, double fuzz) {
    // Squares are compared below, which saves a root for each pixel. A FUZZ of 0.1 gives a limit
    // of about 44.2: a pixel off by 40 in one channel alone counts (1600 <= 1950.75), one off by
    // 45 does not (2025).
    const double limit = fuzz * std::sqrt(3.0) * 255.0;
    std::size_t near = 0;
    for (const Rgb& p : picture.pixels) {
        double dr = p.r - colour.r, dg = p.g - colour.g, db = p.b - colour.b;
        if (dr * dr + dg * dg + db * db <= limit * limit)
            ++near;
    }
    std::printf("%.6f\n", double(near) / double(picture.pixels.size()));
}

// The three channels weigh the same, so a pure red picture gives 0.333333. The division needs at
// least one pixel, which main ensures by refusing sizes below 1.
void mean(const Picture& picture) {
    double sum = 0;
    for (const Rgb& p : picture.pixels)
        sum += p.r + p.g + p.b;
    std::printf("%.6f\n", sum / (3.0 * 255.0 * double(picture.pixels.size())));
}

// Both pictures are read with the same index, so they must have the same size; main checks that
// before calling.
void differ(const Picture& picture, const Picture& expected, double fuzz) {
    const double limit = fuzz * 255.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const Rgb &p = picture.pixels[i], &q = expected.pixels[i];
        // The bytes are promoted to int before subtracting, so a negative difference does not
        // wrap. With a FUZZ of 0.02 the limit is 5.1: a difference of 5 passes and 6 counts. A
        // pixel counts once, however many channels are off.
        if (std::abs(p.r - q.r) > limit || std::abs(p.g - q.g) > limit ||
            std::abs(p.b - q.b) > limit) {
            ++differing;
        }
    }
    std::printf("%zu\n", differing);
}

// extraArguments counts what follows W H X Y. The command close has no rectangle and so is not in
// the table; main handles it before the lookup.
struct Command {
    std::string_view name;
    int extraArguments;
};
constexpr Command kCommands[] = {{"look", 0}, {"share", 2}, {"mean", 0}, {"differ", 2}};

// Sends the window manager's close request to a window.
int closeWindow(const char* id) {
    // The id is read as decimal, so the 0x form is refused, and so is 0, which means no window in
    // X.
    const std::optional<long> window = wholeNumber(id);
    if (!window || *window <= 0)
        return refuse(std::string("bad window ") + id);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "vortle_xprobe: cannot open the display\n");
        return 1;
    }
    XEvent event{};
    // The form window managers and toolkits agree on: a WM_PROTOCOLS message of 32-bit items, with
    // the wanted protocol first and a timestamp second.
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(*window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, not to whoever listens on it.
    XSendEvent(display, static_cast<Window>(*window), False, NoEventMask, &event);
    // Sends the buffered request and waits until the server has handled it. The status 0 then says
    // that the request went out; the program behind the window may still take time to close, or
    // ask first.
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

// All arguments are checked, and a PPM file is read, before the screen is touched. Status 2 thus
// means a wrong call and 1 a failure of the display.
int main(int argc, char** argv) {
    if (argc < 2)
        return refuse("no command");
    const std::string_view name = argv[1];
    if (name == "close")
        return argc == 3 ? closeWindow(argv[2]) : refuse("wrong number of arguments for close");
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (c.name == name)
            command = &c;
    }
    if (command == nullptr)
        return refuse("unknown command " + std::string(name));
    // argv holds the program, the command and four numbers, hence 6, plus the command's own
    // arguments: share needs 8. The uses of argv[6] and argv[7] below rely on this check.
    if (argc != 6 + command->extraArguments) {
        return refuse("wrong number of arguments for " + std::string(name));
    }
    long box[4];
    for (int i = 0; i < 4; ++i) {
        std::optional<long> value = wholeNumber(argv[2 + i]);
        // Sizes start at 1 and positions at 0, and both end at 65536, so the casts to int further
        // down lose nothing.
        if (!value || *value < (i < 2 ? 1 : 0) || *value > 1 << 16) {
            return refuse(std::string("bad ") + (i < 2 ? "size " : "position ") + argv[2 + i]);
        }
        box[i] = *value;
    }
    std::optional<Rgb> colour;
    std::optional<Picture> expected;
    std::string why;
    if (name == "share" && !(colour = hexColour(argv[6]))) {
        return refuse(std::string("bad colour ") + argv[6]);
    }
    if (name == "differ") {
        if (!(expected = readPpm(argv[6], why)))
            return refuse(why);
        // Must come before differ, which would otherwise read past the end of the smaller picture.
        if (expected->width != box[0] || expected->height != box[1]) {
            return refuse(std::string("the size of ") + argv[6] + " is not " + argv[2] + "x" +
                          argv[3]);
        }
    }
    std::optional<double> fuzz;
    // Both commands with two extra arguments take FUZZ as the second, so one check serves share
    // and differ.
    if (command->extraArguments == 2 && !(fuzz = fraction(argv[7]))) {
        return refuse(std::string("bad fuzz ") + argv[7]);
    }

    std::optional<Picture> picture = grab(int(box[0]), int(box[1]), int(box[2]), int(box[3]), why);
    if (!picture) {
        std::fprintf(stderr, "vortle_xprobe: %s\n", why.c_str());
        return 1;
    }
    // colour, expected and fuzz are dereferenced only for the commands whose checks above have
    // filled them.
    if (name == "look")
        look(*picture);
    if (name == "share")
        share(*picture, *colour, *fuzz);
    if (name == "mean")
        mean(*picture);
    if (name == "differ")
        differ(*picture, *expected, *fuzz);
    return 0;
}
