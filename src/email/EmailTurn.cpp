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
#include "session/GameSession.h"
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
    MutableSession().ClearSelection();
}

void ReturnToMenu() {
    ChangeScreen(ScreenState::MainMenu, kArrowCursor | kClearDemoTick);
    DrawMainMenu();
}

// The summary to every human; it carries a chat typed here that no "your
// move" mail did. No turn of the game is played here again.
void SendSummary() {
    ReportEmailMail(SendGameSummaryMail());
    MutableEmail().chatNotMailedSeat = 0;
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
    DrawBoard();
    bool over = false;
    do {
        MutableEmail().lastMoverSeat = gameState.email.emailSeatToMove;
        MutableEmail().emailSeatToMove = NextSeatInPlay(gameState.email.lastMoverSeat);
        if (gameState.email.emailSeatToMove == -1) {
            over = true;
        } else if (SeatIsComputer(gameState.email.emailSeatToMove)) {
            MutableEmail().lastMoverSeat = gameState.email.emailSeatToMove;
            PlayComputerMove(gameState.email.emailSeatToMove,
                             gameState.seats.playerType[gameState.email.emailSeatToMove]);
            DrawScorePanel(PanelEmailTurn);
        }
    } while (!over && SeatIsComputer(gameState.email.emailSeatToMove));
    if (over) {
        GameOver();
        return;
    }
    if (!gameState.email.lastHumanNoticeShown) {
        Platform().MessageBox(
            "Since you are the last human player remaining, please complete each of your turns "
            "until the game is finished.",
            kEmailCaption);
        MutableEmail().lastHumanNoticeShown = true;
        DrawScorePanel(PanelEmailTurn);
    }
    ShowSeatCursor(gameState.email.emailSeatToMove);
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
    bool over = false;
    bool sent = false;
    mail::SendResult failed;
    do {
        MutableEmail().lastMoverSeat = gameState.email.emailSeatToMove;
        MutableEmail().emailSeatToMove = NextSeatInPlay(gameState.email.lastMoverSeat);
        const int seat = gameState.email.emailSeatToMove;
        if (seat == -1) {
            over = true;
        } else if (SeatIsComputer(seat)) {
            MutableEmail().lastMoverSeat = seat;
            PlayComputerMoveSilently(seat, gameState.seats.playerType[seat]);
            DrawScorePanel(PanelEmailTurn);
            Platform().Sleep(kComputerPauseMs);
        } else {
            MutableEmail().savedSeatToMove = seat;
            if (gameState.email.emailGameId == 0) {
                MutableEmail().emailGameId = NewEmailGameId();  // a game begun by an older build
            }
            ++MutableEmail().emailTurnNumber;
            if (!WriteEmailGameFile()) {
                return false;
            }
            const std::optional<std::filesystem::path> kept = KeepTurnForMail();
            if (!kept) {
                return false;
            }
            MutableEmail().chatNotMailedSeat = 0;  // it rides in the file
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
    } while (!over && SeatIsComputer(gameState.email.emailSeatToMove));
    if (over) {
        GameOver();
        return true;
    }
    bool anyComputer = false;
    for (int seat = 1; seat <= gameState.seats.playerCount && seat <= 4; ++seat) {
        anyComputer = anyComputer || SeatIsComputer(seat);
    }
    if (!anyComputer) {
        MutableEmail().emailSeatToMove = gameState.email.moverSeat;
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
    const mail::SendResult result = SendYourMoveMail(gameState.email.savedSeatToMove, *kept);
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
    if (IsUnsentTurnFile(ExtractAttachmentPath())) {
        if (!gameState.email.emailTurnBegun) {
            MutableEmail().emailTurnBegun = true;
            ResendUnsentTurn();
        }
        return;
    }
    if (static_cast<int>(gameState.session.Log().size()) < gameState.seats.playerCount) {
        ClearScreen();
        MutableEntry().entryText.clear();
        MutableEntry().textEntryActive = true;
        ChangeScreen(ScreenState::EmailNameEntry);
        MutableEntry().textEntryPurpose = EmailPlayerName;
        DrawNameEntry(gameState.email.emailSeatToMove);
        return;
    }
    if (!gameState.email.emailTurnBegun) {
        MutableEmail().emailTurnBegun = true;
        Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
        BeginLocalEmailTurn(PanelEmailReplay);
        Platform().RedrawWindow(plat::kRedrawErase);
    }
}

void DrawNameEntry(int seat) {
    ClearScreen();
    MutableEntry().textEntryPurpose = EmailPlayerName;
    TextOnBlack("Vortle Email Player Name Entry", {60, 3, 560, 53}, plat::kTextCenter, largeFont,
                kOrange);
    TextOnBlack(
        "Please type the name you would like to use during this Vortle Email Game.\nPress the "
        "Enter Key when you have finished entering your name.",
        {10, 56, 580, 206}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kGreen);
    const std::string address = IsSeat(seat) ? gameState.email.emailAddress[seat] : std::string();
    TextOnBlack("Player " + std::to_string(seat) + " Email Address: \n" + address,
                {20, 209, 570, 285}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kRed);
    TextOnBlack("Enter your name: ", {20, 285, 250, 330}, plat::kTextLeft, mediumFont, kWhite);
    TextOnBlack(gameState.entry.entryText, {250, 285, 550, 330}, plat::kTextLeft, mediumFont,
                kWhite);
}

void BeginLocalEmailTurn(std::optional<PanelMode> closingPanel) {
    ClearScreen();
    DrawModeTitle(kEmailTitle);
    DrawBoard();
    DrawScorePanel(PanelEmailTurn);

    int count = 1;
    const int start = gameState.email.replaySeat;
    MutableEmail().replayBusy = true;
    ChangeScreen(ScreenState::EmailTurn);
    int seat = start;
    do {
        ShowSeatCursor(seat);
        ShowChatFrom(seat);
        ReplayOneMove(seat);
        ++count;
        MutableView().menuOnFirstPaint = false;
        MutableEntry().textEntryActive = false;
        seat = NextSeatInPlay(seat);
    } while (seat != start && seat != -1 && count < gameState.seats.playerCount);

    if (IsSeat(gameState.email.emailSeatToMove) &&
        gameState.session.Position().colourCount[gameState.email.emailSeatToMove] == 0) {
        MutableEmail().emailSeatToMove = NextSeatInPlay(gameState.email.emailSeatToMove);
        MutableEmail().savedSeatToMove = gameState.email.emailSeatToMove;
    }
    if (IsSeat(gameState.email.emailSeatToMove)) {
        SetCurrentCursor(SeatCursor(gameState.email.emailSeatToMove));
    }
    ReassertCursor();
    DrawBoard();
    if (closingPanel) {
        DrawScorePanel(*closingPanel);
    }
    // The panel closing the replay showed the last replayed group; from now on
    // the panel is the player's, who has nothing selected.
    MutableSession().ResetSelectionCounts();
    MutableEmail().replayBusy = false;
    ChangeScreen(ScreenState::EmailTurn);
}

void ReplayOneMove(int seat) {
    Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
    GameSession& session = MutableSession();
    const std::size_t i = session.MovesPlayed();
    if (seat >= 1 && seat <= gameState.seats.playerCount && seat <= 4 &&
        session.Position().colourCount[seat] > 0 && gameState.email.lastMoveIndex[seat] >= 0 &&
        static_cast<std::size_t>(gameState.email.lastMoveIndex[seat]) >= i &&
        i < session.Log().size()) {
        const int column = session.Log()[i].cell.column;
        const int row = session.Log()[i].cell.row;
        MutableEmail().replayedSeat = seat;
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
    if (gameState.email.replayBusy) {
        ReassertCursor();
        return;
    }
    if (!gameState.session.PiecesLeft() || gameState.email.emailGameOver) {
        MutableEmail().emailGameOver = true;
        SendSummary();
        Platform().MessageBox(kGameCompleted, kCompletedCaption);
        ReturnToMenu();
        return;
    }
    ReassertCursor();
    const bool onSend = gameState.view.sendButtonHot != 0 && sendButtonRect.Contains(p);
    CellValue value;
    if (onSend) {
        MutableEmail().selectionActive = true;
        value = SelectedValue(gameState.session.Position());
    } else {
        value = CellAtPoint(p.x, p.y);
        MutableSession().NoteClick({ColumnAtX(p.x), RowAtY(p.y)});
    }
    if (value == 0) {
        MutableSession().ResetSelectionCounts();
        DropSelectedGroup();
        if (gameState.email.selectionActive) {
            DrawSendButton(0);
            MutableView().sendButtonHot = 0;
        }
        MutableEmail().selectionActive = false;
        DrawScorePanel(PanelEmailTurn);
    } else if (value >= 1 && value <= 4) {
        DropSelectedGroup();
        DrawBoard();
        MutableSession().SetLastMoveColour(value);
        MutableSession().MarkGroupAt(
            {gameState.session.Position().clickColumn, gameState.session.Position().clickRow});
        AnimateSelection(value + 4, 1);
        if (!gameState.email.selectionActive) {
            DrawSendButton(1);
            MutableView().sendButtonHot = 1;
        }
        MutableEmail().selectionActive = true;
        DrawScorePanel(PanelEmailTurn);
        ReassertCursor();
    } else if (onSend) {
        ConfirmEmailMove();
    }
    // A second click on the selected group does nothing: only Send confirms.
}

void ConfirmEmailMove() {
    const int p = gameState.email.emailSeatToMove;
    if (!IsSeat(p)) {
        return;
    }
    // The turn as it stands, for a hand-over that cannot save the game file: the player then
    // stays on it, his group still selected. What the move and the hand-over change are the
    // session, the e-mail game and the Send button's light.
    const GameSession sessionBefore = gameState.session;
    const EmailGame emailBefore = gameState.email;
    const ViewFlags viewBefore = gameState.view;
    const int c = gameState.seats.seatColour[p];
    if (CountHumansInPlay() >= 2) {
        AskChatMessage();
        MutableEmail().chatText[p] = gameState.email.myChatText;
        MutableEmail().chatNotMailedSeat =
            gameState.email.myChatText != "NONE" && !gameState.email.myChatText.empty() ? p : 0;
    }
    // The move goes into the log when it is taken, below.
    const Cell at{gameState.session.Position().clickColumn, gameState.session.Position().clickRow};
    if (gameState.session.MovesPlayed() < kMaxLoggedMoves) {
        MutableEmail().lastMoveIndex[p] = static_cast<int>(gameState.session.MovesPlayed());
    }
    MutableEmail().savedSeatToMove = NextSeatInPlay(p);
    MutableEmail().moverSeat = p;

    TakeSelectedGroup(ScoreMode::Email, c, at);
    DrawSendButton(0);
    MutableView().sendButtonHot = 0;
    MutableEmail().selectionActive = false;
    DrawBoard();
    DrawScorePanel(PanelEmailTurn);

    if (!gameState.session.PiecesLeft() || gameState.email.emailSeatToMove == -1) {
        Platform().MessageBox(kGameCompleted, kCompletedCaption);
        SendSummary();
        ReturnToMenu();
        return;
    }
    if (CountHumansInPlay() == 1 && gameState.session.Position().colourCount[p] > 0) {
        PlayOutWithComputers();
        return;
    }
    if (!HandOver()) {
        MutableSession() = sessionBefore;
        MutableEmail() = emailBefore;
        MutableView() = viewBefore;
        ClearScreen();
        RepaintEmailTurn();
        ShowSeatCursor(p);
    }
}

// Expects a cleared screen; TurnRepaint and ConfirmEmailMove clear it before the call. The Send
// picture is drawn in its present state, so a selection outlasts the repaint.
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
