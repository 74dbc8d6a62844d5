/*
 * Paints the text beside the board: scores, the selected group's worth, the column bonus, the
 * standings and the end of a practice game. DrawScorePanel picks a painter by mode, and the
 * painter reads everything anew from gameState, so a caller updates the state first and then
 * draws. The painters erase cell rows before they write, because most lines have a transparent
 * ground and would otherwise pile up on the earlier text. No state is kept here between calls.
 */
#include "presentation/ScorePanel.h"

#include <string>

#include "board/Board.h"
#include "board/Scoring.h"
#include "platform/Platform.h"
#include "presentation/Layout.h"
#include "presentation/ScoreSideList.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

using plat::Colour;
using plat::Rgb;

constexpr Colour kSinglePlayerColour = Rgb(255, 128, 0);
// For a colour whose colourCount on the board is 0.
constexpr Colour kOutColour = Rgb(128, 128, 128);
// By colour number 1..4.
constexpr Colour kStandingsColours[5] = {Rgb(0, 0, 0), Rgb(255, 128, 0), Rgb(50, 50, 255),
                                         Rgb(255, 0, 255), Rgb(0, 255, 0)};
// Differs from the standings' table only in entry 2, a lighter blue. Entry 0 is filler, so that a
// colour number can be the index.
constexpr Colour kCurrentPlayerColours[5] = {Rgb(0, 0, 0), Rgb(255, 128, 0), Rgb(128, 128, 255),
                                             Rgb(255, 0, 255), Rgb(0, 255, 0)};

constexpr int kPanelLeft = 378;
constexpr int kPanelRight = 610;
constexpr int kLineHeight = 20;
// The tops of the column-bonus line and of the e-mail standings.
constexpr int kBonusLineTop = 272;
constexpr int kEmailStandingsTop = 170;

// The default ground leaves the old pixels between the strokes, so the caller has to erase the
// line's area first.
void PanelLine(const std::string& text, int top, Colour colour,
               plat::BkMode ground = plat::BkMode::Transparent) {
    const plat::TextStyle style{panelFont, colour, ground, plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(
        text, {kPanelLeft, top, kPanelRight, top + kLineHeight}, plat::kTextLeft, style);
}

// Columns 12 to 19 lie right of the board, on the same 34-pixel grid. Both row bounds are
// included.
void EraseRows(int firstRow, int lastRow) {
    for (int col = 12; col <= 19; ++col) {
        for (int row = firstRow; row <= lastRow; ++row) {
            EraseCell(col, row, 1);
        }
    }
}

// Erases the panel's cell rows firstRow to lastRow before it draws, and above
// them up to the top of the first line drawn there: the single-player panel's
// column-bonus line and the e-mail panel's first standings row begin two pixel
// rows above their first cell. Left as they were, those rows would have the
// line blended over its earlier self at every drawing of the panel, which a
// face with ink at the top of its lines shows.
void ErasePanel(int firstRow, int lastRow, int firstLineTop) {
    EraseRows(firstRow, lastRow);
    // The top pixel of the first erased row. For row 9 it is 274 and the bonus line starts at 272,
    // so the strip from 272 to 274 is filled; for row 6 it is 172 against the standings' 170.
    const int rowTop = 34 * firstRow - 32;
    if (firstLineTop < rowTop) {
        plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
        canvas.FillRect({34 * 12 - 32, firstLineTop, canvas.Width(), rowTop}, plat::kBlack);
    }
}

// What the selected group is worth, after the combo label. `owned` doubles it.
std::string ComboText(int n, bool owned) {
    // Groups of 0 and 1 are settled here and never reach GroupScore. A single piece costs 100, and
    // ownership doubles the loss just as it doubles a gain.
    if (n == 0) {
        return "0: 0";
    }
    if (n == 1) {
        return owned ? "1: -200 (2X)" : "1: -100";
    }
    if (owned) {
        return std::to_string(n) + ": " + std::to_string(GroupScore(n) * 2) + " (2X)";
    }
    return std::to_string(n) + ": " + std::to_string(GroupScore(n));
}

std::string BonusText(int k) {
    return std::to_string(k) + ": " + std::to_string(ColumnBonus(k));
}

const Board& LiveBoard() {
    return gameState.session.Position();
}

int Score(int seat) {
    return gameState.session.Seats().playerScore[seat];
}

// Whether the group of colour g counts as player p's own.
bool IsOwnColourGroup(int g, int p) {
    if (g == p) {
        return true;
    }
    if (g != 0) {
        return false;
    }
    // Group 0 has no colour of its own, so the colour that moved last decides.
    return LiveBoard().lastMoveColour == p;
}

// Whether the panel labels the seat as a computer's: the panel takes every type above 0 for
// one, a number the settings file holds beyond the four strategies included.
bool ShownAsComputer(int seat) {
    // IsSeat comes first because the seat is then used as an index.
    return IsSeat(seat) && gameState.seats.playerType[seat] > 0;
}

void StandingsRows() {
    // Always two to four rows, whatever playerCount holds: 1 gives two and 5 gives four.
    const int rows = gameState.seats.playerCount > 3 ? 4 : gameState.seats.playerCount > 2 ? 3 : 2;
    for (int i = 1; i <= rows; ++i) {
        const Colour colour = LiveBoard().colourCount[i] == 0 ? kOutColour : kStandingsColours[i];
        // The tops are 70, 100, 130 and 160. The opaque ground paints black behind the letters.
        PanelLine(gameState.seats.playerLabel[i] + std::to_string(Score(i)), 70 + 30 * (i - 1),
                  colour, plat::BkMode::Opaque);
    }
}

void SinglePlayerPanel() {
    // Rows 9 to 11 reach from y = 274 down to 374 and so cover the lines at 295 and 318; the line
    // top passed here adds the strip above for the bonus line.
    ErasePanel(9, 11, kBonusLineTop);
    DrawPracticeNote();
    const int k = LiveBoard().selectionColumns;
    // With no columns selected the line is left out, and the erase above has already removed an
    // earlier one.
    if (k > 0) {
        PanelLine(" Column Bonus: " + BonusText(k), kBonusLineTop, kSinglePlayerColour);
    }
    PanelLine(" Current Combo: " + ComboText(LiveBoard().selectionSize, false), 295,
              kSinglePlayerColour);
    PanelLine(" Your Score: " + std::to_string(LiveBoard().displayScore), 318, kSinglePlayerColour);
}

void VersusPanel() {
    EraseRows(3, 8);
    EraseRows(9, 11);
    StandingsRows();

    const int p = gameState.seats.currentPlayer;
    // The standings are already drawn by now; without a valid current player only the lines about
    // that player are left out.
    if (!IsSeat(p)) {
        return;
    }
    const bool computer = ShownAsComputer(p);
    // For a computer's turn, or once no pieces are left, the panel describes the last move;
    // otherwise it describes the selection. A SelectedValue of 6 gives colour 2, which is player
    // 2's own; a value of 4 gives 0, for which IsOwnColourGroup looks at the last move.
    const int g = computer || !gameState.session.PiecesLeft() ? LiveBoard().lastMoveColour
                                                              : SelectedValue(LiveBoard()) - 4;
    const Colour colour = kCurrentPlayerColours[p];
    const int k = LiveBoard().selectionColumns;
    if (k > 0) {
        PanelLine(" Column Bonus: " + BonusText(k), kBonusLineTop, colour);
    }
    PanelLine((computer ? " Last Combo: " : " Current Combo: ") +
                  ComboText(LiveBoard().selectionSize, IsOwnColourGroup(g, p)),
              295, colour);
    PanelLine(
        (computer ? " Last Player Score: " : " Current Player Score: ") + std::to_string(Score(p)),
        318, colour);
}

void EmailPanel(PanelMode mode) {
    ErasePanel(6, 8, kEmailStandingsTop);
    EraseRows(9, 11);
    const int g = LiveBoard().lastMoveColour;

    for (int i = 1; i <= 4; ++i) {
        const int s = gameState.seats.seatColour[i];
        // The first two rows are drawn in any case. The third and fourth need enough players and a
        // type other than -1.
        if ((i == 3 && !(gameState.seats.playerCount > 2 && gameState.seats.playerType[s] != -1)) ||
            (i == 4 && !(gameState.seats.playerCount > 3 && gameState.seats.playerType[s] != -1))) {
            continue;
        }
        const Colour colour = LiveBoard().colourCount[i] == 0 ? kOutColour : kStandingsColours[i];
        PanelLine(gameState.email.seatName[s] + ": " + std::to_string(Score(s)),
                  kEmailStandingsTop + 25 * (i - 1), colour);
    }

    // Each mode shows a different player: the one to move, the one who moved last or, for any
    // remaining mode, the one whose move is replayed.
    const int seat = mode == PanelEmailTurn       ? gameState.email.emailSeatToMove
                     : mode == PanelEmailMoveSent ? gameState.email.lastMoverSeat
                                                  : gameState.email.replayedSeat;
    // Once the game is over nobody is to move: there is no player to show.
    if (!IsSeat(seat)) {
        return;
    }
    // From here on p is a colour number, not a seat; it picks the type, the score and the text
    // colour, so it is checked like the seat was.
    const int p = gameState.seats.seatColour[seat];
    if (!IsSeat(p)) {
        return;
    }
    const bool computer = ShownAsComputer(p);
    // The labels speak of the last player unless a human is to move. Even then the combo keeps
    // \"Last\" on the EmailMoveSent screen.
    std::string scoreLabel = "Last Player Score: ";
    std::string comboLabel = "Last Combo: ";
    if (mode == PanelEmailTurn) {
        if (!computer) {
            scoreLabel = "Current Player Score: ";
        }
        if (!computer && gameState.screenState != ScreenState::EmailMoveSent) {
            comboLabel = "Current Combo: ";
        }
    }
    const Colour colour = kCurrentPlayerColours[p];
    const int k = LiveBoard().selectionColumns;
    if (k > 0) {
        // The three lines start at 278, 299 and 320, one pixel more apart than a line is high, so
        // they do not overlap.
        PanelLine("Column Bonus: " + BonusText(k), 278, colour);
    }
    PanelLine(comboLabel + ComboText(LiveBoard().selectionSize, IsOwnColourGroup(g, p)), 299,
              colour);
    PanelLine(scoreLabel + std::to_string(Score(p)), 320, colour);
}

}  // namespace

void DrawScorePanel(PanelMode mode) {
    switch (mode) {
        case PanelLevel:
        case PanelPractice:
            SinglePlayerPanel();
            break;
        case PanelVersus:
            VersusPanel();
            break;
        case PanelEmailTurn:
        case PanelEmailMoveSent:
        case PanelEmailReplay:
            EmailPanel(mode);
            break;
        // Any other mode leaves the panel as it is.
        default:
            break;
    }
}

void DrawPracticeNote() {
    // SinglePlayerPanel calls this for level games too; the screen test keeps the note out of
    // them.
    if (gameState.screenState != ScreenState::PracticeGame || !gameState.session.UndoUsed()) {
        return;
    }
    const plat::TextStyle style{panelFont, kSinglePlayerColour, plat::BkMode::Transparent,
                                plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(kUndoUsedNote, kPracticeNoteRect, plat::kTextRight,
                                             style);
}

void DrawPracticeSummary() {
    const GameSession& game = gameState.session;
    // The summary waits until the game has no pieces left and a best score is known; bestFound is
    // dereferenced below, so this test has to come first.
    if (gameState.screenState != ScreenState::PracticeGame || game.PiecesLeft() ||
        !gameState.view.bestFound) {
        return;
    }
    const plat::TextStyle style{panelFont, kSinglePlayerColour, plat::BkMode::Transparent,
                                plat::kBlack};
    plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
    canvas.DrawText(BestFoundText(game.Origin().number, *gameState.view.bestFound),
                    kSummaryBestLine, plat::kTextCenter, style);
    canvas.DrawText("Your score: " + GroupedDigits(game.Position().displayScore), kSummaryScoreLine,
                    plat::kTextCenter, style);
}

// The clearing must come first, as everything after it draws on the emptied screen. The panel
// erases its rows before it writes, so the summary follows it and cannot be wiped by that erase.
void ShowPracticeGameOver() {
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    ShowPlayAgainPrompt();
    DrawScorePanel(PanelPractice);
    DrawPracticeSummary();
}

std::string BestFoundText(std::uint32_t board, int score) {
    return "Best found for board " + std::to_string(board) + ": " + GroupedDigits(score);
}

std::string GroupedDigits(int value) {
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come form whole groups of three. For 1234567
        // that is at i = 1 and i = 4, giving 1,234,567; the test on i keeps 123456 from starting
        // with a comma.
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

void DrawStandings() {
    // Rows 3 to 6 span y = 70 to 204, enough for four standings lines, the last of which ends at
    // 180.
    EraseRows(3, 6);
    StandingsRows();
}

void DrawLevelHeading(int level) {
    plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
    canvas.DrawIcon(400, 10, 195);
    canvas.DrawIcon(432, 10, 194);
    canvas.DrawIcon(464, 10, 193);
    // Nothing is erased here beforehand, so the number brings its own black ground.
    const plat::TextStyle style{mediumFont, Rgb(255, 255, 255), plat::BkMode::Opaque, plat::kBlack};
    canvas.DrawText(std::to_string(level), {505, 10, 535, 42}, plat::kTextLeft, style);
}
