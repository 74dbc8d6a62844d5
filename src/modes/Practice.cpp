#include "modes/Practice.h"

#include "board/Board.h"
#include "board/Move.h"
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
    if (s.displaySingles == 0) {
        s.displayScore *= 2;
        DrawScorePanel(PanelPractice);
    }
    if (s.displayScore > practiceList[kTopScoreRanks].score) {
        s.textEntryActive = 1;
        ChangeScreen(ScreenState::ScoreNameEntry);
        ShowScoreEntry(PracticeScoreName);
        s.lastName.clear();
        return;
    }
    s.textEntryActive = 0;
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
    gameState.boardNeedsFullDraw = 1;
    StartPracticeGame();
}

void StartPracticeGame() {
    auto& s = gameState;
    DealRandomBoard();
    s.textEntryActive = 0;
    ResetMoveCounters();
    ClearBoardArea();
    s.boardNeedsFullDraw = 1;
    DrawBoard();
    DrawScorePanel(PanelPractice);
}

void PracticeClick(plat::Point p) {
    if (PiecesLeft()) {
        if (BoardClick(p.x, p.y, ScoreMode::Practice) == ClickResult::Removed && !PiecesLeft()) {
            EndPracticeGame();
        }
        return;
    }
    if (gameState.textEntryActive == 1) {
        return;
    }
    if (yesButtonRect.Contains(p)) {
        gameState.boardNeedsFullDraw = 1;
        StartPracticeGame();
    } else if (noButtonRect.Contains(p)) {
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    }
}

void RedealPractice() {
    if (gameState.screenState != ScreenState::PracticeGame || !PiecesLeft()) {
        return;
    }
    gameState.boardNeedsFullDraw = 1;
    StartPracticeGame();
}

namespace {

void PracticeEscape() {
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

void PracticeRepaint() {
    ClearScreen();
    DrawBoardOrPlayAgain(!PiecesLeft());
    DrawScoreSideList(kPracticeScores);
}

bool PracticePlaying() {
    return gameState.screenState == ScreenState::PracticeGame && PiecesLeft();
}

bool PracticeKey(const plat::KeyStroke& key) {
    if (PiecesLeft()) {
        return BoardCursorKey(key, PracticeClick, PracticePlaying);
    }
    return PlayAgainKey(key, PracticeClick);
}

void PracticeHover(plat::Point p) {
    if (!PiecesLeft()) {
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
