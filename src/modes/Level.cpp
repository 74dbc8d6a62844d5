/*
 * Plays a run of levels on the board of the live session. A click on the level screen goes through
 * LevelClick to BoardClick; a removal that leaves pieces keeps the game, and one that empties the
 * board leads to EndLevel, which shows the summary and then starts the next level or closes the
 * run. Functions here share no state but gameState, which they read directly and change through
 * the Mutable accessors. The two ScreenRecords near the end connect the handlers to their screens.
 * Each new level passes through StartLevelOn, so setting up, keeping and drawing happen in one
 * order.
 */
#include "modes/Level.h"

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/Presets.h"
#include "board/Random.h"
#include "platform/Platform.h"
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
#include "screens/ScoreEntry.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/KeptGame.h"
#include "storage/Scores.h"

namespace {

constexpr int kSummaryHoldMs = 6000;
constexpr int kGoalMarkerIcon = 31632;

// "Return to Game" on the goals view.
constexpr TextButton kButtons[] = {
    {1, "Return to Game", {150, 300, 450, 340}, plat::kTextCenter, plat::BkMode::Opaque, kOrange},
};
const TextButton& kReturn = kButtons[0];

plat::Canvas& Screen() {
    return plat::ThePlatform().GetCanvas();
}

void Text(const std::string& text, plat::Rect rect, unsigned format, plat::FontHandle font,
          plat::Colour colour) {
    Screen().DrawText(text, rect, format, {font, colour, plat::BkMode::Opaque, plat::kBlack});
}

bool IsFixedLayout(int level) {
    return level == 1 || level == 3 || level == 6 || level == 10;
}

// Where level `level` takes its board from: its fixed layout, or a fresh board number.
BoardOrigin LevelOrigin(int level);
// Sets up level `level` on the board from `origin` (StartLevel), and keeps it as the game in
// play.
void StartLevelOn(int level, const BoardOrigin& origin);

// The five rows of the summary page.
struct SummaryRow {
    const char* label;
    const char* goalPrefix;  // ">  " for a minimum, "<  " for a maximum
    int goal;
    int current;
    bool failed;
    int overall;
    // White when the run's best equals this level's best, so a best set or matched by this level
    // stands out. The three running totals stay blue.
    plat::Colour overallColour;
};

// Each failed test mirrors its prefix: a minimum fails below its goal and a maximum above it, so a
// result equal to the goal passes either way. With a goal of at most 10 singles, 10 is fine and 11
// turns red. The flag here chooses a colour only; whether the level is passed comes from the
// session's GoalsMet.
void DrawSummaryRows() {
    const LevelRun& l = gameState.session.Level();
    const SummaryRow rows[5] = {
        {"Largest Combo", ">  ", l.goalBiggestCombo, l.levelBestCombo,
         l.levelBestCombo < l.goalBiggestCombo, l.runBestCombo,
         l.runBestCombo == l.levelBestCombo ? kWhite : kBlue},
        {"Number of Singles", "<  ", l.goalMaxSingles, l.levelSingles,
         l.levelSingles > l.goalMaxSingles, l.runSingles, kBlue},
        {"Big Column Bonus", ">  ", l.goalColumnBonus, l.levelBestColumns,
         l.levelBestColumns < l.goalColumnBonus, l.runBestColumns,
         l.runBestColumns == l.levelBestColumns ? kWhite : kBlue},
        {"Total Combos", "<  ", l.goalMaxMoves, l.levelMoves, l.levelMoves > l.goalMaxMoves,
         l.runMoves, kBlue},
        {"Score", ">  ", l.goalLevelScore, l.levelScore, l.levelScore < l.goalLevelScore,
         l.runScore, kBlue},
    };
    const plat::FontHandle rowFont = Screen().CreateFont({24, 8, 550, plat::FontFace::Vortle});
    for (int i = 0; i < 5; ++i) {
        const SummaryRow& row = rows[i];
        // Rows are 32 apart and 25 high: row 0 spans 140 to 165 and row 4 spans 268 to 293, which
        // ends just above the message line at 300. A sixth row would run into it.
        const int top = 140 + 32 * i;
        const int bottom = top + 25;
        Text(row.label, {10, top, 160, bottom}, plat::kTextLeft, rowFont, kWhite);
        Text(row.goalPrefix + std::to_string(row.goal), {200, top, 300, bottom}, plat::kTextLeft,
             rowFont, kBlue);
        // Drawn after the goal's text, whose opaque cell starts 8 to the right, so the text cannot
        // paint over a part of the icon that reaches into the cell.
        Screen().DrawIcon(192, top - 2, kGoalMarkerIcon);
        Text(std::to_string(row.current), {325, top, 425, bottom}, plat::kTextCenter, rowFont,
             row.failed ? kRed : kBlue);
        Text(std::to_string(row.overall), {475, top, 575, bottom}, plat::kTextCenter, rowFont,
             row.overallColour);
    }
}

// A passed level plays its sound and draws a new random pick on each call, so this is not a plain
// repaint for that code. LevelSummaryRepaint calls it for the goals view alone. A code outside the
// SummaryCode range draws nothing.
void DrawSummaryMessage(int code) {
    constexpr plat::Rect kMessageRect{30, 300, 570, 340};
    if (code == SummaryGoalsView) {
        DrawTextButton(kReturn,
                       gameState.view.returnHot == kReturn.number ? kWhite : kReturn.normal);
    } else if (code == SummaryPassed) {
        if (SoundIsOn()) {
            plat::ThePlatform().PlaySound("cheers.wav", false);
        }
        const int level = gameState.session.Level().levelNumber;
        // Must agree with the switch in LevelSummaryMessage. A level listed here but missing there
        // would be passed r = 0 and get an empty line.
        const bool fixed = level == 5 || level == 10 || level == 20 || level == 25;
        // The + 1 makes the picks start at 1, as LevelSummaryMessage counts them; 0 means that no
        // pick was made.
        const int r = fixed ? 0 : CosmeticRandom().Below(5) + 1;
        Text(LevelSummaryMessage(1, level, r), kMessageRect, plat::kTextCenter, mediumFont, kGreen);
    } else if (code >= SummaryMissedFive && code <= SummaryMissedOne) {
        const int r = CosmeticRandom().Below(4) + 1;
        Text(LevelSummaryMessage(code, gameState.session.Level().levelNumber, r), kMessageRect,
             plat::kTextCenter, smallFont, kRed);
    }
}

// The board of a level has been cleared: score the level, show the summary
// for six seconds, then go on to the next level or end the run.
void EndLevel() {
    if (MutableSession().FinishLevel()) {
        DrawScorePanel(PanelLevel);
    }
    // Settled while the live session still holds the finished level. StartLevelOn replaces those
    // results further down.
    const bool passed = GoalsMet() == 1;
    const int next = gameState.session.Level().levelNumber + 1;
    BoardOrigin nextOrigin;
    if (passed) {
        // The run goes on: what is kept from now on is the next level, not yet begun, so that
        // the run survives the summary's hold too.
        nextOrigin = LevelOrigin(next);
        // The next level is begun on a copy, because the summary below still reads the finished
        // level's goals and results from the live session.
        GameSession nextLevel = gameState.session;
        nextLevel.BeginLevel(next, GoalsForLevel(next), nextOrigin);
        KeepGame(nextLevel);
    } else {
        // The run is over, so there must be nothing left to offer at the next start.
        ForgetKeptGame();
    }
    // A failed level's code is minus the number of goals missed.
    ChangeScreen(ScreenState::LevelSummary);
    // With three of the five goals met the code is 3 - 5 = -2, which selects the messages for two
    // missed goals.
    DrawLevelSummary(passed ? SummaryPassed : gameState.session.GoalsMet() - 5);
    plat::ThePlatform().Sleep(kSummaryHoldMs);
    ChangeScreen(ScreenState::LevelGame);
    ClearScreen();
    if (passed) {
        ClearScreen();
        StartLevelOn(next, nextOrigin);
        // LevelHover draws the Check picture only when this flag changes. Left at 1, it would keep
        // the button from lighting when the pointer is next over it.
        MutableView().gameButtonHot = 0;
        DrawGoalsButton();
        return;
    }
    // Strictly greater: with 5000 in the tenth place, 5000 goes to the play-again prompt and 5001
    // to the name entry.
    if (gameState.session.Position().displayScore > levelList[kTopScoreRanks].score) {
        // While this is set, LevelClick ignores the places of the Yes and No buttons, which belong
        // to a prompt that is not up yet.
        MutableEntry().textEntryActive = true;
        ChangeScreen(ScreenState::ScoreNameEntry);
        ShowScoreEntry(kLevelScores);
        MutableEntry().lastName.clear();
        return;
    }
    MutableEntry().textEntryActive = false;
    // Not above the tenth entry, so the list stays as it is.
    AddTopScore(kLevelScores);
    ShowPlayAgainPrompt();
    DrawScoreSideList(kLevelScores);
}

void StartNewRun() {
    ClearScreen();
    StartLevel(1);
    MutableView().gameButtonHot = 0;
    DrawGoalsButton();
}

}  // namespace

// For callers with no board chosen yet. EndLevel calls StartLevelOn itself, because its board is
// already in the kept game.
void StartLevel(int level) {
    StartLevelOn(level, LevelOrigin(level));
}

namespace {

BoardOrigin LevelOrigin(int level) {
    // The fixed layouts are placed in a Level Mode game only; elsewhere the board stays.
    if (!IsFixedLayout(level)) {
        return NumberedBoard(BoardNumberFrom(plat::ThePlatform().FreshBits()));
    }
    if (gameState.screenState == ScreenState::LevelGame) {
        return LevelLayoutBoard(level);
    }
    // A fixed-layout level begun from another screen state starts on the position the session
    // already holds.
    return GivenBoard(gameState.session.Position());
}

void StartLevelOn(int level, const BoardOrigin& origin) {
    MutableEntry().textEntryActive = false;
    // Asks for the deal animation at the start of a run. Later levels leave the flag as they find
    // it.
    if (level == 1) {
        MutableView().boardNeedsFullDraw = true;
    }
    MutableSession().BeginLevel(level, GoalsForLevel(level), origin);
    // Kept only after BeginLevel, so that a game taken up again has the new level's goals,
    // counters and board. After a passed level this replaces the copy EndLevel kept before the
    // summary.
    KeepGame(gameState.session);
    ClearBoardArea();
    DrawBoard();
    DrawScorePanel(PanelLevel);
    DrawLevelHeading(gameState.session.Level().levelNumber);
}

}  // namespace

namespace {

// The level in play on a cleared screen, entered with the resets given.
void ShowLevelScreen(unsigned resets) {
    ChangeScreen(ScreenState::LevelGame, resets);
    MutableView().summaryIsGoalsView = false;
    ClearScreen();
    DrawBoard();
    DrawScorePanel(PanelLevel);
    DrawLevelHeading(gameState.session.Level().levelNumber);
    MutableView().gameButtonHot = 0;
    DrawGoalsButton();
}

}  // namespace

void ShowLevelAsItStands() {
    MutableEntry().textEntryActive = false;
    // The resumed board was dealt in an earlier sitting, so it appears without the deal animation.
    MutableView().boardNeedsFullDraw = false;
    ShowLevelScreen(kClearMenuHover | kStopIdleTimer | kArrowCursor);
}

// Works in two phases, split by whether pieces are left. During play the Check button is tested
// first, so a click on it never reaches the board. On an empty board only the prompt's buttons
// count, and those not while a name is being typed.
void LevelClick(plat::Point p) {
    if (gameState.session.PiecesLeft()) {
        if (checkButtonRect.Contains(p)) {
            // DrawSummaryMessage shows the return button white while this equals its number, so it
            // is cleared before the page is drawn.
            MutableView().returnHot = 0;
            ChangeScreen(ScreenState::LevelSummary);
            DrawLevelSummary(SummaryGoalsView);
            return;
        }
        // Selecting and deselecting redraw the panel (and the goals count)
        // inside the board click.
        if (BoardClick(p.x, p.y, ScoreMode::Level) != ClickResult::Removed) {
            return;
        }
        DrawGoalsButton();
        if (gameState.session.PiecesLeft()) {
            KeepGame(gameState.session);
        } else {
            // The whole end of the level runs inside this click, including the six-second hold.
            EndLevel();
        }
        return;
    }
    if (gameState.entry.textEntryActive) {
        return;
    }
    if (yesButtonRect.Contains(p)) {
        StartNewRun();
    } else if (noButtonRect.Contains(p)) {
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    }
}

// Reduces the session's count of 0 to 5 to a yes or no: four goals met still gives 0. EndLevel
// asks the session itself when it needs the count.
int GoalsMet() {
    return gameState.session.GoalsMet() == 5 ? 1 : 0;
}

void DrawLevelSummary(int code) {
    // LevelSummaryRepaint receives no code and goes by this flag: true draws the goals view again,
    // false returns to the level.
    MutableView().summaryIsGoalsView = code == SummaryGoalsView;
    ClearScreen();
    Text("Level Summary", {90, 15, 535, 80}, plat::kTextCenter,
         Screen().CreateFont({48, 16, 550, plat::FontFace::Vortle}), kBlue);
    Text("Category", {10, 80, 160, 130}, plat::kTextLeft, mediumFont, kWhite);
    Text("Goal", {175, 80, 275, 130}, plat::kTextCenter, mediumFont, kWhite);
    Text("Current", {325, 80, 425, 130}, plat::kTextCenter, mediumFont, kWhite);
    Text("Overall", {475, 80, 575, 130}, plat::kTextCenter, mediumFont, kWhite);
    DrawSummaryRows();
    DrawSummaryMessage(code);
}

namespace {

void ReturnFromLevelSummary() {
    ShowLevelScreen(kResetNothing);
}

// The level's screen as it stands, on a cleared screen.
void DrawLevelScreen() {
    DrawBoardOrPlayAgain(!gameState.session.PiecesLeft());
    DrawScorePanel(PanelLevel);
    DrawLevelHeading(gameState.session.Level().levelNumber);
    MutableView().gameButtonHot = 0;
    DrawGoalsButton();
}

void LevelEscape() {
    // Leaving by Escape gives up the run, so it is not offered at the next start.
    ForgetKeptGame();
    ChangeScreen(ScreenState::MainMenu, kArrowCursor);
    DrawMainMenu();
}

void LevelRepaint() {
    ClearScreen();
    DrawLevelScreen();
}

// Both conditions count: the goals view is open with pieces still left, and after a run the state
// can be LevelGame with an empty board.
bool LevelPlaying() {
    return gameState.screenState == ScreenState::LevelGame && gameState.session.PiecesLeft();
}

// During a level, C opens the goals view at once; Tab lights the Check picture
// (as the pointer does) and takes the frame off the board, and Space or Enter
// then open the view; Tab again or an arrow goes back to the board's cell.
bool LevelKey(const plat::KeyStroke& key) {
    if (!gameState.session.PiecesLeft()) {
        return PlayAgainKey(key, LevelClick);
    }
    // The pointer can light the Check picture while the key frame is on the board. Space and Enter
    // then still belong to the board, so the picture counts as lit for the keys only when no frame
    // shows.
    const bool checkLit = gameState.view.gameButtonHot == 1 && !KeyFrameShown();
    if ((key.key == plat::Key::Letter && key.letter == 'c') ||
        (checkLit && (key.key == plat::Key::Enter || key.key == plat::Key::Space))) {
        HideBoardCursor();
        // Goes through LevelClick at the button's centre, so the key opens the view by the same
        // path as the pointer.
        LevelClick(Centre(checkButtonRect));
        return true;
    }
    if (key.key == plat::Key::Tab) {
        if (checkLit) {
            MutableView().gameButtonHot = 0;
            DrawCheckButton(false);
            ShowBoardCursor();
        } else {
            HideBoardCursor();
            MutableView().gameButtonHot = 1;
            DrawCheckButton(true);
        }
        return true;
    }
    // The arrow is used up by the way back to the board; it is not passed on to BoardCursorKey as
    // a step.
    if (checkLit && KeyStep(key) != 0) {
        MutableView().gameButtonHot = 0;
        DrawCheckButton(false);
        ShowBoardCursor();
        return true;
    }
    return BoardCursorKey(key, LevelClick, LevelPlaying);
}

// Draws the Check button only when its lit state changes, not at each pointer move. The picture
// also goes dark over its own rectangle once the board is empty, since there is no goals view to
// open then.
void LevelHover(plat::Point p) {
    if (checkButtonRect.Contains(p) && gameState.session.PiecesLeft()) {
        if (gameState.view.gameButtonHot != 1) {
            MutableView().gameButtonHot = 1;
            DrawCheckButton(true);
        }
    } else if (gameState.view.gameButtonHot != 0) {
        MutableView().gameButtonHot = 0;
        DrawCheckButton(false);
    }
    if (!gameState.session.PiecesLeft()) {
        HoverPlayAgainPrompt(p);
    }
    ReassertCursor();
}

void LevelSummaryClick(plat::Point p) {
    if (kReturn.rect.Contains(p)) {
        ReturnFromLevelSummary();
    }
}

void LevelSummaryEscape() {
    MutableView().summaryIsGoalsView = false;
    ReturnFromLevelSummary();
}

void LevelSummaryRepaint() {
    ClearScreen();
    if (gameState.view.summaryIsGoalsView) {
        DrawLevelSummary(SummaryGoalsView);
    } else {
        // The summary after a level was covered during its hold: the level's
        // screen comes back, and with it the game.
        DrawLevelScreen();
        ChangeScreen(ScreenState::LevelGame);
    }
}

}  // namespace

// Lists no buttons: LevelHover and LevelKey handle the Check button and the prompt themselves.
const ScreenRecord levelGameScreen{
    .state = ScreenState::LevelGame,
    .click = LevelClick,
    .escape = LevelEscape,
    .repaint = LevelRepaint,
    .hover = LevelHover,
    .key = LevelKey,
};

// Has no hover handler; instead it names its button and the flag that DrawSummaryMessage reads to
// colour it.
const ScreenRecord levelSummaryScreen{
    .state = ScreenState::LevelSummary,
    .click = LevelSummaryClick,
    .escape = LevelSummaryEscape,
    .repaint = LevelSummaryRepaint,
    .buttons = kButtons,
    .hotButton = &ViewFlags::returnHot,
};

// Draws nothing and picks nothing at random, so the same arguments give the same text. A passed
// level looks first for a fixed text and only then uses r: level 5 ignores it, while level 7 with
// r = 2 gives the second general message. A combination without a text gives an empty string.
std::string LevelSummaryMessage(int code, int level, int r) {
    if (code == SummaryGoalsView) {
        return kReturn.text;
    }
    if (code == SummaryPassed) {
        switch (level) {
            case 5:
                return "You just completed level 5  :)";
            case 10:
                return "Wow!  You just completed level 10  :)";
            case 20:
                return "Send in your score for posting online!";
            case 25:
                return "You are the Vortle Master!!  :)";
            default:
                break;
        }
        static const char* const kPassed[5] = {
            "Well done!  Now off to the next level...",
            "Very nicely done!  Try the next level...",
            "Was that too easy?  Try the next level!!",
            "Can you make it past the next level??",
            "All goals satisfied!!  Off to the next level...",
        };
        return r >= 1 && r <= 5 ? kPassed[r - 1] : "";
    }
    // Keeps both indexes of the table below within its five rows and four columns.
    if (code < SummaryMissedFive || code > SummaryMissedOne || r < 1 || r > 4) {
        return "";
    }
    // One row for each number of missed goals, from one to five; the second message in row two
    // names its count, so the order of rows matters.
    static const char* const kFailed[5][4] = {
        {"Nice try, but you did not qualify for the next level",
         "So close, yet so far.  Please try again!", "All goals were satisfied, except one!",
         "Give it another try - you were so close!"},
        {"Nice try, but you did not qualify for the next level",
         "Good attempt, but two goals were not satisfied",
         "Practice makes perfect, better luck next time!",
         "A little more practice and you will beat that level"},
        {"Nice try, but you did not qualify for the next level",
         "You might want to try another strategy next time!",
         "Practice makes perfect, better luck next time!",
         "A little more practice and you will beat that level"},
        {"Nice try, but you did not qualify for the next level",
         "You might want to try another strategy next time!",
         "Practice makes perfect, better luck next time!",
         "Try going for less singles and more big combos"},
        {"Nice try, but you did not qualify for the next level",
         "You might want to try another strategy next time!",
         "Were you trying to lose that level??",
         "Practice makes perfect - and you need practice!!"},
    };
    // Code -2 with r = 3 reads row 1, column 2: "Practice makes perfect, better luck next time!"
    return kFailed[-code - 1][r - 1];
}
