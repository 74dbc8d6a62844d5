/*
 * Runs a game in which two to four seats take turns on one board, from the deal to the result line
 * and the play-again prompt. A human move arrives as a click, or as a key turned into one, and a
 * removal passes control to a loop that plays the computer seats and returns when a human must act
 * or the game has ended. The shared state is the session's board and scores and the seats' types,
 * labels, currentPlayer and versusOver. The screen record at the end connects all this to the
 * window's events.
 */
#include "versus/Versus.h"

#include "board/Board.h"
#include "board/Random.h"
#include "platform/Platform.h"
#include "play/LiveGame.h"
#include "play/Move.h"
#include "presentation/BoardGeometry.h"
#include "presentation/BoardPainting.h"
#include "presentation/Colours.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "session/GameSession.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "versus/ComputerMove.h"

namespace {

using plat::Colour;
using plat::Rgb;

constexpr int kSeatCursors[5] = {plat::kArrowCursor, 143, 144, 146, 147};
// The winner line's colour, by seat.
constexpr Colour kWinnerColours[5] = {Rgb(255, 255, 255), Rgb(255, 128, 0), Rgb(0, 0, 255),
                                      Rgb(255, 0, 255), Rgb(0, 255, 0)};

constexpr plat::Rect kResultRect{2, 175, 385, 225};
constexpr plat::Rect kModeTitleRect{360, 2, 585, 60};
constexpr int kBlinks = 3;
constexpr int kBlinkMs = 150;

void SetSeatCursor(int seat) {
    SetCurrentCursor(SeatCursor(seat));
}

// The board and counters of a new game; seat 1 moves first, at once when it is a computer.
void DealAndBegin() {
    // The board has to be dealt before the turn is handed on below, because the search for the
    // next seat depends on which colours are on it.
    MutableSession().Begin(ScoreMode::Versus,
                           NumberedBoard(BoardNumberFrom(plat::ThePlatform().FreshBits())));
    MutableSeats().versusOver = false;
    // Both callers have just cleared the screen, so the whole board must be drawn again.
    MutableView().boardNeedsFullDraw = true;
    DrawBoard();
    DrawScorePanel(PanelVersus);

    MutableSeats().currentPlayer = 1;
    if (SeatIsComputer(1)) {
        // Naming the last seat as the one that has just moved makes the turn come round to seat 1.
        // With three seats this is AdvanceTurn(3).
        AdvanceTurn(gameState.seats.playerCount);
    }
}

// The game is over: the arrow, the prompt and the result line.
void EndGame() {
    SetCurrentCursor(plat::kArrowCursor);
    MutableSeats().versusOver = true;
    ShowPlayAgainPrompt();
    ShowVersusResult();
}

void DrawResult(const std::string& text, Colour colour) {
    // The opaque black background lets a new text replace the old one in place, and makes text
    // drawn in black vanish, which the blinking relies on.
    const plat::TextStyle style{mediumFont, colour, plat::BkMode::Opaque, plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(text, kResultRect,
                                             plat::kTextCenter | plat::kTextWordBreak, style);
}

}  // namespace

int SeatCursor(int seat) {
    return IsSeat(seat) ? kSeatCursors[seat] : plat::kArrowCursor;
}

void StartVersusGame() {
    ClearScreen();
    DrawModeTitle(ScreenState::VersusGame);
    // Leaving by Escape does not touch versusOver, so a value from an earlier game may still be
    // set here.
    MutableSeats().versusOver = false;
    MutableSeats().currentPlayer = 1;
    SetSeatCursor(1);
    DealAndBegin();
}

void RestartVersusGame() {
    ClearScreen();
    MutableSeats().currentPlayer = 1;
    SetSeatCursor(1);
    DealAndBegin();
}

void VersusClick(plat::Point p) {
    if (gameState.session.PiecesLeft() && !gameState.seats.versusOver) {
        // The mover is noted before the click is carried out, since the turn is later handed on
        // from this seat and the last move is credited to it.
        const int mover = gameState.seats.currentPlayer;
        // Only a click that removes pieces uses up the turn. After any other result, such as a
        // first click that merely selects a group, the same seat is still to move.
        if (BoardClick(p.x, p.y, ScoreMode::Versus) != ClickResult::Removed) {
            return;
        }
        if (gameState.session.PiecesLeft()) {
            AdvanceTurn(mover);
            return;
        }
        SetCurrentCursor(plat::kArrowCursor);
        ShowPlayAgainPrompt();
        MutableSession().SetLastMoveColour(mover);
        DrawScorePanel(PanelVersus);
        ShowVersusResult();
        return;
    }
    // The game has ended: only the prompt's two words answer.
    if (yesButtonRect.Contains(p)) {
        MutableSeats().versusOver = false;
        RestartVersusGame();
        // The title comes last because RestartVersusGame clears the screen and does not draw it.
        DrawModeTitle(ScreenState::VersusGame);
    } else if (noButtonRect.Contains(p)) {
        MutableSeats().versusOver = false;
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    }
}

void AdvanceTurn(int seat) {
    // Computer seats move one after another, without waiting for input, until a human is to
    // move or the game is over.
    for (;;) {
        // With seat 1 human and seats 2 and 3 computers, all in play, AdvanceTurn(1) plays 2, then
        // 3, and returns once seat 1 is current.
        const int next = NextSeatInPlay(seat);
        if (next == -1) {
            // No seat's colour is left; the neutral pieces that remain are cleared from the
            // upper rows so that the result line can be read.
            SetCurrentCursor(plat::kArrowCursor);
            MutableSeats().versusOver = true;
            if (gameState.session.PiecesLeft()) {
                MutableSession().ClearUpperRows();
                DrawBoard();
            }
            ShowPlayAgainPrompt();
            ShowVersusResult();
            return;
        }
        MutableSeats().currentPlayer = next;
        // Type 0 is a human: the loop stops here and the next VersusClick carries on. Any other
        // type is passed on as the computer's strategy.
        if (gameState.seats.playerType[next] == 0) {
            SetSeatCursor(next);
            return;
        }
        PlayComputerMove(next, gameState.seats.playerType[next]);
        DrawScorePanel(PanelVersus);
        if (!gameState.session.PiecesLeft()) {
            EndGame();
            return;
        }
        seat = next;
    }
}

std::string VersusResultText(int* winner) {
    const int* score = gameState.session.Seats().playerScore;
    int best = 1;
    bool tie = false;
    // A tie counts only while it is for the highest score. Scores of 40, 40 and 55 set the flag at
    // seat 2 and clear it at seat 3, which wins; 55, 40 and 55 end in a tie.
    for (int seat = 2; seat <= gameState.seats.playerCount && seat <= 4; ++seat) {
        if (score[seat] > score[best]) {
            best = seat;
            tie = false;
        } else if (score[seat] == score[best]) {
            tie = true;
        }
    }
    if (tie) {
        // The pointer may be null when the caller wants only the text.
        if (winner) {
            *winner = 0;
        }
        return "The game ended in a tie!!";
    }
    if (winner) {
        *winner = best;
    }
    std::string name = gameState.seats.playerLabel[best];
    // Labels end in a colon and a blank for the score panel. Both are cut here, so " Player 1: "
    // gives " Player 1 is the winner!!"; a label without that ending is used whole.
    if (name.size() >= 2 && name[name.size() - 2] == ':') {
        name.resize(name.size() - 2);
    }
    return name + " is the winner!!";
}

void ShowVersusResult() {
    int winner = 0;
    const std::string text = VersusResultText(&winner);
    Colour colour = kWhite;
    // A tie has no seat to look up, so it stays white and plays no sound.
    if (winner != 0) {
        colour = kWinnerColours[winner];
        if (SoundIsOn()) {
            plat::ThePlatform().PlaySound(
                gameState.seats.playerType[winner] == 0 ? "cheers.wav" : "boos.wav", false);
        }
    }
    DrawResult(text, colour);
    plat::Platform& platform = plat::ThePlatform();
    // Each round hides the line and shows it again, ending in colour so that it stays on the
    // screen. The waits block the caller for about 900 ms in total (3 x 2 x 150).
    for (int blink = 0; blink < kBlinks; ++blink) {
        platform.Sleep(kBlinkMs);
        DrawResult(text, plat::kBlack);
        platform.Sleep(kBlinkMs);
        DrawResult(text, colour);
    }
}

void DrawModeTitle(ScreenState mode) {
    const char* text = nullptr;
    Colour colour;
    if (mode == ScreenState::VersusGame) {
        text = "Versus Mode";
        colour = Rgb(0, 255, 0);
    } else if (mode == ScreenState::EmailTurn) {
        text = "Vortle Email";
        colour = Rgb(255, 128, 0);
    } else {
        // Returning here keeps the null text and the unset colour from reaching DrawText.
        return;
    }
    const plat::TextStyle style{largeFont, colour, plat::BkMode::Opaque, plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(text, kModeTitleRect, plat::kTextCenter, style);
}

int CountHumansInPlay() {
    const Board& game = gameState.session.Position();
    int humans = 0;
    for (int seat = 1; seat <= gameState.seats.playerCount && seat <= 4; ++seat) {
        // A seat's number is also its piece colour, hence the lookup by seat. With three seats of
        // types 0, 2, 0 and colour counts 5, 9, 0 the result is 1.
        if (gameState.seats.playerType[seat] == 0 && game.colourCount[seat] > 0) {
            ++humans;
        }
    }
    return humans;
}

// Types 0, 1, 0, 2 give Player 1, Computer 1, Player 2, Computer 2. VersusResultText depends on
// the colon and blank at the end of each label.
void BuildPlayerLabels() {
    int humans = 0;
    int others = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        if (gameState.seats.playerType[seat] == 0) {
            MutableSeats().playerLabel[seat] = " Player " + std::to_string(++humans) + ": ";
        } else {
            MutableSeats().playerLabel[seat] = " Computer " + std::to_string(++others) + ": ";
        }
    }
    // Three humans and a fourth seat that is not: that seat's label has no leading blank.
    if (gameState.seats.playerType[1] == 0 && gameState.seats.playerType[2] == 0 &&
        gameState.seats.playerType[3] == 0 && gameState.seats.playerType[4] != 0) {
        MutableSeats().playerLabel[4] = "Computer 1: ";
    }
}

namespace {

// The game has ended: no piece is left or no player's colour is.
bool GameOver() {
    // Both tests are needed: a human's last removal empties the board without setting versusOver,
    // while AdvanceTurn can end a game with the board not yet empty.
    return !gameState.session.PiecesLeft() || gameState.seats.versusOver;
}

void VersusEscape() {
    ChangeScreen(ScreenState::MainMenu, kArrowCursor | kShowCursor);
    DrawMainMenu();
}

void VersusRepaint() {
    ClearScreen();
    DrawBoardOrPlayAgain(GameOver());
    DrawModeTitle(ScreenState::VersusGame);
    DrawScorePanel(PanelVersus);
    DrawStandings();
}

bool VersusPlaying() {
    // A key's click can finish the game or leave the screen, so both are checked.
    return gameState.screenState == ScreenState::VersusGame && !GameOver();
}

bool VersusKey(const plat::KeyStroke& key) {
    if (!GameOver()) {
        // Keys act through VersusClick, so turns and endings follow the same path as with the
        // mouse.
        return BoardCursorKey(key, VersusClick, VersusPlaying);
    }
    return PlayAgainKey(key, VersusClick);
}

void VersusHover(plat::Point p) {
    if (GameOver()) {
        HoverPlayAgainPrompt(p);
    }
    ReassertCursor();
}

}  // namespace

const ScreenRecord versusGameScreen{
    .state = ScreenState::VersusGame,
    .click = VersusClick,
    .escape = VersusEscape,
    .repaint = VersusRepaint,
    .hover = VersusHover,
    .key = VersusKey,
};
