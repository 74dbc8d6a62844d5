// The screen records of e-mail play. The screens themselves are drawn and
// clicked by the operations of EmailPlay.h.

#include "email/EmailScreens.h"

#include <vector>

#include "board/Board.h"
#include "email/EmailPlay.h"
#include "platform/Platform.h"
#include "play/BoardView.h"
#include "presentation/Colours.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/KeyFocus.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

// ---- The set-up screen ----

constexpr auto T = plat::BkMode::Transparent;
constexpr auto kSmall = TextButton::Font::Small;
// The first number of each entry is the value setupHot takes while that button is lit, and it is
// one more than the array index. The rectangles repeat those that EmailSetup.cpp draws in and
// tests clicks against, so a button moved in one place must be moved in both.
constexpr TextButton kSetupButtons[] = {
    {1, "Exit to Main Menu", {250, 300, 555, 335}, plat::kTextCenter, T, kOrange},
    {2, "Start Game", {15, 300, 230, 335}, plat::kTextCenter, T, kOrange},
    {3, "Email Address 1:", {5, 155, 200, 185}, plat::kTextRight, T, kMagenta, kSmall},
    {4, "Email Address 2:", {5, 190, 200, 220}, plat::kTextRight, T, kMagenta, kSmall},
    {5, "Email Address 3:", {5, 225, 200, 255}, plat::kTextRight, T, kMagenta, kSmall},
    {6, "Email Address 4:", {5, 260, 200, 290}, plat::kTextRight, T, kMagenta, kSmall},
};

// The third and fourth address lines count only with that many humans.
bool AddressLineShown(int number) {
    // Numbers 5 and 6 are the buttons of address fields 3 and 4. Two humans are the minimum, so
    // the other buttons are shown whatever the count.
    if (number == 5) {
        return gameState.email.humanCount >= 3;
    }
    if (number == 6) {
        return gameState.email.humanCount >= 4;
    }
    return true;
}

void SetupHover(plat::Point p) {
    if (HoverTextButtons(kSetupButtons, MutableView().setupHot, p, AddressLineShown) &&
        gameState.view.setupHot == 5 && !AddressLineShown(6)) {
        // The fourth address line of a three-player game stays greyed.
        DrawTextButton(kSetupButtons[5], kDarkGrey);
    }
}

// The digits, the address labels that apply, Start Game and Exit.
bool SetupKey(const plat::KeyStroke& key) {
    // Digits come before buttons in the list, and they carry no button number because
    // kSetupButtons has no entry for them. The chosen item is acted on through EmailSetupClick, so
    // the keyboard follows the same rules as the mouse.
    std::vector<FocusItem> items;
    for (const plat::Rect& digit : EmailSetupDigitRects()) {
        items.push_back({digit});
    }
    for (const TextButton& button : kSetupButtons) {
        items.push_back({button.rect, button.number});
    }
    return KeyFocusItems(items, kSetupButtons, MutableView().setupHot, key, EmailSetupClick,
                         AddressLineShown);
}

// Unlike the Exit button, which commits the address being typed, Escape closes the entry without
// storing it in its field.
void SetupEscape() {
    MutableEntry().textEntryActive = false;
    MutableEmail().addressField = 0;
    MutableEntry().textEntryPurpose = NoTextEntry;
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

void SetupRepaint() {
    ClearScreen();
    // DrawEmailSetup colours its labels and buttons from setupHot, so the hot values are cleared
    // first and the screen comes up with nothing lit.
    MutableView().hotItem = 0;
    MutableView().setupHot = 0;
    DrawEmailSetup();
}

// ---- The game ----

// Escape abandons the turn; nothing is sent.
void LeaveEmailGame() {
    ChangeScreen(ScreenState::MainMenu, kArrowCursor | kShowCursor | kClearDemoTick);
    DrawMainMenu();
}

void TurnRepaint() {
    // With the board played empty there is no turn left to draw, so the main menu is repainted in
    // its place.
    if (!gameState.session.PiecesLeft()) {
        RepaintMainMenu();
    } else {
        ClearScreen();
        RepaintEmailTurn();
    }
}

void TurnHover(plat::Point p) {
    // sendButtonHot is 0 while there is no Send picture to react, 1 for the plain picture and 2
    // for the lit one. The picture is redrawn only when the pointer crosses its edge, not on every
    // mouse move.
    if (gameState.view.sendButtonHot != 0) {
        const bool inside = sendButtonRect.Contains(p);
        if (inside && gameState.view.sendButtonHot != 2) {
            DrawSendButton(2);
            MutableView().sendButtonHot = 2;
        } else if (!inside && gameState.view.sendButtonHot == 2) {
            DrawSendButton(1);
            MutableView().sendButtonHot = 1;
        }
    }
    if (!gameState.session.PiecesLeft()) {
        HoverPlayAgainPrompt(p);
    }
    ReassertCursor();
}

void MoveSentRepaint() {
    ClearScreen();
    RepaintEmailMoveSent();
}

// A click before the replay has begun only shows the cursor again.
bool TurnPlaying() {
    // The board accepts the key cursor only while all of these hold. TurnKey also hands this test
    // to BoardCursorKey.
    return gameState.screenState == ScreenState::EmailTurn && !gameState.email.replayBusy &&
           !gameState.email.emailGameOver && gameState.session.PiecesLeft();
}

// Space and Enter select the group under the cursor; a second Enter on it,
// or S while a group is selected, is the Send picture's click.
bool TurnKey(const plat::KeyStroke& key) {
    if (gameState.email.replayBusy) {
        return false;
    }
    // With no move to make, Enter stands for a click on the Send picture's spot and leaves
    // EmailTurnClick to decide what that means; other keys are reported as not handled.
    if (!TurnPlaying()) {
        if (key.key != plat::Key::Enter) {
            return false;
        }
        EmailTurnClick(Centre(sendButtonRect));
        return true;
    }
    const plat::Point cell = BoardCursorCell();
    // Selected cells hold colour + 4, so 5 to 8 means the cursor is on the selected group: a piece
    // of colour 2 reads 2 before its group is selected and 6 afterwards.
    const bool onSelection = gameState.session.At(cell.x, cell.y) >= 5;
    const bool send = (key.key == plat::Key::Letter && key.letter == 's') ||
                      (key.key == plat::Key::Enter && onSelection);
    if (!send) {
        return BoardCursorKey(key, EmailTurnClick, TurnPlaying);
    }
    // Without a Send picture there is no selection to confirm, so the key is swallowed and nothing
    // is sent.
    if (gameState.view.sendButtonHot != 0) {
        HideKeyFrame();
        EmailTurnClick(Centre(sendButtonRect));
    }
    return true;
}

void OpenedClick(plat::Point) {
    ReassertCursor();
}

// Escape keeps the mail address as the player's name.
void NameEntryEscape() {
    // The typed text is not copied here, so seatName keeps what it held before the entry opened.
    BeginLocalEmailTurn(kNoClosingPanel);
    ChangeScreen(ScreenState::EmailTurn);
}

void NameEntryEnter() {
    // The seat indexes seatName, whose usable entries are 1 to 4, so a number outside that range
    // stores nothing.
    if (gameState.email.emailSeatToMove >= 1 && gameState.email.emailSeatToMove <= 4) {
        MutableEmail().seatName[gameState.email.emailSeatToMove] = gameState.entry.entryText;
    }
    // An empty log means that there are no earlier moves to replay, so the turn closes with the
    // plain turn panel instead of the replay panel.
    BeginLocalEmailTurn(gameState.session.Log().empty() ? PanelEmailTurn : PanelEmailReplay);
}

void NameEntryRepaint() {
    ClearScreen();
    // EmailTextEntryChar ignores characters unless an entry is active and has a purpose it knows,
    // so both are set again with each repaint.
    MutableEntry().textEntryActive = true;
    MutableEntry().textEntryPurpose = EmailPlayerName;
    DrawNameEntry(gameState.email.emailSeatToMove);
}

const ScreenRecord kSetup{
    .state = ScreenState::EmailSetup,
    .click = EmailSetupClick,
    .escape = SetupEscape,
    .repaint = SetupRepaint,
    .hover = SetupHover,
    .key = SetupKey,
    .purposes = {EmailAddressText},
    .enter = CommitEmailAddressEntry,
    .typed = EmailTextEntryChar,
};

// Opening a game has no step of its own beyond the repaint: EmailOpenedRepaint is what moves on to
// the name entry or the turn.
const ScreenRecord kOpened{
    .state = ScreenState::EmailOpened,
    .click = OpenedClick,
    .escape = LeaveEmailGame,
    .repaint = EmailOpenedRepaint,
};

const ScreenRecord kTurn{
    .state = ScreenState::EmailTurn,
    .click = EmailTurnClick,
    .escape = LeaveEmailGame,
    .repaint = TurnRepaint,
    .hover = TurnHover,
    .key = TurnKey,
};

const ScreenRecord kMoveSent{
    .state = ScreenState::EmailMoveSent,
    .escape = LeaveEmailGame,
    .repaint = MoveSentRepaint,
};

const ScreenRecord kNameEntry{
    .state = ScreenState::EmailNameEntry,
    .escape = NameEntryEscape,
    .repaint = NameEntryRepaint,
    .purposes = {EmailPlayerName},
    .enter = NameEntryEnter,
    .typed = EmailTextEntryChar,
};

}  // namespace

std::span<const ScreenRecord* const> EmailScreenRecords() {
    // The span only points at this array, so the array is static and stays valid after the return.
    static const ScreenRecord* const kRecords[] = {&kSetup, &kOpened, &kTurn, &kMoveSent,
                                                   &kNameEntry};
    return kRecords;
}
