// A received e-mail game on screen: the name entry, the replay of the other
// players' moves, the local move and its confirmation, the computers that
// follow, the hand-over by mail, the last human's play-out and the end.

#include <string>

#include "board/Board.h"
#include "board/BoardView.h"
#include "board/Move.h"
#include "board/Scoring.h"
#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "email/GameRecord.h"
#include "mail/Mail.h"
#include "presentation/BoardPainting.h"
#include "presentation/Colours.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "strategy/Strategy.h"
#include "versus/ComputerMove.h"
#include "versus/Versus.h"

using namespace screens;

namespace {

constexpr ScreenState kEmailTitle = ScreenState::EmailTurn;
constexpr int kComputerPauseMs = 25;

const char kGameCompleted[] =
    "This email game has been completed.  The final game summary and Vortle Awards will come via "
    "email";
const char kCompletedCaption[] = "QIRO Vortle Email Challenge";

plat::Platform& Platform() {
    return plat::ThePlatform();
}

bool IsSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

void ShowSeatCursor(int seat) {
    SetCurrentCursor(SeatCursor(seat));
    ReassertCursor();
}

// Drops a selected group: it turns back to its colour.
void DropSelectedGroup() {
    const int selected = SelectedValue();
    if (selected != 0) {
        AnimateSelection(selected, -1);
    }
    ClearSelection();
}

void ReturnToMenu() {
    ChangeScreen(ScreenState::MainMenu, kArrowCursor | kClearDemoTick);
    DrawMainMenu();
}

// The summary to every human; it carries a chat typed here that no "your
// move" mail did. No turn of the game is played here again.
void SendSummary() {
    SendGameSummaryMail();
    gameState.chatNotMailedSeat = 0;
    NoteEmailGameEnded();
}

void GameOver() {
    SendSummary();
    Platform().MessageBox(kGameCompleted, kCompletedCaption);
    ReturnToMenu();
}

// The last human left plays on here: the computers move on screen until the
// turn is back with him or the game is over.
void PlayOutWithComputers() {
    auto& s = gameState;
    CountColours();
    DrawBoard();
    bool over = false;
    do {
        s.lastMoverSeat = s.emailSeatToMove;
        s.emailSeatToMove = NextPlayerInPlay(s.lastMoverSeat);
        if (s.emailSeatToMove == -1) {
            over = true;
        } else if (SeatIsComputer(s.emailSeatToMove)) {
            s.lastMoverSeat = s.emailSeatToMove;
            PlayComputerMove(s.emailSeatToMove, s.playerType[s.emailSeatToMove]);
            DrawScorePanel(PanelEmailTurn);
        }
    } while (!over && SeatIsComputer(s.emailSeatToMove));
    if (over) {
        GameOver();
        return;
    }
    if (s.lastHumanNoticeShown == 0) {
        Platform().MessageBox(
            "Since you are the last human player remaining, please complete each of your turns "
            "until the game is finished.",
            kEmailCaption);
        s.lastHumanNoticeShown = 1;
        DrawScorePanel(PanelEmailTurn);
    }
    ShowSeatCursor(s.emailSeatToMove);
}

// The computers that follow move silently; the game goes by mail to the next
// human. Returns false when the game file could not be written: nothing was
// mailed, and the player has been told.
bool HandOver() {
    auto& s = gameState;
    bool over = false;
    int sent = 0;
    do {
        s.lastMoverSeat = s.emailSeatToMove;
        s.emailSeatToMove = NextPlayerInPlay(s.lastMoverSeat);
        const int seat = s.emailSeatToMove;
        if (seat == -1) {
            over = true;
        } else if (SeatIsComputer(seat)) {
            s.lastMoverSeat = seat;
            PlayComputerMoveSilently(seat, s.playerType[seat]);
            DrawScorePanel(PanelEmailTurn);
            Platform().Sleep(kComputerPauseMs);
        } else {
            s.savedSeatToMove = seat;
            if (s.emailGameId == 0) {
                s.emailGameId = NewEmailGameId();  // a game begun by an older build
            }
            ++s.emailTurnNumber;
            if (!WriteEmailGameFile()) {
                return false;
            }
            s.chatNotMailedSeat = 0;  // it rides in the file
            ChangeScreen(ScreenState::EmailMoveSent);
            // A failed mail has moved the turn file to the unsent folder.
            sent = SendYourMoveMail(seat);
            if (sent == 1) {
                NoteEmailTurnSent();
                DeleteEmailGameFile();
            }
        }
    } while (!over && SeatIsComputer(s.emailSeatToMove));
    if (over) {
        GameOver();
        return true;
    }
    bool anyComputer = false;
    for (int seat = 1; seat <= s.playerCount && seat <= 4; ++seat) {
        anyComputer = anyComputer || SeatIsComputer(seat);
    }
    if (!anyComputer) {
        s.emailSeatToMove = s.moverSeat;
        DrawScorePanel(PanelEmailTurn);
    }
    if (sent == 1) {
        Platform().MessageBox(
            "You have successfully completed your move.  Press Escape to go to the Main Menu",
            kEmailCaption);
        ShowSeatCursor(0);
    } else {
        Platform().MessageBox(
            "Your Vortle Email move could not be sent.  Please make sure your default email "
            "program has been configured properly and try again.",
            kEmailCaption);
    }
    ChangeScreen(ScreenState::EmailMoveSent);
    return true;
}

}  // namespace

void EmailOpenedRepaint() {
    auto& s = gameState;
    if (s.emailMovesMade < s.playerCount) {
        ClearScreen();
        s.entryText.clear();
        s.textEntryActive = 1;
        ChangeScreen(ScreenState::EmailNameEntry);
        s.textEntryPurpose = EmailPlayerName;
        DrawNameEntry(s.emailSeatToMove);
        return;
    }
    if (s.emailTurnBegun == 0) {
        s.emailTurnBegun = 1;
        Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
        BeginLocalEmailTurn(PanelEmailReplay);
        Platform().RedrawWindow(plat::kRedrawErase);
    }
}

void DrawNameEntry(int seat) {
    auto& s = gameState;
    ClearScreen();
    s.textEntryPurpose = EmailPlayerName;
    TextOnBlack("Vortle Email Player Name Entry", {60, 3, 560, 53}, plat::kTextCenter, largeFont,
                kOrange);
    TextOnBlack(
        "Please type the name you would like to use during this Vortle Email Game.\nPress the "
        "Enter Key when you have finished entering your name.",
        {10, 56, 580, 206}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kGreen);
    const std::string address = IsSeat(seat) ? s.emailAddress[seat] : std::string();
    TextOnBlack("Player " + std::to_string(seat) + " Email Address: \n" + address,
                {20, 209, 570, 285}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kRed);
    TextOnBlack("Enter your name: ", {20, 285, 250, 330}, plat::kTextLeft, mediumFont, kWhite);
    TextOnBlack(s.entryText, {250, 285, 550, 330}, plat::kTextLeft, mediumFont, kWhite);
}

void BeginLocalEmailTurn(int closingPanelMode) {
    auto& s = gameState;
    ClearScreen();
    DrawModeTitle(kEmailTitle);
    DrawBoard();
    DrawScorePanel(PanelEmailTurn);

    int count = 1;
    const int start = s.replaySeat;
    s.replayBusy = 1;
    ChangeScreen(ScreenState::EmailTurn);
    int seat = start;
    do {
        ShowSeatCursor(seat);
        ShowChatFrom(seat);
        ReplayOneMove(seat);
        ++count;
        s.menuOnFirstPaint = 0;
        s.textEntryActive = 0;
        seat = NextPlayerInPlay(seat);
    } while (seat != start && seat != -1 && count < s.playerCount);

    CountColours();
    if (IsSeat(s.emailSeatToMove) && s.colourCount[s.emailSeatToMove] == 0) {
        s.emailSeatToMove = NextPlayerInPlay(s.emailSeatToMove);
        s.savedSeatToMove = s.emailSeatToMove;
    }
    if (IsSeat(s.emailSeatToMove)) {
        SetCurrentCursor(SeatCursor(s.emailSeatToMove));
    }
    ReassertCursor();
    DrawBoard();
    if (closingPanelMode != kNoClosingPanel) {
        DrawScorePanel(closingPanelMode);
    }
    s.replayBusy = 0;
    ChangeScreen(ScreenState::EmailTurn);
}

void ReplayOneMove(int seat) {
    auto& s = gameState;
    const int i = s.replayPosition;
    Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
    CountColours();
    if (seat >= 1 && seat <= s.playerCount && seat <= 4 && s.colourCount[seat] > 0 &&
        s.lastMoveIndex[seat] >= i && i >= 0 && i < 100 && s.moveColumn[i] != 0 &&
        s.moveRow[i] != 0) {
        const int column = s.moveColumn[i];
        const int row = s.moveRow[i];
        s.replayedSeat = seat;
        ShowSeatCursor(seat);
        GlidePointer(Platform().GetCursorPos(), column, row, seat);
        const int value = s.board[column][row];
        if (value >= 1 && value <= 4) {
            s.selectionSize = MarkGroup(column, row);
            s.selectionColumns = ColumnsEmptiedBySelection();
            const bool own = s.board[column][row] == seat + 4;
            const int points = ReplayedMovePoints(s.selectionSize, s.selectionColumns, own);
            if (s.selectionSize > 1) {
                AnimateSelection(value + 4, 1);
            }
            s.displayScore += points;
            s.playerScore[seat] += points;
            s.lastMoveColour = value;
            PlayComboSound(ScoreMode::Email, seat);
            AnimateRemoval(value + 4);
            RemoveAndSettle(value + 4);
            s.lastColumn = CloseEmptyColumns(s.lastColumn);
            ClearSelection();
            DrawBoard();
            DrawScorePanel(PanelEmailReplay);
        }
        s.replayPosition = i + 1;
    }
    Platform().RedrawWindow(plat::kRedrawErase);
}

void EmailTurnClick(plat::Point p) {
    auto& s = gameState;
    if (s.replayBusy == 1) {
        ReassertCursor();
        return;
    }
    if (!PiecesLeft() || s.emailGameOver == 1) {
        s.emailGameOver = 1;
        SendSummary();
        Platform().MessageBox(kGameCompleted, kCompletedCaption);
        ReturnToMenu();
        return;
    }
    ReassertCursor();
    const bool onSend = s.sendButtonHot != 0 && sendButtonRect.Contains(p);
    int value;
    if (onSend) {
        s.selectionActive = 1;
        value = SelectedValue();
    } else {
        value = CellAtPoint(p.x, p.y);
        s.clickRow = RowAtY(p.y);
        s.clickColumn = ColumnAtX(p.x);
    }
    if (value == 0) {
        s.selectionSize = 0;
        s.selectionColumns = 0;
        DropSelectedGroup();
        if (s.selectionActive == 1) {
            DrawSendButton(0);
            s.sendButtonHot = 0;
        }
        s.selectionActive = 0;
        DrawScorePanel(PanelEmailTurn);
    } else if (value >= 1 && value <= 4) {
        DropSelectedGroup();
        DrawBoard();
        s.lastMoveColour = value;
        s.selectionSize = MarkGroup(s.clickColumn, s.clickRow);
        s.selectionColumns = ColumnsEmptiedBySelection();
        AnimateSelection(value + 4, 1);
        if (s.selectionActive == 0) {
            DrawSendButton(1);
            s.sendButtonHot = 1;
        }
        s.selectionActive = 1;
        DrawScorePanel(PanelEmailTurn);
        ReassertCursor();
    } else if (onSend) {
        ConfirmEmailMove(value);
    }
    // A second click on the selected group does nothing: only Send confirms.
}

void ConfirmEmailMove(int selectedValue) {
    auto& s = gameState;
    const int p = s.emailSeatToMove;
    if (!IsSeat(p)) {
        return;
    }
    // The turn as it stands, for a hand-over that cannot save the game file:
    // the player then stays on it, his group still selected.
    const GameState before = gameState;
    const int c = s.seatColour[p];
    if (CountHumansInPlay() >= 2) {
        AskChatMessage();
        s.chatText[p] = s.myChatText;
        s.chatNotMailedSeat = s.myChatText != "NONE" && !s.myChatText.empty() ? p : 0;
    }
    const int index = s.emailMovesMade;
    if (index >= 0 && index < 100) {
        s.moveColumn[index] = s.clickColumn;
        s.moveRow[index] = s.clickRow;
        s.moveSeat[index] = p;
        s.lastMoveIndex[p] = index;
        s.emailMovesMade = index + 1;
    }
    s.savedMovesMade = s.emailMovesMade;
    s.savedSeatToMove = NextPlayerInPlay(p);
    s.moverSeat = p;

    ScoreRemoval(ScoreMode::Email, c);
    PlayComboSound(ScoreMode::Email, c);
    AnimateRemoval(selectedValue);
    RemoveAndSettle(selectedValue);
    s.lastColumn = CloseEmptyColumns(s.lastColumn);
    DrawSendButton(0);
    s.sendButtonHot = 0;
    s.selectionActive = 0;
    DrawBoard();
    DrawScorePanel(PanelEmailTurn);

    if (!PiecesLeft() || s.emailSeatToMove == -1) {
        Platform().MessageBox(kGameCompleted, kCompletedCaption);
        SendSummary();
        ReturnToMenu();
        return;
    }
    if (CountHumansInPlay() == 1 && s.colourCount[p] > 0) {
        PlayOutWithComputers();
        return;
    }
    if (!HandOver()) {
        gameState = before;
        ClearScreen();
        RepaintEmailTurn();
        ShowSeatCursor(p);
    }
}

void RepaintEmailTurn() {
    DrawModeTitle(kEmailTitle);
    DrawBoard();
    DrawSendButton(gameState.sendButtonHot);
    DrawScorePanel(PanelEmailTurn);
}

void RepaintEmailMoveSent() {
    DrawModeTitle(kEmailTitle);
    DrawBoard();
    DrawScorePanel(PanelEmailMoveSent);
}
