#include "modes/Practice.h"

#include "board/Board.h"
#include "board/Random.h"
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
#include "storage/Scores.h"

namespace {

void EndPracticeGame() {
    auto& s = gameState;
    if (s.game.displaySingles == 0) {
        s.game.displayScore *= 2;
        DrawScorePanel(PanelPractice);
    }
    if (s.game.displayScore > practiceList[kTopScoreRanks].score) {
        s.entry.textEntryActive = true;
        ChangeScreen(ScreenState::ScoreNameEntry);
        ShowScoreEntry(PracticeScoreName);
        s.entry.lastName.clear();
        return;
    }
    s.entry.textEntryActive = false;
    AddTopScore(kPracticeScores);
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    ShowPlayAgainPrompt();
    DrawScorePanel(PanelPractice);
}

}  // namespace

void EnterPracticeMode() {
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    gameState.view.boardNeedsFullDraw = true;
    StartPracticeGame();
}

void StartPracticeGame() {
    auto& s = gameState;
    DealBoard(gameState.game, BoardNumberFrom(plat::ThePlatform().FreshBits()));
    s.entry.textEntryActive = false;
    ResetMoveCounters(gameState.game);
    ClearBoardArea();
    s.view.boardNeedsFullDraw = true;
    DrawBoard();
    DrawScorePanel(PanelPractice);
}

void PracticeClick(plat::Point p) {
    if (PiecesLeft(gameState.game)) {
        if (BoardClick(p.x, p.y, ScoreMode::Practice) == ClickResult::Removed &&
            !PiecesLeft(gameState.game)) {
            EndPracticeGame();
        }
        return;
    }
    if (gameState.entry.textEntryActive) {
        return;
    }
    if (yesButtonRect.Contains(p)) {
        gameState.view.boardNeedsFullDraw = true;
        StartPracticeGame();
    } else if (noButtonRect.Contains(p)) {
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    }
}

void RedealPractice() {
    if (gameState.screenState != ScreenState::PracticeGame || !PiecesLeft(gameState.game)) {
        return;
    }
    gameState.view.boardNeedsFullDraw = true;
    StartPracticeGame();
}

namespace {

void PracticeEscape() {
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

void PracticeRepaint() {
    ClearScreen();
    DrawBoardOrPlayAgain(!PiecesLeft(gameState.game));
    DrawScoreSideList(kPracticeScores);
}

bool PracticePlaying() {
    return gameState.screenState == ScreenState::PracticeGame && PiecesLeft(gameState.game);
}

bool PracticeKey(const plat::KeyStroke& key) {
    if (PiecesLeft(gameState.game)) {
        return BoardCursorKey(key, PracticeClick, PracticePlaying);
    }
    return PlayAgainKey(key, PracticeClick);
}

void PracticeHover(plat::Point p) {
    if (!PiecesLeft(gameState.game)) {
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
