#include "modes/Practice.h"

#include "app/ScreenOps.h"
#include "board/Board.h"
#include "board/GameState.h"
#include "board/Move.h"
#include "board/ScreenState.h"
#include "presentation/BoardPainting.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/Sprites.h"
#include "storage/Scores.h"

namespace {

bool PiecesLeft() {
    return gameState.board[1][10] != 0;
}

void EndPracticeGame() {
    auto& s = gameState;
    if (s.displaySingles == 0) {
        s.displayScore *= 2;
        DrawScorePanel(1);
    }
    if (s.displayScore > practiceList[kTopScoreRanks].score) {
        s.textEntryActive = 1;
        s.screenState = ScoreNameEntry;
        ShowScoreEntry(kPracticeScores);
        s.lastName.clear();
        return;
    }
    s.textEntryActive = 0;
    AddTopScore(kPracticeScores);
    ClearScreen();
    DrawScoreSideList(kPracticeScores);
    ShowPlayAgainPrompt();
    DrawScorePanel(4);
}

}  // namespace

void EnterPracticeMode() {
    gameState.screenState = PracticeGame;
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
    DrawScorePanel(1);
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
        gameState.screenState = MainMenu;
        DrawMainMenu();
    }
}

void RedealPractice() {
    if (gameState.screenState != PracticeGame || !PiecesLeft()) {
        return;
    }
    gameState.boardNeedsFullDraw = 1;
    StartPracticeGame();
}
