/*
 * Plays single boards for score, with undo, redo and a search for the best result running beside
 * the game. The ways into a new game meet in DealPracticeBoard, which begins the session, keeps it
 * and starts the search; the drawing is done by its callers. Clicks and redone moves meet in
 * AfterPracticeMove, which keeps the game or ends it. The search result moves into the view when
 * the game ends, and PracticeBoardNumberLine reads it from there.
 */
#include "modes/Practice.h"

#include <optional>
#include <string>

#include "board/Random.h"
#include "modes/BoardSearch.h"
#include "platform/Platform.h"
#include "play/Move.h"
#include "presentation/BoardGeometry.h"
#include "presentation/BoardPainting.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/ScoreEntry.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/KeptGame.h"
#include "storage/Scores.h"

namespace {

void EndPracticeGame();

// After a move (a click's, a redo's): the game is kept as it stands, or, the board empty, it
// ends.
void AfterPracticeMove() {
    if (gameState.session.PiecesLeft()) {
        KeepGame(gameState.session);
    } else {
        EndPracticeGame();
    }
}

// The order matters: the session is finished before its score is compared with the list, and the
// search is ended before any closing screen, so bestFound is set by the time the game is shown as
// over. From there a game goes one of three ways: undo used, a score for the name entry, or the
// plain prompt.
void EndPracticeGame() {
    ForgetKeptGame();
    if (MutableSession().FinishPractice()) {
        DrawScorePanel(PanelPractice);
    }
    MutableView().bestFound = EndBoardSearch(gameState.session);
    if (gameState.session.UndoUsed()) {
        // A game with a move taken back shows its score and enters no list.
        MutableEntry().textEntryActive = false;
        ShowPracticeGameOver();
        return;
    }
    // A score equal to the tenth does not qualify for the name entry.
    if (gameState.session.Position().displayScore > practiceList[kTopScoreRanks].score) {
        MutableEntry().textEntryActive = true;
        ChangeScreen(ScreenState::ScoreNameEntry);
        ShowScoreEntry(kPracticeScores);
        MutableEntry().lastName.clear();
        return;
    }
    MutableEntry().textEntryActive = false;
    AddTopScore(kPracticeScores);
    ShowPracticeGameOver();
}

}  // namespace

// Does not set the screen state, unlike EnterPracticeBoard; the caller has to see to that.
void EnterPracticeMode() {
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    MutableView().boardNeedsFullDraw = true;
    StartPracticeGame();
}

void StartPracticeGame() {
    StartPracticeBoard(BoardNumberFrom(plat::ThePlatform().FreshBits()));
}

void DealPracticeBoard(std::uint32_t number) {
    // Comes first, because the keeping and the search below both read the new session.
    MutableSession().Begin(ScoreMode::Practice, NumberedBoard(number));
    MutableEntry().textEntryActive = false;
    MutableView().boardNeedsFullDraw = true;
    // The old figure belongs to the previous board and would otherwise stand under the new board's
    // number.
    MutableView().bestFound.reset();
    KeepGame(gameState.session);
    SearchPracticeBoard(gameState.session.Origin());
}

void StartPracticeBoard(std::uint32_t number) {
    DealPracticeBoard(number);
    ClearBoardArea();
    DrawBoard();
    DrawScorePanel(PanelPractice);
}

void PracticeClick(plat::Point p) {
    if (gameState.session.PiecesLeft()) {
        if (BoardClick(p.x, p.y, ScoreMode::Practice) == ClickResult::Removed) {
            AfterPracticeMove();
        }
        return;
    }
    // The board is empty but a name is being typed, so the prompt's buttons are not yet in play.
    if (gameState.entry.textEntryActive) {
        return;
    }
    if (yesButtonRect.Contains(p)) {
        MutableView().boardNeedsFullDraw = true;
        StartPracticeGame();
    } else if (noButtonRect.Contains(p)) {
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    }
}

bool UndoPracticeMove() {
    // Undo changes the session, so it stands last: on another screen or during a name entry the
    // test stops before reaching it.
    if (gameState.screenState != ScreenState::PracticeGame || gameState.entry.textEntryActive ||
        !MutableSession().Undo()) {
        return false;
    }
    HideKeyFrame();
    DrawBoard();
    DrawScorePanel(PanelPractice);
    // Kept directly, without AfterPracticeMove: a move taken back puts pieces on the board, so the
    // game cannot end here.
    KeepGame(gameState.session);
    return true;
}

bool RedoPracticeMove() {
    // Redo stands last for the same reason as Undo above: a refused call must leave the session
    // alone.
    if (gameState.screenState != ScreenState::PracticeGame || gameState.entry.textEntryActive ||
        !gameState.session.PiecesLeft() || !MutableSession().Redo()) {
        return false;
    }
    HideKeyFrame();
    DrawBoard();
    DrawScorePanel(PanelPractice);
    // Takes the same path as a clicked move, so a redo that empties the board ends the game.
    AfterPracticeMove();
    return true;
}

void ShowPracticeAsItStands() {
    ChangeScreen(ScreenState::PracticeGame, kClearMenuHover | kStopIdleTimer);
    MutableEntry().textEntryActive = false;
    MutableView().boardNeedsFullDraw = false;
    MutableView().bestFound.reset();
    // The search starts over from the board's origin, not from the position reached, so its figure
    // is for the whole board.
    SearchPracticeBoard(gameState.session.Origin());
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    DrawBoard();
    DrawScorePanel(PanelPractice);
}

void EnterPracticeBoard(std::uint32_t number) {
    ChangeScreen(ScreenState::PracticeGame, kClearMenuHover | kStopIdleTimer);
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    StartPracticeBoard(number);
}

// Draws nothing itself. The deal leaves boardNeedsFullDraw set for the first paint, and the
// cleared menu flag lets that paint show the game.
void PreparePracticeBoard(std::uint32_t number) {
    DealPracticeBoard(number);
    ChangeScreen(ScreenState::PracticeGame);
    MutableView().menuOnFirstPaint = false;
}

void AskBoardNumber() {
    const bool practice = gameState.screenState == ScreenState::PracticeGame;
    if ((!practice && gameState.screenState != ScreenState::MainMenu) ||
        gameState.entry.textEntryActive) {
        return;
    }
    plat::Platform& platform = plat::ThePlatform();
    const plat::ChatResult answer = platform.ChatDialog(
        kBoardNumberCaption, kBoardNumberPrompt,
        practice ? std::to_string(gameState.session.Origin().number) : std::string(), "Cancel");
    if (!answer.ok) {
        return;
    }
    const std::optional<std::uint32_t> number = ParseBoardNumber(answer.text);
    if (!number) {
        platform.MessageBox(BadBoardNumberText(answer.text), kBoardNumberCaption);
        return;
    }
    EnterPracticeBoard(*number);
}

// The second line has two sources: the running search while pieces are left, and the figure stored
// by EndPracticeGame afterwards. Without a stored figure a finished game shows the board number
// alone.
std::string PracticeBoardNumberLine() {
    if (gameState.screenState != ScreenState::PracticeGame) {
        return {};
    }
    const std::uint32_t number = gameState.session.Origin().number;
    std::string text = BoardNumberText(number);
    if (!gameState.session.PiecesLeft()) {
        if (gameState.view.bestFound) {
            text += "\n" + BestFoundText(number, *gameState.view.bestFound);
        }
        return text;
    }
    const std::optional<int> sofar = BestFoundSoFar();
    return text + "\n" + std::string(kBestFoundSoFar) +
           (sofar ? GroupedDigits(*sofar) : "none yet");
}

std::string BoardNumberText(std::uint32_t number) {
    return "Board " + std::to_string(number);
}

std::string BadBoardNumberText(std::string_view typed) {
    return "\"" + std::string(typed) + "\" is not a board number. A board number is a whole " +
           "number from 0 to " + std::to_string(kLastBoardNumber) + ".";
}

void RedealPractice() {
    // On an empty board the prompt or the name entry is in charge, so a new deal is refused.
    if (gameState.screenState != ScreenState::PracticeGame || !gameState.session.PiecesLeft()) {
        return;
    }
    MutableView().boardNeedsFullDraw = true;
    StartPracticeGame();
}

namespace {

void PracticeEscape() {
    ForgetKeptGame();
    // The game is left in mid-search. The prompt's No needs no such call, as EndPracticeGame has
    // ended the search by then.
    StopBoardSearch();
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

void PracticeRepaint() {
    ClearScreen();
    DrawBoardOrPlayAgain(!gameState.session.PiecesLeft());
    DrawScoreSideList(kPracticeScores);
    DrawPracticeSummary();
}

bool PracticePlaying() {
    return gameState.screenState == ScreenState::PracticeGame && gameState.session.PiecesLeft();
}

// U or Backspace takes a move back; with Shift, it plays the move taken back again.
bool UndoKey(const plat::KeyStroke& key) {
    return key.key == plat::Key::Backspace || (key.key == plat::Key::Letter && key.letter == 'u');
}

bool PracticeKey(const plat::KeyStroke& key) {
    // Tested before the board and the prompt, so these keys never reach either, even when there is
    // nothing to undo.
    if (UndoKey(key)) {
        return key.shift ? RedoPracticeMove() : UndoPracticeMove();
    }
    if (gameState.session.PiecesLeft()) {
        return BoardCursorKey(key, PracticeClick, PracticePlaying);
    }
    return PlayAgainKey(key, PracticeClick);
}

void PracticeHover(plat::Point p) {
    if (!gameState.session.PiecesLeft()) {
        HoverPlayAgainPrompt(p);
    }
    ReassertCursor();
}

}  // namespace

const ScreenRecord practiceGameScreen{
    .state = ScreenState::PracticeGame,
    .click = PracticeClick,
    .escape = PracticeEscape,
    .repaint = PracticeRepaint,
    .hover = PracticeHover,
    .key = PracticeKey,
};
