// The e-mail set-up screen: numbers of players, the addresses, and the
// creation of a new game up to its first "your move" mail.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/Random.h"
#include "email/EmailPlay.h"
#include "email/EmailScreens.h"
#include "email/GameFile.h"
#include "email/GameRecord.h"
#include "mail/Mail.h"
#include "play/LiveGame.h"
#include "presentation/Colours.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "screens/TopScores.h"
#include "session/GameSession.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "strategy/Strategy.h"
#include "versus/PlayerSetup.h"

using namespace screens;

namespace {

constexpr unsigned kBackspace = 8;
// An address never exceeds 51 bytes, a name 16.
constexpr std::size_t kMaxAddressBytes = 51;
constexpr std::size_t kMaxNameBytes = 16;

constexpr plat::Rect kTitleRect{30, 1, 565, 75};
constexpr plat::Rect kHumanLabelRect{5, 75, 305, 110};
constexpr plat::Rect kCpuLabelRect{5, 115, 305, 150};
// Digit d of a row (0..2) at its column; the human row shows 2..4, the
// computer row 0..2.
constexpr plat::Rect kHumanDigitRects[3] = {
    {340, 75, 380, 110}, {420, 75, 460, 110}, {500, 75, 540, 110}};
constexpr plat::Rect kCpuDigitRects[3] = {
    {340, 115, 380, 150}, {420, 115, 460, 150}, {500, 115, 540, 150}};
// Entry 0 is unused here and in kAddressRects, so that field numbers 1 to 4 index directly. The
// label, Start and Exit rectangles have twins in the button table of EmailScreens.cpp, which
// serves hovering and keys; change both together.
constexpr plat::Rect kLabelRects[5] = {
    {}, {5, 155, 200, 185}, {5, 190, 200, 220}, {5, 225, 200, 255}, {5, 260, 200, 290}};
constexpr plat::Rect kAddressRects[5] = {
    {}, {220, 155, 565, 185}, {220, 190, 565, 220}, {220, 225, 565, 255}, {220, 260, 565, 290}};
constexpr plat::Rect kStartRect{15, 300, 230, 335};
constexpr plat::Rect kExitRect{250, 300, 555, 335};
constexpr plat::Rect kNameEntryRect{250, 285, 550, 330};

// Each step holds the whole text so far, because it is drawn from the left edge over the step
// before it.
const char* const kTypePrompt[] = {"T",
                                   "Ty",
                                   "Typ",
                                   "Type ",
                                   "Type t",
                                   "Type th",
                                   "Type the ",
                                   "Type the e",
                                   "Type the em",
                                   "Type the ema",
                                   "Type the emai",
                                   "Type the email ",
                                   "Type the email a",
                                   "Type the email ad",
                                   "Type the email add",
                                   "Type the email addre",
                                   "Type the email addres",
                                   "Type the email address",
                                   "Type the email address n",
                                   "Type the email address no",
                                   "Type the email address now",
                                   "Type the email address now!           "};
constexpr int kTypeStepMs = 50;
constexpr int kBlinkMs = 150;

void Wait(int ms) {
    plat::ThePlatform().Sleep(ms);
}

// The computer count a human count allows, applied before the digits are drawn.
void ApplyCountRules() {
    // Humans and computers share four seats. Four humans leave no room, so the computers go to 0
    // and every seat becomes human (type 0); three humans leave one seat, so a count of 2 drops to
    // 1. Two humans fit with 0, 1 or 2 computers and need no change. DrawCpuDigits calls this, so
    // drawing that row can change the state.
    if (gameState.email.humanCount == 4) {
        MutableEmail().cpuCount = 0;
        MutableSeats().playerCount = 4;
        for (int seat = 1; seat <= 4; ++seat) {
            MutableSeats().playerType[seat] = 0;
        }
    } else if (gameState.email.humanCount == 3 && gameState.email.cpuCount > 0) {
        MutableEmail().cpuCount = 1;
    }
}

// White is the chosen digit, green one that can be chosen and dark grey one that the human count
// rules out. The limits match the ones DigitClick enforces: 1 needs fewer than four humans, 2
// needs exactly two.
plat::Colour CpuDigitColour(int digit) {
    if (gameState.email.cpuCount == digit) {
        return kWhite;
    }
    switch (digit) {
        case 0:
            return kGreen;
        case 1:
            return gameState.email.humanCount == 4 ? kDarkGrey : kGreen;
        default:
            return gameState.email.humanCount == 2 ? kGreen : kDarkGrey;
    }
}

// setupHot holds button numbers, which are the field number plus 2, so fields 1 and 2 are lit by 3
// and 4. Fields 3 and 4 take their colour here from the human count alone.
plat::Colour LabelColour(int field) {
    switch (field) {
        case 1:
            return gameState.view.setupHot == 3 ? kWhite : kMagenta;
        case 2:
            return gameState.view.setupHot == 4 ? kWhite : kMagenta;
        case 3:
            return gameState.email.humanCount >= 3 ? kMagenta : kDarkGrey;
        default:
            return gameState.email.humanCount == 4 ? kMagenta : kDarkGrey;
    }
}

// Whether address field 1..4 counts with the chosen number of humans.
bool FieldApplies(int field) {
    return field <= gameState.email.humanCount;
}

// Text on the cleared screen, or, for a redraw in place, on black so that
// the old colour leaves nothing behind.
using DrawTextFn = void (*)(std::string_view, plat::Rect, unsigned, plat::FontHandle, plat::Colour);

void DrawHumanDigits(DrawTextFn draw) {
    for (int d = 0; d < 3; ++d) {
        draw(std::to_string(d + 2), kHumanDigitRects[d], plat::kTextCenter, mediumFont,
             gameState.email.humanCount == d + 2 ? kWhite : kRed);
    }
}

void DrawCpuDigits(DrawTextFn draw) {
    ApplyCountRules();
    for (int d = 0; d < 3; ++d) {
        draw(std::to_string(d), kCpuDigitRects[d], plat::kTextCenter, mediumFont,
             CpuDigitColour(d));
    }
}

// The addresses are all drawn whatever firstLabel is. RedrawCounts starts the labels at 3 because
// labels 1 and 2 apply with any human count and keep their colour.
void DrawLabelsAndAddresses(DrawTextFn draw, int firstLabel) {
    for (int field = firstLabel; field <= 4; ++field) {
        draw(std::string("Email Address ") + static_cast<char>('0' + field) + ":",
             kLabelRects[field], plat::kTextRight, smallFont, LabelColour(field));
    }
    for (int field = 1; field <= 4; ++field) {
        draw(gameState.email.emailAddress[field], kAddressRects[field], plat::kTextLeft, smallFont,
             FieldApplies(field) ? kWhite : kDarkGrey);
    }
}

// After a count changed: the digits, the labels 3 and 4 and the addresses.
void RedrawCounts() {
    DrawHumanDigits(TextOnBlack);
    DrawCpuDigits(TextOnBlack);
    DrawLabelsAndAddresses(TextOnBlack, 3);
}

void AnimateTypePrompt(int field) {
    const plat::Rect rect = kAddressRects[field];
    // The prompt covers the whole field: nothing of an address typed there
    // before shows beside it.
    Screen().FillRect(rect, plat::kBlack);
    // The 22 steps at 50 ms take 1100 ms. The blinking below adds five waits of 150 ms, so a click
    // on a label holds the player for about 1.85 seconds before he can type.
    for (const char* step : kTypePrompt) {
        TextOnBlack(step, rect, plat::kTextLeft, smallFont, kWhite);
        Wait(kTypeStepMs);
    }
    const char* last = kTypePrompt[std::size(kTypePrompt) - 1];
    for (int blink = 0; blink < 3; ++blink) {
        TextOnBlack(last, rect, plat::kTextLeft, smallFont, plat::kBlack);
        Wait(kBlinkMs);
        TextOnBlack(last, rect, plat::kTextLeft, smallFont, kWhite);
        // No wait follows the last white drawing, so typing opens as soon as the prompt has come
        // to rest.
        if (blink < 2) {
            Wait(kBlinkMs);
        }
    }
    // Tells EmailTextEntryChar that the field shows the prompt, which the first character typed
    // has to wipe.
    MutableEmail().typePromptShown = true;
}

// A digit click: the new counts, or nothing for a digit already chosen or not
// allowed. Returns whether anything changed.
bool DigitClick(plat::Point p) {
    // A click on the digit already chosen fails its own test and, as the rectangles don't overlap,
    // falls through to the final false, which spares the caller a redraw.
    if (kHumanDigitRects[2].Contains(p) && gameState.email.humanCount != 4) {
        MutableEmail().humanCount = 4;
        MutableEmail().cpuCount = 0;
    } else if (kHumanDigitRects[1].Contains(p) && gameState.email.humanCount != 3) {
        MutableEmail().humanCount = 3;
        // Going from two humans with two computers to three humans keeps one computer; a count of
        // 0 stays 0.
        MutableEmail().cpuCount = gameState.email.cpuCount >= 1 ? 1 : 0;
    } else if (kHumanDigitRects[0].Contains(p) && gameState.email.humanCount != 2) {
        // The computer count stays as it is, since two humans leave room for any of its values.
        MutableEmail().humanCount = 2;
    } else if (kCpuDigitRects[0].Contains(p) && gameState.email.cpuCount != 0) {
        MutableEmail().cpuCount = 0;
    } else if (kCpuDigitRects[1].Contains(p) && gameState.email.humanCount < 4 &&
               gameState.email.cpuCount != 1) {
        MutableEmail().cpuCount = 1;
    } else if (kCpuDigitRects[2].Contains(p) && gameState.email.humanCount == 2 &&
               gameState.email.cpuCount != 2) {
        MutableEmail().cpuCount = 2;
    } else {
        return false;
    }
    return true;
}

// Seat k is played by participant seatColour[k]: the humans in the order of
// the address fields, then the computers.
void SeatEmailPlayers() {
    // Before seating, emailAddress and playerType are indexed by participant; afterwards they are
    // indexed by seat. The old values are copied and the new ones collected apart, so no seat
    // reads an entry already overwritten. With seatColour[1] = 2 and seatColour[2] = 1, seat 1
    // gets the second address and seat 2 the first.
    std::string typed[5];
    int participantType[5];
    for (int i = 1; i <= 4; ++i) {
        typed[i] = gameState.email.emailAddress[i];
        participantType[i] = gameState.seats.playerType[i];
    }
    std::string name[5];
    int type[5];
    for (int seat = 1; seat <= 4; ++seat) {
        const int p = gameState.seats.seatColour[seat];
        // A seat that no participant takes keeps these values: the name NONE and type -1.
        name[seat] = "NONE";
        type[seat] = -1;
        // Participants 1 and 2 are always human, because the screen offers no fewer than two
        // humans.
        if (p == 1 || p == 2) {
            name[seat] = typed[p];
            type[seat] = 0;
        } else if (p == 3 && gameState.seats.playerCount > 2) {
            if (participantType[3] != 0) {
                name[seat] = "Computer 1";
                // Below(4) gives 0 to 3, so a computer's type is 1 to 4 and can't be mistaken for
                // the 0 of a human. It comes from the game engine, not the cosmetic one, because
                // it decides how the seat plays.
                type[seat] = 1 + GameRandom().Below(4);
            } else {
                name[seat] = typed[3];
                type[seat] = 0;
            }
        } else if (p == 4 && gameState.seats.playerCount == 4) {
            if (participantType[4] != 0) {
                // A single computer in this place means that participant 3 is human, so it is the
                // first computer; with two, participant 3 already has the name Computer 1.
                name[seat] = gameState.email.cpuCount == 1 ? "Computer 1" : "Computer 2";
                type[seat] = 1 + GameRandom().Below(4);
            } else {
                name[seat] = typed[4];
                type[seat] = 0;
            }
        }
    }
    for (int seat = 1; seat <= 4; ++seat) {
        MutableEmail().seatName[seat] = name[seat];
        // The address list now follows the seats too, so a computer seat holds its name there and
        // an unused seat holds NONE.
        MutableEmail().emailAddress[seat] = name[seat];
    }
    for (int seat = 1; seat <= gameState.seats.playerCount && seat <= 4; ++seat) {
        MutableSeats().playerType[seat] = type[seat];
        // From here on seat and colour numbers agree, as IsSeat describes. The link from seat to
        // participant is gone after this, so the seating can't be worked out again from
        // seatColour.
        MutableSeats().seatColour[seat] = seat;
    }
}

// Changes the state only; both callers draw the main menu themselves afterwards.
void EndSetupAtMenu() {
    ChangeScreen(ScreenState::MainMenu);
    MutableEntry().textEntryActive = false;
    MutableEntry().textEntryPurpose = NoTextEntry;
    MutableEmail().addressField = 0;
}

// A character of the address or name being typed, drawn in its field.
void EntryChar(unsigned ch, plat::Rect rect, plat::FontHandle font, std::size_t maxBytes) {
    std::string& text = MutableEntry().entryText;
    if (ch == kBackspace) {
        // The old text is first painted over in black, because the shorter text drawn next would
        // not reach the place of the character that was removed.
        TextOnBlack(text, rect, plat::kTextLeft, font, plat::kBlack);
        EraseLastCharacter(text);
        TextOnBlack(text, rect, plat::kTextLeft, font, kWhite);
        return;
    }
    // Control characters have no place in an address or a name.
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch > 0x10FFFF) {
        return;
    }
    const std::string typed = Utf8(ch);
    // The limit counts UTF-8 bytes, not characters, and a character that doesn't fit is refused
    // whole. With 50 of 51 bytes used, a plain letter still fits, but an accented one of two bytes
    // does not, so the text never ends in half a character.
    if (text.size() + typed.size() > maxBytes) {
        return;
    }
    text += typed;
    TextOnBlack(text, rect, plat::kTextLeft, font, kWhite);
}

// A line for each address field in use that holds no address the game can
// mail to; empty when every one does.
std::string InvalidAddressLines() {
    std::string lines;
    // Only the fields of the chosen humans are checked, so an address left in a greyed field can't
    // stop the game from starting. Each line begins with its own line break, ready to be appended
    // to the message.
    for (int field = 1; field <= gameState.email.humanCount && field <= 4; ++field) {
        const std::string& address = gameState.email.emailAddress[field];
        if (MailableAddress(address)) {
            continue;
        }
        const std::string label = "Email Address " + std::to_string(field);
        lines += address.empty() ? "\n" + label + " is empty."
                                 : "\n" + label + " is not a mail address: " + address;
    }
    return lines;
}

// What the set-up screen shows and the seating changes.
struct SetupFields {
    std::string address[5];
    std::string name[5];
    int type[5] = {};
    int colour[5] = {};
    int playerCount = 0;

    // Must be taken before the seating, which overwrites the addresses, names, types and colours
    // gathered here.
    static SetupFields FromState() {
        SetupFields f;
        for (int i = 1; i <= 4; ++i) {
            f.address[i] = gameState.email.emailAddress[i];
            f.name[i] = gameState.email.seatName[i];
            f.type[i] = gameState.seats.playerType[i];
            f.colour[i] = gameState.seats.seatColour[i];
        }
        f.playerCount = gameState.seats.playerCount;
        return f;
    }
    // Back into the state, and the screen drawn again with them.
    void Restore() const {
        for (int i = 1; i <= 4; ++i) {
            MutableEmail().emailAddress[i] = address[i];
            MutableEmail().seatName[i] = name[i];
            MutableSeats().playerType[i] = type[i];
            MutableSeats().seatColour[i] = colour[i];
        }
        MutableSeats().playerCount = playerCount;
        // The state is put back in any case, but the redraw is done only while the set-up screen
        // is showing, so that it doesn't paint over another screen.
        if (gameState.screenState == ScreenState::EmailSetup) {
            ClearScreen();
            DrawEmailSetup();
        }
    }
};

}  // namespace

std::span<const plat::Rect> EmailSetupDigitRects() {
    // Static, because the returned span refers to this array after the function has ended.
    // SetupKey walks the digits in this order.
    static constexpr plat::Rect kDigits[6] = {kHumanDigitRects[0], kHumanDigitRects[1],
                                              kHumanDigitRects[2], kCpuDigitRects[0],
                                              kCpuDigitRects[1],   kCpuDigitRects[2]};
    return kDigits;
}

void OpenEmailSetup() {
    // The reset has to come before the drawing, which reads the hot button, the counts and the
    // addresses from the state.
    MutableView().setupHot = 0;
    ResetEmailGame();
    ClearScreen();
    DrawEmailSetup();
}

void DrawEmailSetup() {
    Text("Play Vortle Over Email", kTitleRect, plat::kTextCenter, hugeFont, kOrange);
    Text("Number of Human Players:", kHumanLabelRect, plat::kTextRight, smallFont, kRed);
    DrawHumanDigits(Text);
    Text("Number of CPU Opponents:", kCpuLabelRect, plat::kTextRight, smallFont, kGreen);
    DrawCpuDigits(Text);
    DrawLabelsAndAddresses(Text, 1);
    // The hot numbers 2 and 1 are those of Start Game and Exit in the button table of
    // EmailScreens.cpp.
    Text("Start Game", kStartRect, plat::kTextCenter, mediumFont,
         gameState.view.setupHot == 2 ? kWhite : kOrange);
    Text("Exit to Main Menu", kExitRect, plat::kTextCenter, mediumFont,
         gameState.view.setupHot == 1 ? kWhite : kOrange);
}

// Stores the text unchecked; CreateEmailGame judges the addresses when the game is started. Clicks
// on Exit, a label or Start call this as well as Enter, so an address still being typed is not
// lost. With no address entry open it does nothing, so it can be called freely.
void CommitEmailAddressEntry() {
    if (!gameState.entry.textEntryActive || gameState.entry.textEntryPurpose != EmailAddressText) {
        return;
    }
    if (gameState.email.addressField >= 1 && gameState.email.addressField <= 4) {
        // The copy comes first because addressField is its index and is set to 0 below.
        MutableEmail().emailAddress[gameState.email.addressField] = gameState.entry.entryText;
        MutableEntry().entryText.clear();
        MutableEntry().textEntryActive = false;
        MutableEmail().addressField = 0;
        MutableEntry().textEntryPurpose = NoTextEntry;
    }
}

void EmailSetupClick(plat::Point p) {
    if (kExitRect.Contains(p)) {
        // EndSetupAtMenu clears addressField, so the commit has to go before it or the text would
        // have no field to go to.
        CommitEmailAddressEntry();
        EndSetupAtMenu();
        DrawMainMenu();
        return;
    }
    for (int field = 1; field <= 4; ++field) {
        if (kLabelRects[field].Contains(p) && FieldApplies(field)) {
            // Closes the entry of the field typed in before, which also turns text entry off. A
            // click on the label of the same field stores its text and then starts again from an
            // empty one.
            CommitEmailAddressEntry();
            MutableEntry().entryText.clear();
            AnimateTypePrompt(field);
            // Entry opens only after the animation, so EmailTextEntryChar drops characters that
            // reach it earlier and the prompt is not typed over.
            MutableEntry().textEntryActive = true;
            MutableEntry().textEntryPurpose = EmailAddressText;
            MutableEmail().addressField = field;
            return;
        }
    }
    if (kStartRect.Contains(p)) {
        // CreateEmailGame reads the stored addresses, so the one still being typed must be stored
        // first.
        CommitEmailAddressEntry();
        CreateEmailGame();
        return;
    }
    if (DigitClick(p)) {
        RedrawCounts();
    }
}

void EmailTextEntryChar(unsigned ch) {
    if (!gameState.entry.textEntryActive) {
        return;
    }
    switch (gameState.entry.textEntryPurpose) {
        case EmailAddressText:
            if (gameState.email.addressField < 1 || gameState.email.addressField > 4) {
                return;
            }
            // Any first character wipes the prompt, even a backspace or one that EntryChar then
            // refuses. Clearing the flag keeps the next characters from blanking the field again.
            if (gameState.email.typePromptShown) {
                TextOnBlack("Type the email address now!        ",
                            kAddressRects[gameState.email.addressField], plat::kTextLeft, smallFont,
                            plat::kBlack);
                Screen().FillRect(kAddressRects[gameState.email.addressField], plat::kBlack);
                MutableEmail().typePromptShown = false;
            }
            EntryChar(ch, kAddressRects[gameState.email.addressField], smallFont, kMaxAddressBytes);
            break;
        case EmailPlayerName:
            // The name goes through the same routine as an address, but with the larger font and a
            // limit of 16 bytes in place of 51.
            EntryChar(ch, kNameEntryRect, mediumFont, kMaxNameBytes);
            break;
        default:  // the top-scores name entry has a record of its own
            break;
    }
}

void CreateEmailGame() {
    // Checked before anything is changed, so this way out needs no restore.
    const std::string wrong = InvalidAddressLines();
    if (!wrong.empty()) {
        plat::ThePlatform().MessageBox(
            "At least one email address was invalid - please fix and try again\n" + wrong,
            kEmailCaption);
        return;
    }
    // Seating replaces the typed addresses with the seats'; a game that
    // could not be started gives the player back what he typed.
    SetupFields typed = SetupFields::FromState();
    for (int seat = 1; seat <= 4; ++seat) {
        MutableEmail().lastMoveIndex[seat] = -1;
    }
    MutableEmail().lastHumanNoticeShown = false;
    MutableEmail().emailSeatToMove = 1;
    AssignEmailSeats();
    // Reads seatColour as participant numbers and leaves seat numbers in it, so it runs once for
    // each seating and before anything that goes by seat, such as the mails and SeatIsComputer
    // below.
    SeatEmailPlayers();
    MutableEmail().savedSeatToMove = gameState.email.emailSeatToMove;
    // The invitation goes out before a board is dealt; if it fails, no session has been started
    // and only the typed fields need putting back.
    if (!ReportEmailMail(SendNewGameMail())) {
        typed.Restore();
        return;
    }
    MutableSession().Begin(ScoreMode::Email,
                           NumberedBoard(BoardNumberFrom(plat::ThePlatform().FreshBits())));
    // Computers seated ahead of the first human move at once, so that the first turn mail goes to
    // a person. With computers in seats 1 and 2, both move and seat 3 is mailed; with computers in
    // 1 and 3, only seat 1 moves and seat 2 is mailed.
    if (SeatIsComputer(1)) {
        PlayComputerMoveSilently(1, gameState.seats.playerType[1]);
        MutableEmail().emailSeatToMove = 2;
        if (SeatIsComputer(2) && gameState.seats.playerCount == 4 &&
            gameState.email.cpuCount == 2) {
            PlayComputerMoveSilently(2, gameState.seats.playerType[2]);
            MutableEmail().emailSeatToMove = 3;
        }
    }
    // Set a second time, because the computer moves above may have passed the turn on since the
    // seating.
    MutableEmail().savedSeatToMove = gameState.email.emailSeatToMove;
    MutableEmail().emailGameId = NewEmailGameId();
    MutableEmail().emailTurnNumber = 1;
    MutableEmail().chatNotMailedSeat = 0;
    // If the game file can't be written, or the turn can't be kept below, the function ends before
    // any turn mail is tried and the player has his typed fields back.
    if (!WriteEmailGameFile()) {
        typed.Restore();
        return;
    }
    // The turn is kept before the mail is tried, so that a failed mail still leaves a file the
    // player can open to send it again.
    const std::optional<std::filesystem::path> kept = KeepTurnForMail();
    if (!kept) {
        typed.Restore();
        return;
    }
    // A failed mail leaves the turn in the unsent folder.
    const mail::SendResult result = SendYourMoveMail(gameState.email.emailSeatToMove, *kept);
    if (ReportEmailMail(result)) {
        DeleteEmailGameFile();
        plat::ThePlatform().MessageBox(
            "You have successfully started a QIRO Vortle Email Game.  Please watch your email for "
            "your next move.",
            kEmailCaption);
        EndSetupAtMenu();
        DrawMainMenu();
    } else {
        // Restoring first redraws the set-up screen with the typed addresses, and the notice about
        // the unsent turn then appears over it. The player stays on this screen instead of going
        // to the menu.
        typed.Restore();
        ShowUnsentTurn(result);
    }
}
