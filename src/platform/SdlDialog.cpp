// The game's modal dialogs on SDL2: the message box and the chat message
// dialog, each a small window of its own drawn with the canvas text.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlSurface.h"

namespace plat {

namespace {

constexpr Colour kGround = Rgb(192, 192, 192);
constexpr Colour kText = Rgb(1, 1, 1);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kShadow = Rgb(128, 128, 128);
constexpr Colour kSelection = Rgb(0, 0, 128);
constexpr FontSpec kDialogFont{16, 0, 400, FontFace::Times};

// The message box: margins, the widest text line, the OK button.
constexpr int kMargin = 12;
constexpr int kMaxTextWidth = 460;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinDialogWidth = 200;
// A button's underline, this many pixels above the bottom of its label's line.
constexpr int kUnderlineRise = 3;
// Room kept free above a dialog for the title bar a window manager adds.
constexpr int kTitleBarAllowance = 40;

// The chat message dialog, in pixels.
constexpr int kChatWidth = 522;
constexpr int kChatHeight = 94;
constexpr Rect kChatPrompt{13, 8, 509, 24};
constexpr Rect kChatEdit{12, 29, 514, 52};
constexpr Rect kChatOk{39, 62, 210, 85};
constexpr Rect kChatCancel{310, 62, 481, 85};

// Moves each edge inwards by d, so the width and the height each shrink by 2 * d.
Rect Inset(Rect r, int d) {
    return Rect{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Draws a one-pixel border inside r. The bottom and right lines come last, so the top-right and
// bottom-left corner pixels take the bottomRight colour.
void Frame(Canvas& c, Rect r, Colour topLeft, Colour bottomRight) {
    c.FillRect(Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
    c.FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    c.FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    c.FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// The part of the screen windows may use: the display of the owner window,
// or the first display.
SDL_Rect UsableArea(SDL_Window* owner) {
    // SDL gives a negative index on failure; the first display is used then.
    const int display = owner ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
    // The start value serves when neither query below can fill in the area.
    SDL_Rect area{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0)
        SDL_GetDisplayBounds(display, &area);
    return area;
}

// Drops the last UTF-8 character of the text.
void PopCharacter(std::string& text) {
    // Bytes of the form 10xxxxxx continue a character, so popping goes on until another kind of
    // byte has gone. For "é" (C3 A9), A9 is a continuation and C3 ends the loop. An empty text
    // stays empty.
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80)
            break;
    }
}

}  // namespace

class SdlPlatform::Dialog {
  public:
    enum Result { kOpen = 0, kOk = 1, kCancel = 2 };
    struct Button {
        Rect rect;
        std::string label;
        Result result;
        bool isDefault;
        // The letter key that presses the button (its label's first letter,
        // underlined), or 0.
        SDL_Keycode key = 0;
    };

    Dialog(int width, int height, int scale, const std::filesystem::path& resourceDir)
        : canvas_(width, height), scale_(scale) {
        canvas_.SetResourceDir(resourceDir);
        font_ = canvas_.CreateFont(kDialogFont);
    }
    ~Dialog() {
        if (staging_)
            SDL_FreeSurface(staging_);
        Close();
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Opens the window centred over the owner (or the screen) and shows it.
    bool Open(std::string_view caption, SDL_Window* owner) {
        const int w = canvas_.Width() * scale_, h = canvas_.Height() * scale_;
        // These values stay only when there is no owner; SDL then centres the window on the
        // screen.
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (owner) {
            int ox = 0, oy = 0, ow = 0, oh = 0;
            SDL_GetWindowPosition(owner, &ox, &oy);
            SDL_GetWindowSize(owner, &ow, &oh);
            // Over the owner, but never past the edges of the screen.
            const SDL_Rect area = UsableArea(owner);
            // The outer max wins over the min, so a dialog wider than the area starts at its left
            // edge and runs over on the right only. An owner at x 100, 600 wide, puts a dialog 200
            // wide at 300.
            x = std::max(area.x, std::min(ox + (ow - w) / 2, area.x + area.w - w));
            // The title bar allowance shrinks to the height that is left: in an area 480 high, a
            // dialog of 470 starts 10 pixels down instead of 40, so its bottom edge still fits.
            y = std::max(area.y + std::min(kTitleBarAllowance, std::max(0, area.h - h)),
                         std::min(oy + (oh - h) / 2, area.y + area.h - h));
        }
        const std::string title(caption);
        // Created hidden, so that the owner and the position are settled before it appears.
        window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_HIDDEN);
        if (!window_) {
            std::fprintf(stderr, "vortle: cannot open a dialog: %s\n", SDL_GetError());
            return false;
        }
        if (owner)
            SDL_SetWindowModalFor(window_, owner);
        // Without a window manager nobody places the window for us.
        SDL_SetWindowPosition(window_, x, y);
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        Show();
        return true;
    }

    // Takes the window off the screen.
    void Close() {
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    // 0 means no window; SDL gives no real window that id.
    Uint32 WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    Result result = kOpen;
    // What Escape and the close box give.
    Result escapeResult = kOk;

    // Lets a caller measure text in the dialog's font before Open, as ChatDialog does to size its
    // decline button.
    Canvas& GetCanvas() { return canvas_; }
    FontHandle Font() const { return font_; }

    void SetText(std::string text, Rect rect, unsigned format) {
        text_ = std::move(text);
        textRect_ = rect;
        textFormat_ = format;
    }
    void AddButton(Rect rect, std::string label, Result result, bool isDefault,
                   SDL_Keycode key = 0) {
        if (isDefault)
            focused_ = static_cast<int>(buttons_.size());
        buttons_.push_back(Button{rect, std::move(label), result, isDefault, key});
    }
    void SetEdit(Rect rect, std::string text) {
        hasEdit_ = true;
        editRect_ = rect;
        editText_ = std::move(text);
        // The field gets the focus with its text selected, so typing replaces it.
        editSelected_ = !editText_.empty();
    }
    const std::string& EditText() const { return editText_; }

    // Draws the dialog and shows it.
    void Show() {
        // The whole canvas is drawn anew each time, so the handlers only change state and leave
        // the painting to the next Show.
        Draw();
        if (!window_)
            return;
        const int k = scale_;
        sdl::PresentToWindow(
            window_, canvas_.Width(), canvas_.Height(), k, staging_, [&](SDL_Surface* surface) {
                sdl::CopyScaled(canvas_.Pixels(), canvas_.Width(), canvas_.Height(),
                                canvas_.Width(), surface, 0, 0, k);
            });
    }

    void OnKey(const SDL_Keysym& key) {
        // Without an edit field the keys are the buttons': Tab and the arrows
        // move the focus (the thick frame) from button to button, a button's
        // letter presses it.
        if (!hasEdit_) {
            const int step = key.sym == SDLK_TAB ? ((key.mod & KMOD_SHIFT) ? -1 : 1)
                             : key.sym == SDLK_RIGHT || key.sym == SDLK_DOWN ? 1
                             : key.sym == SDLK_LEFT || key.sym == SDLK_UP    ? -1
                                                                             : 0;
            const int count = static_cast<int>(buttons_.size());
            if (step != 0 && count > 0) {
                focused_ = ((std::max(focused_, 0) + step) % count + count) % count;
                return;
            }
            for (const Button& b : buttons_) {
                if (b.key != 0 && b.key == key.sym && !(key.mod & (KMOD_CTRL | KMOD_ALT)))
                    result = b.result;
            }
        }
        switch (key.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                if (focused_ >= 0 && focused_ < static_cast<int>(buttons_.size()))
                    result = buttons_[focused_].result;
                break;
            case SDLK_ESCAPE:
                result = escapeResult;
                break;
            case SDLK_BACKSPACE:
                if (!hasEdit_)
                    break;
                if (editSelected_) {
                    editText_.clear();
                } else {
                    PopCharacter(editText_);
                }
                editSelected_ = false;
                break;
            case SDLK_LEFT:
            case SDLK_RIGHT:
            case SDLK_HOME:
            case SDLK_END:
                editSelected_ = false;
                break;
            default:
                break;
        }
    }

    void OnText(const char* utf8) {
        if (!hasEdit_)
            return;
        // The first text typed over a selection replaces it; later text is appended at the end.
        if (editSelected_)
            editText_.clear();
        editSelected_ = false;
        editText_ += utf8;
    }

    // A button counts only when the left button goes down and comes up on it. Dragging off before
    // the release cancels the click, and result stays kOpen.
    void OnMouse(const SDL_Event& event) {
        if (event.type == SDL_MOUSEMOTION)
            return;
        const SDL_MouseButtonEvent& b = event.button;
        if (b.button != SDL_BUTTON_LEFT)
            return;
        // Mouse positions come in window pixels, the rectangles are in canvas pixels: at scale 2,
        // x = 81 falls on canvas column 40.
        const Point p{b.x / scale_, b.y / scale_};
        int hit = -1;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i].rect.Contains(p))
                hit = static_cast<int>(i);
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // A press outside the buttons stores -1, so a release over a button afterwards does
            // nothing.
            pressed_ = hit;
            if (hasEdit_ && editRect_.Contains(p))
                editSelected_ = false;
        } else {
            if (hit >= 0 && hit == pressed_)
                result = buttons_[hit].result;
            pressed_ = -1;
        }
    }

  private:
    void Draw() {
        const Rect all{0, 0, canvas_.Width(), canvas_.Height()};
        canvas_.SetClip(all);
        canvas_.FillRect(all, kGround);
        TextStyle style{font_, kText, BkMode::Transparent, kGround};
        if (!text_.empty())
            canvas_.DrawText(text_, textRect_, textFormat_, style);
        if (hasEdit_)
            DrawEdit();
        for (size_t i = 0; i < buttons_.size(); ++i) {
            DrawButton(buttons_[i], static_cast<int>(i) == focused_,
                       static_cast<int>(i) == pressed_);
        }
    }

    void DrawButton(const Button& b, bool focused, bool pressed) {
        Rect r = b.rect;
        if (focused) {
            Frame(canvas_, r, kText, kText);
            r = Inset(r, 1);
        }
        canvas_.FillRect(r, kGround);
        int shift = 0;
        if (pressed) {
            Frame(canvas_, r, kShadow, kShadow);
            shift = 1;
        } else {
            Frame(canvas_, r, kWhite, kText);
            Frame(canvas_, Inset(r, 1), kGround, kShadow);
        }
        const int top = r.top + (r.Height() - canvas_.MeasureText("X", font_).y) / 2 + shift;
        TextStyle style{font_, kText, BkMode::Transparent, kGround};
        const Rect label{r.left + shift, top, r.right + shift, r.bottom};
        canvas_.DrawText(b.label, label, kTextCenter, style);
        if (b.key != 0 && !b.label.empty()) {
            // The letter that presses the button, underlined.
            const int lineHeight = canvas_.MeasureText("X", font_).y;
            const int left =
                label.left + (label.Width() - canvas_.MeasureText(b.label, font_).x) / 2;
            const int width = canvas_.MeasureText(b.label.substr(0, 1), font_).x;
            const int y = top + lineHeight - kUnderlineRise;
            canvas_.FillRect(Rect{left, y, left + width, y + 1}, kText);
        }
    }

    void DrawEdit() {
        Frame(canvas_, editRect_, kShadow, kWhite);
        Frame(canvas_, Inset(editRect_, 1), kText, kGround);
        const Rect inside = Inset(editRect_, 2);
        canvas_.FillRect(inside, kWhite);
        const Point size = canvas_.MeasureText(editText_, font_);
        const int lineHeight = canvas_.MeasureText("X", font_).y;
        // The end of a long text stays in view, as where the caret is.
        const int room = inside.Width() - 4;
        // A text wider than the room starts further left by the excess. In the chat field, inside
        // runs from 14 to 512 and room is 494: a text of 600 pixels starts at 14 + 2 - 106 = -90
        // and ends at 510, which leaves the caret space before the edge.
        const int left = inside.left + 2 - std::max(0, size.x - room);
        const int top = inside.top + (inside.Height() - lineHeight) / 2;
        // Without this clip a scrolled text would paint over the frame and the dialog around it.
        // The full clip must come back at the end, because Draw paints the buttons next.
        canvas_.SetClip(inside);
        TextStyle style{font_, kText, BkMode::Transparent, kWhite};
        if (editSelected_) {
            style = TextStyle{font_, kWhite, BkMode::Opaque, kSelection};
        }
        canvas_.DrawText(editText_, Rect{left, top, left + size.x + 8, top + lineHeight}, kTextLeft,
                         style);
        // The caret is a one-pixel bar after the last character, and is left out while the text is
        // selected.
        if (!editSelected_) {
            const int x = left + size.x;
            canvas_.FillRect(Rect{x, top, x + 1, top + lineHeight}, kText);
        }
        canvas_.SetClip(Rect{0, 0, canvas_.Width(), canvas_.Height()});
    }

    Canvas canvas_;
    int scale_;
    FontHandle font_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Surface* staging_ = nullptr;
    std::string text_;
    Rect textRect_;
    unsigned textFormat_ = kTextLeft;
    std::vector<Button> buttons_;
    int focused_ = -1;  // the button Enter presses
    // Index into buttons_ of the button held down, or -1 for none.
    int pressed_ = -1;
    bool hasEdit_ = false;
    Rect editRect_;
    std::string editText_;
    // The selection covers the whole text or nothing; there are no partial ones.
    bool editSelected_ = false;
};

void SdlPlatform::RunModal(Dialog& dialog) {
    // The main window shows what was drawn before the dialog came.
    Present();
    const Uint32 dialogId = dialog.WindowId();
    const Uint32 mainId = window_ ? SDL_GetWindowID(window_) : 0;
    bool quit = false;
    while (dialog.result == Dialog::kOpen) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 250))
            continue;
        switch (event.type) {
            case SDL_QUIT:
                quit = true;
                dialog.result = dialog.escapeResult;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID == dialogId) {
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                        dialog.result = dialog.escapeResult;
                    }
                } else if (mainId != 0 && event.window.windowID == mainId) {
                    // The main window is repainted when the dialog has gone;
                    // until then it shows the framebuffer as it is.
                    if (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                        event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        event.window.event == SDL_WINDOWEVENT_RESTORED) {
                        erasePending_ = true;
                        Present();
                    }
                }
                break;
            // The dialog is modal: the keyboard is its own wherever the
            // focus is, and the main window's mouse input is dropped.
            case SDL_KEYDOWN:
                dialog.OnKey(event.key.keysym);
                break;
            case SDL_TEXTINPUT:
                dialog.OnText(event.text.text);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.windowID == dialogId)
                    dialog.OnMouse(event);
                break;
            default:
                break;
        }
        if (dialog.result == Dialog::kOpen)
            dialog.Show();
    }
    dialog.Close();
    GiveFocusBack();
    if (quit) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

void SdlPlatform::MessageBox(std::string_view text, std::string_view caption) {
    TextBox(text, caption, false);
}

bool SdlPlatform::AskYesNo(std::string_view text, std::string_view caption) {
    return TextBox(text, caption, true);
}

bool SdlPlatform::TextBox(std::string_view text, std::string_view caption, bool yesNo) {
    if (!videoReady_ || quitPending_) {
        std::fprintf(stderr, "%s: %s%s\n", PrintableName(caption).c_str(),
                     PrintableText(text).c_str(), yesNo ? " (no)" : "");
        return false;
    }
    // Measure the text: as wide as its widest line, wrapped beyond a limit.
    Canvas measure(1, 1);
    measure.SetResourceDir(resourceDir_);
    const FontHandle font = measure.CreateFont(kDialogFont);
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        widest = std::max(widest, measure.MeasureText(text.substr(start, end - start), font).x);
        start = end + 1;
    }
    // The box never grows past the screen: the text wraps within the width
    // the screen leaves, and lines beyond its height are left out, so that
    // the OK button is always there to be clicked.
    const SDL_Rect area = UsableArea(window_);
    const int maxWidth = std::max(kMinDialogWidth, area.w / scale_);
    const int maxHeight = area.h / scale_ - kTitleBarAllowance;
    const int textWidth =
        std::max(1, std::min({widest + 1, kMaxTextWidth, maxWidth - 2 * kMargin}));
    const int lineHeight = measure.MeasureText("X", font).y;
    const int chrome = kMargin + kMargin + 4 + kButtonHeight + kMargin;
    const int fullHeight =
        lineHeight * static_cast<int>(measure.LayOutText(text, textWidth, true, font).size());
    const int textHeight =
        std::min(fullHeight, std::max(1, (maxHeight - chrome) / std::max(1, lineHeight)) *
                                 std::max(1, lineHeight));

    const int buttons = yesNo ? 2 : 1;
    const int buttonsWidth = buttons * kButtonWidth + (buttons - 1) * kMargin;
    const int width = std::min(
        maxWidth, std::max({textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, kMinDialogWidth}));
    const int buttonTop = kMargin + textHeight + kMargin + 4;
    const int height = buttonTop + kButtonHeight + kMargin;
    Dialog dialog(width, height, scale_, resourceDir_);
    dialog.SetText(std::string(text),
                   Rect{kMargin, kMargin, kMargin + textWidth, kMargin + textHeight},
                   kTextLeft | kTextWordBreak);
    const int buttonLeft = (width - buttonsWidth) / 2;
    dialog.AddButton(
        Rect{buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + kButtonHeight},
        yesNo ? "Yes" : "OK", Dialog::kOk, true, yesNo ? SDLK_y : 0);
    dialog.escapeResult = Dialog::kOk;
    if (yesNo) {
        // Y and N answer, Escape is No, and its button says so.
        const int noLeft = buttonLeft + kButtonWidth + kMargin;
        dialog.AddButton(Rect{noLeft, buttonTop, noLeft + kButtonWidth, buttonTop + kButtonHeight},
                         "No (Esc)", Dialog::kCancel, false, SDLK_n);
        dialog.escapeResult = Dialog::kCancel;
    }
    if (!dialog.Open(caption, window_))
        return false;
    RunModal(dialog);
    return yesNo && dialog.result == Dialog::kOk;
}

// Returns ok = false with an empty text when the dialog is declined, cannot open, or isn't tried
// because video is missing or a quit is pending. What was typed comes back only with OK.
ChatResult SdlPlatform::ChatDialog(std::string_view caption, std::string_view prompt,
                                   std::string_view initialText, std::string_view cancelLabel) {
    if (!videoReady_ || quitPending_)
        return ChatResult{};
    Dialog dialog(kChatWidth, kChatHeight, scale_, resourceDir_);
    dialog.SetText(std::string(prompt), kChatPrompt, kTextLeft);
    dialog.SetEdit(kChatEdit, std::string(initialText));
    dialog.AddButton(kChatOk, "OK", Dialog::kOk, true);
    // The decline button is made wider when its label needs it.
    Rect cancel = kChatCancel;
    // The label is measured in the dialog's own font, with 12 pixels added for space at the sides.
    const int labelWidth = dialog.GetCanvas().MeasureText(cancelLabel, dialog.Font()).x + 12;
    if (labelWidth > cancel.Width()) {
        // Half of the missing width, rounded up, goes to each side, so the button keeps its
        // centre. A label needing 200 against 171 gives (29 + 1) / 2 = 15: the button then runs
        // from 295 to 496, 201 wide.
        const int grow = (labelWidth - cancel.Width() + 1) / 2;
        cancel.left -= grow;
        cancel.right += grow;
    }
    dialog.AddButton(cancel, std::string(cancelLabel), Dialog::kCancel, false);
    dialog.escapeResult = Dialog::kCancel;
    if (!dialog.Open(caption, window_))
        return ChatResult{};
    RunModal(dialog);
    // The edit text is copied out here because the dialog, and its window with it, ends with this
    // function.
    ChatResult result;
    result.ok = dialog.result == Dialog::kOk;
    if (result.ok)
        result.text = dialog.EditText();
    return result;
}

}  // namespace plat
