// A received e-mail game on screen: the name entry, the replay of the other
// players' moves, the local move and its confirmation, the computers that
// follow, the hand-over by mail, the last human's play-out and the end.

#include <filesystem>
#include <optional>
#include <string>

#include "board/Board.h"
#include "board/Scoring.h"
#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "email/GameRecord.h"
#include "mail/Mail.h"
#include "platform/Paths.h"
#include "play/BoardView.h"
#include "play/LiveGame.h"
#include "play/Move.h"
#include "presentation/BoardGeometry.h"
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
#include "storage/FileStore.h"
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

void ShowSeatCursor(int seat) {
    SetCurrentCursor(SeatCursor(seat));
    ReassertCursor();
}

// Drops a selected group: it turns back to its colour.
void DropSelectedGroup() {
    const int selected = SelectedValue(gameState.session.Position());
    if (selected != 0) {
        AnimateSelection(selected, -1);
    }
    gameState.session.ClearSelection();
}

void ReturnToMenu() {
    ChangeScreen(ScreenState::MainMenu, kArrowCursor | kClearDemoTick);
    DrawMainMenu();
}

// The summary to every human; it carries a chat typed here that no "your
// move" mail did. No turn of the game is played here again.
void SendSummary() {
    ReportEmailMail(SendGameSummaryMail());
    gameState.email.chatNotMailedSeat = 0;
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
    DrawBoard();
    bool over = false;
    do {
        s.email.lastMoverSeat = s.email.emailSeatToMove;
        s.email.emailSeatToMove = NextSeatInPlay(s.email.lastMoverSeat);
        if (s.email.emailSeatToMove == -1) {
            over = true;
        } else if (SeatIsComputer(s.email.emailSeatToMove)) {
            s.email.lastMoverSeat = s.email.emailSeatToMove;
            PlayComputerMove(s.email.emailSeatToMove, s.seats.playerType[s.email.emailSeatToMove]);
            DrawScorePanel(PanelEmailTurn);
        }
    } while (!over && SeatIsComputer(s.email.emailSeatToMove));
    if (over) {
        GameOver();
        return;
    }
    if (!s.email.lastHumanNoticeShown) {
        Platform().MessageBox(
            "Since you are the last human player remaining, please complete each of your turns "
            "until the game is finished.",
            kEmailCaption);
        s.email.lastHumanNoticeShown = true;
        DrawScorePanel(PanelEmailTurn);
    }
    ShowSeatCursor(s.email.emailSeatToMove);
}

// The last box of a turn: the move went, or it did not and where it is kept.
void ShowMoveOutcome(const mail::SendResult& result) {
    if (result.Sent()) {
        Platform().MessageBox(
            "You have successfully completed your move.  Press Escape to go to the Main Menu",
            kEmailCaption);
        ShowSeatCursor(0);
        return;
    }
    Platform().MessageBox(
        "Your Vortle Email move could not be sent.  Please make sure your default email "
        "program has been configured properly and try again.",
        kEmailCaption);
    ShowUnsentTurn(result);
}

// The computers that follow move silently; the game goes by mail to the next
// human. Returns false when the game file, its copy in the unsent folder or
// the record of the turns sent could not be written: nothing was mailed, and
// the player has been told.
bool HandOver() {
    auto& s = gameState;
    bool over = false;
    bool sent = false;
    mail::SendResult failed;
    do {
        s.email.lastMoverSeat = s.email.emailSeatToMove;
        s.email.emailSeatToMove = NextSeatInPlay(s.email.lastMoverSeat);
        const int seat = s.email.emailSeatToMove;
        if (seat == -1) {
            over = true;
        } else if (SeatIsComputer(seat)) {
            s.email.lastMoverSeat = seat;
            PlayComputerMoveSilently(seat, s.seats.playerType[seat]);
            DrawScorePanel(PanelEmailTurn);
            Platform().Sleep(kComputerPauseMs);
        } else {
            s.email.savedSeatToMove = seat;
            if (s.email.emailGameId == 0) {
                s.email.emailGameId = NewEmailGameId();  // a game begun by an older build
            }
            ++s.email.emailTurnNumber;
            if (!WriteEmailGameFile()) {
                return false;
            }
            const std::optional<std::filesystem::path> kept = KeepTurnForMail();
            if (!kept) {
                return false;
            }
            s.email.chatNotMailedSeat = 0;  // it rides in the file
            ChangeScreen(ScreenState::EmailMoveSent);
            // A failed mail leaves the turn in the unsent folder.
            const mail::SendResult result = SendYourMoveMail(seat, *kept);
            sent = ReportEmailMail(result);
            if (sent) {
                DeleteEmailGameFile();
            } else {
                failed = result;
            }
        }
    } while (!over && SeatIsComputer(s.email.emailSeatToMove));
    if (over) {
        GameOver();
        return true;
    }
    bool anyComputer = false;
    for (int seat = 1; seat <= s.seats.playerCount && seat <= 4; ++seat) {
        anyComputer = anyComputer || SeatIsComputer(seat);
    }
    if (!anyComputer) {
        s.email.emailSeatToMove = s.email.moverSeat;
        DrawScorePanel(PanelEmailTurn);
    }
    ShowMoveOutcome(sent ? mail::SendResult{} : failed);
    ChangeScreen(ScreenState::EmailMoveSent);
    return true;
}

// Sends the move of an unsent turn file again, to the player it was for; the
// file leaves the unsent folder once the mail has gone (a failed send keeps
// it there under a new name).
void ResendUnsentTurn() {
    auto& s = gameState;
    const std::filesystem::path opened = ExtractAttachmentPath();
    ClearScreen();
    ChangeScreen(ScreenState::EmailMoveSent);
    RepaintEmailMoveSent();
    // The file leaves the unsent folder only once a new copy is there.
    if (!ReadWholeFile(opened) || !WriteEmailGameFile()) {
        return;
    }
    const std::optional<std::filesystem::path> kept = KeepTurnForMail();
    if (!kept) {
        return;
    }
    std::error_code ec;
    std::filesystem::remove(opened, ec);
    const mail::SendResult result = SendYourMoveMail(s.email.savedSeatToMove, *kept);
    if (ReportEmailMail(result)) {
        DeleteEmailGameFile();
    }
    ShowMoveOutcome(result);
}

}  // namespace

bool ReportEmailMail(const mail::SendResult& result) {
    if (!result.Sent())
        Platform().MessageBox(result.text, kEmailCaption);
    return result.Sent();
}

void ShowUnsentTurn(const mail::SendResult& result) {
    if (result.Sent() || result.keptTurnFile.empty())
        return;
    Platform().MessageBox("Your move has been kept in the file\n" +
                              Platform().FileForPlayer(result.keptTurnFile) +
                              "\n\nOpen that file with QIRO Vortle to try sending the move again.",
                          kEmailCaption);
}

void EmailOpenedRepaint() {
    auto& s = gameState;
    if (IsUnsentTurnFile(ExtractAttachmentPath())) {
        if (!s.email.emailTurnBegun) {
            s.email.emailTurnBegun = true;
            ResendUnsentTurn();
        }
        return;
    }
    if (static_cast<int>(s.session.Log().size()) < s.seats.playerCount) {
        ClearScreen();
        s.entry.entryText.clear();
        s.entry.textEntryActive = true;
        ChangeScreen(ScreenState::EmailNameEntry);
        s.entry.textEntryPurpose = EmailPlayerName;
        DrawNameEntry(s.email.emailSeatToMove);
        return;
    }
    if (!s.email.emailTurnBegun) {
        s.email.emailTurnBegun = true;
        Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
        BeginLocalEmailTurn(PanelEmailReplay);
        Platform().RedrawWindow(plat::kRedrawErase);
    }
}

void DrawNameEntry(int seat) {
    auto& s = gameState;
    ClearScreen();
    s.entry.textEntryPurpose = EmailPlayerName;
    TextOnBlack("Vortle Email Player Name Entry", {60, 3, 560, 53}, plat::kTextCenter, largeFont,
                kOrange);
    TextOnBlack(
        "Please type the name you would like to use during this Vortle Email Game.\nPress the "
        "Enter Key when you have finished entering your name.",
        {10, 56, 580, 206}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kGreen);
    const std::string address = IsSeat(seat) ? s.email.emailAddress[seat] : std::string();
    TextOnBlack("Player " + std::to_string(seat) + " Email Address: \n" + address,
                {20, 209, 570, 285}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kRed);
    TextOnBlack("Enter your name: ", {20, 285, 250, 330}, plat::kTextLeft, mediumFont, kWhite);
    TextOnBlack(s.entry.entryText, {250, 285, 550, 330}, plat::kTextLeft, mediumFont, kWhite);
}

void BeginLocalEmailTurn(std::optional<PanelMode> closingPanel) {
    auto& s = gameState;
    ClearScreen();
    DrawModeTitle(kEmailTitle);
    DrawBoard();
    DrawScorePanel(PanelEmailTurn);

    int count = 1;
    const int start = s.email.replaySeat;
    s.email.replayBusy = true;
    ChangeScreen(ScreenState::EmailTurn);
    int seat = start;
    do {
        ShowSeatCursor(seat);
        ShowChatFrom(seat);
        ReplayOneMove(seat);
        ++count;
        s.view.menuOnFirstPaint = false;
        s.entry.textEntryActive = false;
        seat = NextSeatInPlay(seat);
    } while (seat != start && seat != -1 && count < s.seats.playerCount);

    if (IsSeat(s.email.emailSeatToMove) &&
        s.session.Position().colourCount[s.email.emailSeatToMove] == 0) {
        s.email.emailSeatToMove = NextSeatInPlay(s.email.emailSeatToMove);
        s.email.savedSeatToMove = s.email.emailSeatToMove;
    }
    if (IsSeat(s.email.emailSeatToMove)) {
        SetCurrentCursor(SeatCursor(s.email.emailSeatToMove));
    }
    ReassertCursor();
    DrawBoard();
    if (closingPanel) {
        DrawScorePanel(*closingPanel);
    }
    // The panel closing the replay showed the last replayed group; from now on
    // the panel is the player's, who has nothing selected.
    s.session.ResetSelectionCounts();
    s.email.replayBusy = false;
    ChangeScreen(ScreenState::EmailTurn);
}

void ReplayOneMove(int seat) {
    auto& s = gameState;
    Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
    GameSession& session = s.session;
    const std::size_t i = session.MovesPlayed();
    if (seat >= 1 && seat <= s.seats.playerCount && seat <= 4 &&
        session.Position().colourCount[seat] > 0 && s.email.lastMoveIndex[seat] >= 0 &&
        static_cast<std::size_t>(s.email.lastMoveIndex[seat]) >= i && i < session.Log().size()) {
        const int column = session.Log()[i].cell.column;
        const int row = session.Log()[i].cell.row;
        s.email.replayedSeat = seat;
        ShowSeatCursor(seat);
        GlidePointer(Platform().GetCursorPos(), column, row, seat);
        const int value = session.At(column, row);
        if (value >= 1 && value <= 4) {
            if (session.MarkGroupAt({column, row}) > 1) {
                AnimateSelection(value + 4, 1);
            }
            PlayComboSound(ScoreMode::Email, seat);
            AnimateRemoval(value + 4);
            session.ReplayNext(seat);
            DrawBoard();
            DrawScorePanel(PanelEmailReplay);
        }
    }
    Platform().RedrawWindow(plat::kRedrawErase);
}

void EmailTurnClick(plat::Point p) {
    auto& s = gameState;
    if (s.email.replayBusy) {
        ReassertCursor();
        return;
    }
    if (!s.session.PiecesLeft() || s.email.emailGameOver) {
        s.email.emailGameOver = true;
        SendSummary();
        Platform().MessageBox(kGameCompleted, kCompletedCaption);
        ReturnToMenu();
        return;
    }
    ReassertCursor();
    const bool onSend = s.view.sendButtonHot != 0 && sendButtonRect.Contains(p);
    CellValue value;
    if (onSend) {
        s.email.selectionActive = true;
        value = SelectedValue(s.session.Position());
    } else {
        value = CellAtPoint(p.x, p.y);
        s.session.NoteClick({ColumnAtX(p.x), RowAtY(p.y)});
    }
    if (value == 0) {
        s.session.ResetSelectionCounts();
        DropSelectedGroup();
        if (s.email.selectionActive) {
            DrawSendButton(0);
            s.view.sendButtonHot = 0;
        }
        s.email.selectionActive = false;
        DrawScorePanel(PanelEmailTurn);
    } else if (value >= 1 && value <= 4) {
        DropSelectedGroup();
        DrawBoard();
        s.session.SetLastMoveColour(value);
        s.session.MarkGroupAt({s.session.Position().clickColumn, s.session.Position().clickRow});
        AnimateSelection(value + 4, 1);
        if (!s.email.selectionActive) {
            DrawSendButton(1);
            s.view.sendButtonHot = 1;
        }
        s.email.selectionActive = true;
        DrawScorePanel(PanelEmailTurn);
        ReassertCursor();
    } else if (onSend) {
        ConfirmEmailMove();
    }
    // A second click on the selected group does nothing: only Send confirms.
}

void ConfirmEmailMove() {
    auto& s = gameState;
    const int p = s.email.emailSeatToMove;
    if (!IsSeat(p)) {
        return;
    }
    // The turn as it stands, for a hand-over that cannot save the game file:
    // the player then stays on it, his group still selected.
    const GameState before = gameState;
    const int c = s.seats.seatColour[p];
    if (CountHumansInPlay() >= 2) {
        AskChatMessage();
        s.email.chatText[p] = s.email.myChatText;
        s.email.chatNotMailedSeat =
            s.email.myChatText != "NONE" && !s.email.myChatText.empty() ? p : 0;
    }
    // The move goes into the log when it is taken, below.
    const Cell at{s.session.Position().clickColumn, s.session.Position().clickRow};
    if (s.session.MovesPlayed() < kMaxLoggedMoves) {
        s.email.lastMoveIndex[p] = static_cast<int>(s.session.MovesPlayed());
    }
    s.email.savedSeatToMove = NextSeatInPlay(p);
    s.email.moverSeat = p;

    TakeSelectedGroup(ScoreMode::Email, c, at);
    DrawSendButton(0);
    s.view.sendButtonHot = 0;
    s.email.selectionActive = false;
    DrawBoard();
    DrawScorePanel(PanelEmailTurn);

    if (!s.session.PiecesLeft() || s.email.emailSeatToMove == -1) {
        Platform().MessageBox(kGameCompleted, kCompletedCaption);
        SendSummary();
        ReturnToMenu();
        return;
    }
    if (CountHumansInPlay() == 1 && s.session.Position().colourCount[p] > 0) {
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
    DrawSendButton(gameState.view.sendButtonHot);
    DrawScorePanel(PanelEmailTurn);
}

void RepaintEmailMoveSent() {
    DrawModeTitle(kEmailTitle);
    DrawBoard();
    DrawScorePanel(PanelEmailMoveSent);
}
