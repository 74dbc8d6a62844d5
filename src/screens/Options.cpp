// The options screen: the four options with their two values side by side,
// the chosen one in white, and the keys that switch them from anywhere.

#include <algorithm>

#include "screens/Options.h"

#include "presentation/Colours.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/LetterGap.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScreenChange.h"
#include "presentation/ScreenRecord.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "screens/ShortcutKeys.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Settings.h"

using namespace screens;

namespace {

// Draws the options page, turns clicks into new option values and shows each change with a short
// animation. Clicks arrive in OptionsClick, and OptionsKey passes that same handler on for the
// keyboard, so both take one path; the Toggle functions serve the shortcut keys. Each of them
// writes the option first and draws afterwards, because the drawing helpers read the chosen value
// back from gameState. The animations are plain loops with sleeps, so a handler returns only after
// the pieces or words have reached their final look.
enum Button { kReturnButton = 1, kShortcutButton = 2 };
constexpr TextButton kOptionsButtons[] = {
    {kReturnButton,
     "Return to the Main Menu",
     {80, 295, 515, 325},
     plat::kTextCenter,
     plat::BkMode::Opaque,
     kOrange},
    {kShortcutButton,
     "View Shortcut Keys",
     {10, 250, 275, 285},
     plat::kTextRight,
     plat::BkMode::Opaque,
     kYellow},
};
// These two references pick the buttons by position, so the order of the array above must stay as
// it is.
const TextButton& kOptionsReturn = kOptionsButtons[0];
const TextButton& kShortcut = kOptionsButtons[1];
// The speed words use one rectangle each for drawing and for clicks, unlike the ON/OFF rows, which
// keep separate ones.
constexpr plat::Rect kFastRect{321, 208, 380, 248};
constexpr plat::Rect kNormalRect{436, 207, 550, 248};

// The ON/OFF rows: sound, animated credits, demo.
struct OnOffRow {
    // The label and the value that is not chosen share the row's colour; pieceColour is the frame
    // family that matches it for the spinning O. The text rectangles place the words, the click
    // rectangles take the pointer.
    const char* label;
    plat::Rect labelRect;
    plat::Colour colour;
    int pieceColour;
    plat::Rect onText;
    plat::Rect offText;
    plat::Rect onClick;
    plat::Rect offClick;
};

enum Row { kSoundRow = 0, kCreditsRow = 1, kDemoRow = 2 };

// Indexed by Row, so the entries must stand in the order of that enum.
constexpr OnOffRow kRows[3] = {
    {"Sound Effects",
     {10, 72, 275, 115},
     kOrange,
     kOrangePieces,
     {335, 73, 380, 110},
     {449, 72, 500, 109},
     {320, 66, 380, 103},
     {435, 66, 500, 103}},
    {"Animating Credits",
     {10, 117, 275, 160},
     kGreen,
     kGreenPieces,
     {335, 118, 380, 165},
     {449, 117, 500, 164},
     {320, 112, 380, 149},
     {435, 112, 500, 149}},
    {"Demo Mode Enabled",
     {10, 162, 275, 205},
     kPurple,
     kPurplePieces,
     {335, 163, 380, 210},
     {449, 162, 500, 209},
     {320, 158, 380, 195},
     {435, 158, 500, 195}},
};

constexpr plat::Rect kTitleRect{60, 2, 535, 75};
// The two leading blanks leave the gap in which a piece stands for the O; the ON and OFF words
// below work the same way.
constexpr const char* kTitle = "  ptions";
constexpr const char* kOnWord = "  N";
constexpr const char* kOffWord = "  FF";

plat::FontHandle TitleFont() {
    return Screen().CreateFont({60, 20, 550, plat::FontFace::Vortle});
}

// The pieces standing for the O of ON and OFF, in the gap of their word's
// blanks.
GapPiece OnPiece(int row) {
    // The gap is found from the same text, rectangle, format and font that DrawRowValues uses for
    // the word; if one of them changes in only one place, the piece no longer meets its gap.
    return PieceInGap(kOnWord, kRows[row].onText, plat::kTextLeft, mediumFont, 0, "O", 1);
}
GapPiece OffPiece(int row) {
    return PieceInGap(kOffWord, kRows[row].offText, plat::kTextLeft, mediumFont, 0, "O", 1);
}

// Whether ON is the chosen value of a row. A hand-edited credits value other
// than 1 counts as ON, as the credits then run animated.
bool OnChosen(int row) {
    // The options are coded differently: credits hold 1 for OFF and 2 for ON, while demo holds 1
    // for ON and 0 for OFF.
    switch (row) {
        case kSoundRow:
            return SoundIsOn();
        case kCreditsRow:
            return gameState.options.creditsAnimated != 1;
        default:
            return gameState.options.demoEnabled == 1;
    }
}

// Pause between two steps of the ON/OFF spin. At 43 steps the opening spin sleeps about 86 ms when
// fast and 301 ms when normal.
int StepPauseMs() {
    return gameState.options.fastAnimation == 1 ? 2 : 7;
}

void Sleep(int ms) {
    plat::ThePlatform().Sleep(ms);
}

// White marks the chosen value, so in each row one of the two pieces is white and the other has
// the row's colour.
int OnPieceColour(int row) {
    return OnChosen(row) ? kWhitePieces : kRows[row].pieceColour;
}
int OffPieceColour(int row) {
    return OnChosen(row) ? kRows[row].pieceColour : kWhitePieces;
}

// A value's word, drawn afresh: what the earlier word left right of its piece
// is blackened first, so that no trace of the old colour stays at the edges.
void DrawValueWord(const char* text, plat::Rect rect, const GapPiece& piece, plat::Colour colour) {
    const plat::Point size = Screen().MeasureText(text, mediumFont);
    // Blackening starts at the right edge of the piece, so the piece itself is not wiped before
    // its new spin, and it ends at the measured text size or the rectangle's edge, whichever comes
    // first.
    const int from = std::max(rect.left, piece.visible.right);
    Screen().FillRect({from, rect.top, std::min(rect.left + size.x, rect.right),
                       std::min(rect.top + size.y, rect.bottom)},
                      plat::kBlack);
    Text(text, rect, plat::kTextLeft, mediumFont, colour);
}

void DrawRowValues(int row) {
    const OnOffRow& r = kRows[row];
    const bool on = OnChosen(row);
    DrawValueWord(kOnWord, r.onText, OnPiece(row), on ? kWhite : r.colour);
    DrawValueWord(kOffWord, r.offText, OffPiece(row), on ? r.colour : kWhite);
}

// The opaque black ground replaces the previous words, which lets FadeSpeed draw them again at
// each step without the colours piling up.
void DrawSpeedWords(plat::Colour fast, plat::Colour normal) {
    TextOnBlack("Fast", kFastRect, plat::kTextLeft, mediumFont, fast);
    TextOnBlack("Normal", kNormalRect, plat::kTextLeft, mediumFont, normal);
}

// The pieces of a row spin into place in their new colours.
void AnimateOnOff(int row, int onColour, int offColour) {
    // Both pieces advance in the same loop, so they turn together and share one pause. Each ends
    // at its own rest frame, which comes with its gap.
    const GapPiece on = OnPiece(row), off = OffPiece(row);
    for (int frame = 1; frame <= kFramesPerFamily; ++frame) {
        DrawFrameAt(on.at.x, on.at.y, onColour, GrowStepFrame(frame, on.restFrame), 1);
        DrawFrameAt(off.at.x, off.at.y, offColour, GrowStepFrame(frame, off.restFrame), 1);
        Sleep(StepPauseMs());
    }
}

// The newly chosen speed word brightens to white while the other dims.
void FadeSpeed(bool toFast) {
    // With s running from 40 down to 0, bright goes from (55, 55, 255) to white, and dim goes from
    // (250, 250, 255) to (50, 50, 255).
    auto bright = [](int s) { return plat::Rgb(255 - 5 * s, 255 - 5 * s, 255); };
    auto dim = [](int s) { return plat::Rgb(5 * s + 50, 5 * s + 50, 255); };
    if (toFast) {
        DrawSpeedWords(kWhite, kBlue);
    }
    // The 41 steps sleep about 82 ms in all when switching to fast and 287 ms when switching to
    // normal, so the fade already moves at the newly chosen pace.
    for (int s = 40; s >= 0; --s) {
        if (toFast) {
            DrawSpeedWords(bright(s), dim(s));
            Sleep(2);
        } else {
            DrawSpeedWords(dim(s), bright(s));
            Sleep(7);
        }
    }
}

// A row switched by a click or a key: new colours, then the spin.
void ShowRowSwitched(int row) {
    // The option must already hold its new value here, since the words and both piece colours come
    // from OnChosen. The words go first because drawing them blackens the ground beside the
    // pieces.
    DrawRowValues(row);
    AnimateOnOff(row, OnPieceColour(row), OffPieceColour(row));
}

void DrawButtons() {
    for (const TextButton* button : {&kShortcut, &kOptionsReturn}) {
        // The lit button is the one whose number is in optionsHot; 0 matches neither, so both then
        // take their normal colours.
        DrawTextButton(*button,
                       gameState.view.optionsHot == button->number ? kWhite : button->normal,
                       plat::BkMode::Transparent);
    }
}

}  // namespace

// Draws the whole page without changing the screen state; the shortcut pages call ChangeScreen
// before they call this.
void ShowOptions() {
    ClearScreen();

    const plat::FontHandle titleFont = TitleFont();
    Text(kTitle, kTitleRect, plat::kTextCenter, titleFont, kDeepOrange);
    // Measured with the same font handle as the title just drawn, so that the piece meets the gap.
    const GapPiece titleO = PieceInGap(kTitle, kTitleRect, plat::kTextCenter, titleFont, 0, "O", 1);
    for (int frame = 1; frame <= 43; ++frame) {
        DrawFrameAt(titleO.at.x, titleO.at.y, kOrangePieces, GrowStepFrame(frame, titleO.restFrame),
                    1);
        Sleep(8);
    }

    for (const OnOffRow& row : kRows) {
        Text(row.label, row.labelRect, plat::kTextRight, mediumFont, row.colour);
    }
    Text("Animation Speed", {10, 207, 275, 250}, plat::kTextRight, mediumFont, kBlue);
    DrawButtons();
    for (int row = kSoundRow; row <= kDemoRow; ++row) {
        DrawRowValues(row);
    }
    const bool fast = gameState.options.fastAnimation == 1;
    DrawSpeedWords(fast ? kWhite : kBlue, fast ? kBlue : kWhite);

    // The six gaps are worked out once before the loop, so the text need not be measured again at
    // each frame.
    GapPiece on[3], off[3];
    for (int row = kSoundRow; row <= kDemoRow; ++row) {
        on[row] = OnPiece(row);
        off[row] = OffPiece(row);
    }
    for (int frame = 1; frame <= 43; ++frame) {
        // All three rows advance by one frame before the pause, so the six pieces spin at the same
        // time rather than row by row.
        for (int row = kSoundRow; row <= kDemoRow; ++row) {
            DrawFrameAt(on[row].at.x, on[row].at.y, OnPieceColour(row),
                        GrowStepFrame(frame, on[row].restFrame), 1);
            DrawFrameAt(off[row].at.x, off[row].at.y, OffPieceColour(row),
                        GrowStepFrame(frame, off[row].restFrame), 1);
        }
        Sleep(StepPauseMs());
    }
}

namespace {

// Each value is written and animated only if it differs from the present one, so a click on the
// chosen value does nothing. Leaving by either button saves the settings before the screen
// changes; the value clicks themselves only change the options in memory.
void OptionsClick(plat::Point p) {
    if (kOptionsReturn.rect.Contains(p)) {
        SaveSettings();
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    } else if (kShortcut.rect.Contains(p)) {
        SaveSettings();
        ChangeScreen(ScreenState::ShortcutKeys);
        OpenShortcutKeys();
    } else if (kRows[kSoundRow].onClick.Contains(p)) {
        if (!SoundIsOn()) {
            MutableOptions().soundOn = 1;
            ShowRowSwitched(kSoundRow);
        }
    } else if (kRows[kSoundRow].offClick.Contains(p)) {
        if (SoundIsOn()) {
            MutableOptions().soundOn = 0;
            ShowRowSwitched(kSoundRow);
        }
    } else if (kRows[kCreditsRow].offClick.Contains(p)) {
        if (gameState.options.creditsAnimated != 1) {
            MutableOptions().creditsAnimated = 1;
            ShowRowSwitched(kCreditsRow);
        }
    } else if (kRows[kCreditsRow].onClick.Contains(p)) {
        // ON is stored as 2, so a different value that merely counts as ON is replaced by 2 here.
        if (gameState.options.creditsAnimated != 2) {
            MutableOptions().creditsAnimated = 2;
            ShowRowSwitched(kCreditsRow);
        }
    } else if (kRows[kDemoRow].onClick.Contains(p)) {
        if (gameState.options.demoEnabled != 1) {
            MutableOptions().demoEnabled = 1;
            ShowRowSwitched(kDemoRow);
        }
    } else if (kRows[kDemoRow].offClick.Contains(p)) {
        if (gameState.options.demoEnabled != 0) {
            MutableOptions().demoEnabled = 0;
            ShowRowSwitched(kDemoRow);
        }
    } else if (kFastRect.Contains(p)) {
        if (gameState.options.fastAnimation != 1) {
            MutableOptions().fastAnimation = 1;
            FadeSpeed(true);
        }
    } else if (kNormalRect.Contains(p)) {
        if (gameState.options.fastAnimation != 0) {
            MutableOptions().fastAnimation = 0;
            FadeSpeed(false);
        }
    }
}

// The keys reach the eight values and the two buttons in reading order; Enter
// chooses the value that has the frame, as a click does. Fast stands a pixel
// higher than its click area so that it comes before Normal on their line.
constexpr FocusItem kOptionsItems[] = {
    {kRows[kSoundRow].onClick},
    {kRows[kSoundRow].offClick},
    {kRows[kCreditsRow].onClick},
    {kRows[kCreditsRow].offClick},
    {kRows[kDemoRow].onClick},
    {kRows[kDemoRow].offClick},
    {{kFastRect.left, kNormalRect.top, kFastRect.right, kFastRect.bottom}},
    {kNormalRect},
    {kShortcut.rect, kShortcutButton},
    {kOptionsReturn.rect, kReturnButton},
};

// OptionsClick is passed on as the action, so a value chosen by key gets the same checks and
// animation as one that is clicked.
bool OptionsKey(const plat::KeyStroke& key) {
    return KeyFocusItems(kOptionsItems, kOptionsButtons, MutableView().optionsHot, key,
                         OptionsClick);
}

// The highlights are cleared before ShowOptions, because DrawButtons reads optionsHot. A repaint
// also plays the opening animations again.
void OptionsRepaint() {
    ClearScreen();
    MutableView().hotItem = 0;
    MutableView().optionsHot = 0;
    ShowOptions();
}

}  // namespace

// The record names the field optionsHot, the same one that DrawButtons and OptionsKey use, so that
// pointer and keys share one highlight.
const ScreenRecord optionsScreen{
    .state = ScreenState::Options,
    .click = OptionsClick,
    .escape = ShowMainMenu,
    .repaint = OptionsRepaint,
    .buttons = kOptionsButtons,
    .hotButton = &ViewFlags::optionsHot,
    .key = OptionsKey,
};

// Lets the shortcut pages find out which button here lies under the pointer before they return to
// this screen.
int OptionsButtonAt(plat::Point p) {
    return TextButtonAt(kOptionsButtons, p);
}

// The option changes on whatever screen is showing, but the row is drawn only when the options
// screen is up, as it would otherwise paint over another page.
void ToggleSound() {
    MutableOptions().soundOn = SoundIsOn() ? 0 : 1;
    if (gameState.screenState == ScreenState::Options) {
        ShowRowSwitched(kSoundRow);
    }
}

void ToggleCredits() {
    // The remainder swaps the two stored values: 1 % 2 + 1 gives 2, and 2 % 2 + 1 gives 1.
    MutableOptions().creditsAnimated = gameState.options.creditsAnimated % 2 + 1;
    if (gameState.screenState == ScreenState::Options) {
        ShowRowSwitched(kCreditsRow);
    }
}

void ToggleDemo() {
    MutableOptions().demoEnabled = (gameState.options.demoEnabled + 1) % 2;
    if (gameState.screenState == ScreenState::MainMenu) {
        // On the main menu the idle timer must follow the option at once. It is stopped first in
        // either case and started again only when demo is now on, which gives a full new idle
        // period.
        plat::ThePlatform().KillTimer(IdleTimer);
        if (gameState.options.demoEnabled == 1) {
            plat::ThePlatform().SetTimer(IdleTimer, kIdlePeriodMs);
        }
    }
    if (gameState.screenState == ScreenState::Options) {
        ShowRowSwitched(kDemoRow);
    }
}

void ToggleSpeed() {
    if (gameState.screenState != ScreenState::Options) {
        return;
    }
    MutableOptions().fastAnimation = gameState.options.fastAnimation == 1 ? 0 : 1;
    // Reads the value just written, so the word that brightens is the new choice.
    FadeSpeed(gameState.options.fastAnimation == 1);
}
