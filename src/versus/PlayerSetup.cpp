/*
 * Draws the screen where a versus line-up is put together and turns clicks on its pictures into
 * changes of gameState.seats. A seat's type is 0 for a human, 1 to 4 for a computer's strategy and
 * -1 when it is out, while playerCount says how many seats play. The click helpers change these
 * values first, then redraw the whole screen, and only then let a new computer's piece grow on its
 * monitor. AssignEmailSeats fills the same seat state for an e-mail game without drawing.
 */
#include "versus/PlayerSetup.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "board/Random.h"
#include "platform/Platform.h"
#include "presentation/Colours.h"
#include "presentation/Cursor.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Settings.h"
#include "versus/Versus.h"

namespace {

using plat::Colour;
using plat::Rect;
using plat::Rgb;

constexpr int kWhitePiece = 6;  // the colour argument of the white frame family
constexpr int kPictureSize = 96;

constexpr Rect kTitleRect{20, 0, 575, 75};
constexpr TextButton kButtons[] = {
    {1, "Start Game", {75, 305, 230, 345}, plat::kTextCenter, plat::BkMode::Opaque, kGreen},
    {2, "Main Menu", {300, 305, 500, 345}, plat::kTextCenter, plat::BkMode::Opaque, kGreen},
};
const TextButton& kStart = kButtons[0];
const TextButton& kMenu = kButtons[1];

// White marks the current choice: the human figure is white for a human seat, the piece on the
// monitor for a computer, and the out picture while the seat is out.
struct SeatBlock {
    const char* heading;
    Rect headingRect;
    Colour colour;
    plat::Point human;
    int whiteFigure;
    int colourFigure;
    plat::Point computer;
    int monitor;
    plat::Point piece;  // the piece on the monitor
    plat::Point out;    // seats 3 and 4 only
    int outWhite;
    int outColour;
};

// Index 0 unused.
const SeatBlock kSeats[5] = {
    {},
    {"Player 1: ",
     {10, 53, 180, 93},
     Rgb(255, 128, 0),
     {20, 89},
     199,
     178,
     {120, 89},
     192,
     {152, 111},
     {},
     0,
     0},
    {"Player 2: ",
     {10, 182, 180, 225},
     Rgb(0, 0, 255),
     {20, 215},
     196,
     181,
     {120, 215},
     188,
     {152, 237},
     {},
     0,
     0},
    {"Player 3: ",
     {253, 53, 480, 93},
     Rgb(128, 0, 128),
     {250, 89},
     197,
     182,
     {350, 89},
     189,
     {382, 111},
     {475, 89},
     193,
     185},
    {"Player 4: ",
     {253, 182, 480, 225},
     Rgb(0, 255, 0),
     {250, 215},
     198,
     183,
     {350, 215},
     190,
     {382, 237},
     {475, 215},
     194,
     186},
};

plat::Canvas& Screen() {
    return plat::ThePlatform().GetCanvas();
}

int RandomStrategy() {
    return 1 + GameRandom().Below(4);
}

bool IsHumanOrComputer(int type) {
    return type >= 0 && type <= 4;
}

// Goes by playerCount alone, whatever playerType holds. Seats therefore fill up without gaps: seat
// 4 cannot play without seat 3.
bool InPlay(int seat) {
    return seat <= 2 || (seat == 3 && gameState.seats.playerCount >= 3) ||
           (seat == 4 && gameState.seats.playerCount == 4);
}

Rect Square(plat::Point corner) {
    return {corner.x, corner.y, corner.x + kPictureSize, corner.y + kPictureSize};
}

void Text(const char* text, Rect rect, unsigned format, Colour colour, plat::FontHandle font,
          plat::BkMode ground) {
    Screen().DrawText(text, rect, format, {font, colour, ground, plat::kBlack});
}

// Drawing can change the state: with a count of 3 and a type of -1, seat 3 gets a random strategy
// here, before its pictures are chosen and before DrawMonitorPiece reads the type.
void DrawSeatPictures(int seat) {
    const SeatBlock& block = kSeats[seat];
    const bool inPlay = InPlay(seat);
    // A seat in play is never left without a type.
    if (seat >= 3 && inPlay && !IsHumanOrComputer(gameState.seats.playerType[seat])) {
        MutableSeats().playerType[seat] = RandomStrategy();
    }
    const bool human = inPlay && gameState.seats.playerType[seat] == 0;
    Screen().DrawBitmap(block.human.x, block.human.y,
                        human ? block.whiteFigure : block.colourFigure);
    Screen().DrawBitmap(block.computer.x, block.computer.y, block.monitor);
    if (seat >= 3) {
        Screen().DrawBitmap(block.out.x, block.out.y, inPlay ? block.outColour : block.outWhite);
    }
}

void DrawMonitorPiece(int seat) {
    const bool computer = InPlay(seat) && IsComputerType(gameState.seats.playerType[seat]);
    const plat::Point at = kSeats[seat].piece;
    DrawFrameAt(at.x, at.y, computer ? kWhitePiece : seat, 43, 1);
}

// The white piece grows into place on the monitor of each seat that has just become a
// computer; two monitors grow side by side.
void AnimateMonitors(std::initializer_list<int> seats) {
    const int wait = seats.size() > 1 ? 3 : 4;
    for (int seat : seats) {
        const plat::Point at = kSeats[seat].piece;
        DrawFrameAt(at.x, at.y, seat, 0, -1);
    }
    for (int frame = 1; frame <= kFramesPerFamily; ++frame) {
        for (int seat : seats) {
            const plat::Point at = kSeats[seat].piece;
            DrawFrameAt(at.x, at.y, kWhitePiece, frame, 1);
        }
        plat::ThePlatform().Sleep(wait);
    }
}

void Redraw() {
    DrawPlayerSetup(0);
}

// A human picture of seat 1 or 2.
void MakeHuman(int seat) {
    if (gameState.seats.playerType[seat] != 0) {
        MutableSeats().playerType[seat] = 0;
        Redraw();
    }
}

// A computer picture of seat 1 or 2.
void MakeComputer(int seat) {
    // A seat that is already a computer keeps its strategy; only the change from human draws a new
    // one. Redraw comes before the animation because it paints the monitor on which the piece
    // grows.
    if (gameState.seats.playerType[seat] == 0) {
        MutableSeats().playerType[seat] = RandomStrategy();
        Redraw();
        AnimateMonitors({seat});
    }
}

void Seat3Human() {
    if (gameState.seats.playerType[3] != 0) {
        MutableSeats().playerType[3] = 0;
        // With four in play the count stays as it is, so that seat 4 is not put out by a change to
        // seat 3.
        if (gameState.seats.playerCount < 3) {
            MutableSeats().playerCount = 3;
        }
        Redraw();
    }
}

void Seat4Human() {
    if (gameState.seats.playerType[4] == 0) {
        return;
    }
    MutableSeats().playerType[4] = 0;
    // Going from 2 players to 4 brings seat 3 in as well, so a seat 3 marked -1 needs a type; a
    // valid one it already has is kept.
    if (gameState.seats.playerCount < 4) {
        MutableSeats().playerCount = 4;
        if (!IsHumanOrComputer(gameState.seats.playerType[3])) {
            MutableSeats().playerType[3] = GameRandom().Below(5);  // a human one time in five
        }
    }
    Redraw();
}

void Seat3Computer() {
    bool changed = false;
    // Noted before the type changes, since afterwards the test would give false and the monitor
    // would not be animated.
    const bool becomesComputer = !IsComputerType(gameState.seats.playerType[3]);
    if (becomesComputer) {
        MutableSeats().playerType[3] = RandomStrategy();
        changed = true;
    }
    if (gameState.seats.playerCount < 3) {
        MutableSeats().playerCount = 3;
        MutableSeats().playerType[3] = RandomStrategy();
        changed = true;
    }
    if (changed) {
        Redraw();
    }
    if (becomesComputer) {
        AnimateMonitors({3});
    }
}

void Seat4Computer() {
    const bool becomesComputer = !IsComputerType(gameState.seats.playerType[4]);
    if (becomesComputer) {
        MutableSeats().playerType[4] = RandomStrategy();
    }
    MutableSeats().playerCount = 4;
    bool seat3Computer = false;
    // Starting from 2 players with seats 3 and 4 at -1, a draw of 0 makes seat 3 human and only
    // seat 4's piece grows; a draw of 1 to 4 makes it a computer and both pieces grow together.
    if (!IsHumanOrComputer(gameState.seats.playerType[3])) {
        MutableSeats().playerType[3] = GameRandom().Below(5);
        seat3Computer = IsComputerType(gameState.seats.playerType[3]);
    }
    Redraw();
    if (seat3Computer) {
        AnimateMonitors({3, 4});
    } else if (becomesComputer) {
        AnimateMonitors({4});
    }
}

void Seat3Out() {
    if (gameState.seats.playerCount >= 3) {
        // Seat 4 goes too, because a count cannot leave out a seat in the middle. The -1 also
        // makes Seat4Human and Seat4Computer draw a new type for seat 3 when it comes back in
        // through seat 4.
        MutableSeats().playerType[3] = -1;
        MutableSeats().playerType[4] = -1;
        MutableSeats().playerCount = 2;
        Redraw();
    }
}

void Seat4Out() {
    if (gameState.seats.playerCount == 4) {
        MutableSeats().playerType[4] = -1;
        MutableSeats().playerCount = 3;
        Redraw();
    }
}

}  // namespace

void ReshuffleStrategies() {
    for (int seat = 1; seat <= 4; ++seat) {
        if (InPlay(seat) && gameState.seats.playerType[seat] != 0) {
            MutableSeats().playerType[seat] = RandomStrategy();
        }
    }
}

void OpenPlayerSetup() {
    DrawPlayerSetup(1);
}

void DrawPlayerSetup(int entering) {
    // Redraw passes 0, so a click on one seat leaves the other seats' strategies alone; on entry,
    // or with a count outside 2 to 4, they are drawn afresh. This comes before the labels, as it
    // may change types.
    if (entering == 1 || gameState.seats.playerCount < 2 || gameState.seats.playerCount > 4) {
        ReshuffleStrategies();
    }
    BuildPlayerLabels();

    // The title's face is made for this screen alone.
    const plat::FontHandle titleFont = Screen().CreateFont({60, 20, 550, plat::FontFace::Vortle});
    Text("Choose the player types", kTitleRect, plat::kTextCenter, kGreen, titleFont,
         plat::BkMode::Transparent);
    DrawTextButton(kStart, kStart.normal);
    DrawTextButton(kMenu, kMenu.normal);
    for (int seat = 1; seat <= 4; ++seat) {
        Text(kSeats[seat].heading, kSeats[seat].headingRect, plat::kTextLeft, kSeats[seat].colour,
             mediumFont, plat::BkMode::Transparent);
    }
    for (int seat = 1; seat <= 4; ++seat) {
        DrawSeatPictures(seat);
    }
    // The pieces go on last, because DrawSeatPictures paints the monitors they sit on.
    for (int seat = 1; seat <= 4; ++seat) {
        DrawMonitorPiece(seat);
    }
}

namespace {

void PlayerSetupClick(plat::Point p) {
    // The buttons are tested before the pictures because they overlap: Start Game begins at y 305,
    // while the 96-pixel pictures of seat 2 reach from 215 to 311. A click at (100, 308) lies in
    // both and starts the game.
    if (kStart.rect.Contains(p)) {
        SaveSettingsWithLineUp();
        ChangeScreen(ScreenState::VersusGame);
        StartVersusGame();
    } else if (kMenu.rect.Contains(p)) {
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    } else if (Square(kSeats[1].human).Contains(p)) {
        MakeHuman(1);
    } else if (Square(kSeats[1].computer).Contains(p)) {
        MakeComputer(1);
    } else if (Square(kSeats[2].human).Contains(p)) {
        MakeHuman(2);
    } else if (Square(kSeats[3].human).Contains(p)) {
        Seat3Human();
    } else if (Square(kSeats[4].human).Contains(p)) {
        Seat4Human();
    } else if (Square(kSeats[2].computer).Contains(p)) {
        MakeComputer(2);
    } else if (Square(kSeats[3].computer).Contains(p)) {
        Seat3Computer();
    } else if (Square(kSeats[4].computer).Contains(p)) {
        Seat4Computer();
    } else if (Square(kSeats[3].out).Contains(p)) {
        Seat3Out();
    } else if (Square(kSeats[4].out).Contains(p)) {
        Seat4Out();
    }
}

// Every seat's pictures, then Start Game and Main Menu.
bool PlayerSetupKey(const plat::KeyStroke& key) {
    std::vector<FocusItem> items;
    for (int seat = 1; seat <= 4; ++seat) {
        items.push_back({Square(kSeats[seat].human)});
        items.push_back({Square(kSeats[seat].computer)});
        if (seat >= 3) {
            items.push_back({Square(kSeats[seat].out)});
        }
    }
    // A button carries its number, a picture only its rectangle. PlayerSetupClick is handed over
    // as the action for both, so the keys need no handlers of their own here.
    for (const TextButton& button : kButtons) {
        items.push_back({button.rect, button.number});
    }
    return KeyFocusItems(items, kButtons, MutableView().playerSetupHot, key, PlayerSetupClick);
}

void PlayerSetupEscape() {
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

void PlayerSetupRepaint() {
    ClearScreen();
    // DrawPlayerSetup paints both buttons in their normal colour, so no item may stay recorded as
    // hot.
    MutableView().hotItem = 0;
    DrawPlayerSetup(0);
}

}  // namespace

const ScreenRecord versusSetupScreen{
    .state = ScreenState::VersusSetup,
    .click = PlayerSetupClick,
    .escape = PlayerSetupEscape,
    .repaint = PlayerSetupRepaint,
    .hover = [](plat::Point) { ReassertCursor(); },
    .buttons = kButtons,
    .hotButton = &ViewFlags::playerSetupHot,
    .key = PlayerSetupKey,
};

// Seats the humans first and the computers after them; the rest stay out. With 2 humans and 1
// computer the types become 0, 0, a random strategy and -1.
void AssignEmailSeats() {
    Seats& seats = MutableSeats();
    seats.playerCount = gameState.email.humanCount + gameState.email.cpuCount;
    for (int seat = 1; seat <= 4; ++seat) {
        seats.playerType[seat] = -1;
    }
    // The sum of the two counts is not limited above, while the seats run from 1 to 4, so the loop
    // needs the second bound.
    for (int seat = 1; seat <= seats.playerCount && seat <= 4; ++seat) {
        seats.playerType[seat] = seat <= gameState.email.humanCount ? 0 : RandomStrategy();
    }
    for (int i = 1; i <= 4; ++i) {
        seats.seatColour[i] = i;
    }
    // Only the colours of the seats in play are mixed, and swapping keeps each colour exactly
    // once. With 3 players seat 4 keeps colour 4, and a first draw of 3 turns 1, 2, 3 into 3, 2,
    // 1. With a count of 0 the loop does not run and no number is drawn.
    const int count = std::min(seats.playerCount, 4);
    for (int i = 1; i <= count; ++i) {
        std::swap(seats.seatColour[i], seats.seatColour[1 + GameRandom().Below(count)]);
    }
}
