/*
 * Plays the tutorial lessons from tables: a timer drives DemoStep, which advances demoTick, and
 * RunScript carries out the texts and moves whose tick has come, until the lesson's end tick. The
 * moves act on the live session and use the computer opponent's glide. Lessons 4 and 5 have no
 * script and hand over to the top scores and the credits. Leaving a lesson, by its end or by
 * Escape, changes the screen state first and then stops the timers.
 */
#include "versus/Demo.h"

#include <span>

#include "board/Board.h"
#include "board/Presets.h"
#include "board/Scoring.h"
#include "platform/Platform.h"
#include "play/Move.h"
#include "presentation/BoardPainting.h"
#include "presentation/Colours.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/Credits.h"
#include "screens/TopScores.h"
#include "session/GameSession.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "versus/ComputerMove.h"
#include "versus/Versus.h"

namespace {

using plat::Colour;
using plat::Rgb;

// The lessons' blue is deeper than the screens' shared one.
constexpr Colour kLessonBlue = Rgb(0, 0, 255);
constexpr Colour kPurple = Rgb(192, 0, 192);

constexpr plat::Rect kEscapeHintRect{2, 45, 348, 125};
constexpr plat::Rect kLessonTextRect{375, 100, 560, 325};
constexpr unsigned kCentredWrap = plat::kTextCenter | plat::kTextWordBreak;

// ---- The scripts ----

struct LessonText {
    // Ticks count DemoStep calls, 250 ms apart: a text shown at 23 and erased at 53 stands for 30
    // ticks, or 7.5 seconds. The texts share one rectangle, so each has to be erased before the
    // next is shown.
    int shown;
    int erased;
    const char* text;
    Colour colour;
    // This number goes to SetCurrentCursor as it is, while the cursor of a LessonMove is an index
    // that GlidePointer translates; the two cannot be exchanged.
    int cursor;  // the cursor the text brings along, 0 for none
};

// What a move does besides the ordinary select-and-remove.
enum class MoveNote {
    None,
    BoardFirst,  // after removing, the board is drawn before the panel
    Single,      // a single: 100 points off instead of the combo value
    Doubling,    // the no-singles doubling of the score before the removal
    Cursor146,   // after removing, the purple cursor
};

// RunScript does at most one action of a move per tick, so the ticks within a row must differ, and
// they must rise for the move to make sense. A tick of 0 matches nothing, since DemoStep advances
// the count before the script runs.
struct LessonMove {
    int cursor;      // cursor index of the glides: 0 arrow, 1..4 the seats
    int glideAside;  // tick of a glide to the text area first, 0 for none
    int glide;       // tick of the glide to the cell
    int select;
    int remove;
    int column;
    int row;
    MoveNote note = MoveNote::None;
};

struct Lesson {
    const char* title;
    Colour titleColour;
    plat::Rect titleRect;
    std::span<const LessonText> texts;
    std::span<const LessonMove> moves;
    int endTick;
};

const LessonText kLesson1Texts[] = {
    {1, 19, "Align Vortles of the same color to create large combos", kGreen, 0},
    {23, 53, "The bigger the combo, the more points it's worth.", kGreen, 0},
    {57, 77, "Vortles can connect Up, Down, Left, and to the Right.", kGreen, 0},
    {81, 93, "Combos with just one vortle are called Singles.", kGreen, 0},
    {97, 109, "Singles are worth -100 points.  Avoid them if possible.", kGreen, 0},
    {113, 137, "Clearing an entire column of vortles gives you a column bonus.", kGreen, 0},
    {141, 213, "The more columns cleared at the same time, the larger the column bonus.", kGreen,
     0},
};

// The cells are those of the lesson's board as the earlier moves have left it, so changing one row
// can change which group the later rows hit. The single is selected at tick 89 but removed only at
// 101, so that the text on its cost, shown at 97, comes up while it is still on the board.
const LessonMove kLesson1Moves[] = {
    {0, 0, 9, 13, 17, 2, 9, MoveNote::BoardFirst},
    {0, 0, 29, 31, 33, 7, 6},
    {0, 0, 41, 45, 49, 8, 7},
    {0, 0, 61, 65, 69, 5, 7},
    {0, 0, 85, 89, 101, 4, 8, MoveNote::Single},
    {0, 0, 117, 121, 125, 4, 8},
    {0, 0, 144, 146, 149, 1, 9},
    {0, 0, 152, 154, 157, 1, 10},
    {0, 0, 160, 162, 165, 3, 9},
    {0, 0, 168, 170, 173, 4, 8},
    {0, 0, 176, 178, 181, 7, 7},
    {0, 0, 184, 186, 189, 7, 9},
    {0, 0, 191, 194, 197, 5, 10},
    {0, 0, 201, 203, 205, 1, 10},
};

const LessonText kLesson2Texts[] = {
    {2, 23, "In Level Mode, you are given certain goals to qualify for the next level.", kOrange,
     0},
    {25, 35, "These goals include Biggest Combo: the most vortles cleared in one move,", kOrange,
     0},
    {37, 51, "Big Column Bonus: The largest number of columns cleared in one move,", kOrange, 0},
    {53, 65, "Singles: The maximum size one combos allowed in the current level,", kOrange, 0},
    {67, 89, "Total Moves: The maximum number of moves to complete the level,", kOrange, 0},
    {91, 105, "and Level Score: The minimum score to proceed to the next level.", kOrange, 0},
    {107, 129, "Finishing the level without any Singles doubles your level score!", kOrange, 0},
};

const LessonMove kLesson2Moves[] = {
    {0, 0, 9, 11, 13, 8, 9},
    {0, 0, 16, 18, 21, 9, 8},
    {0, 0, 40, 42, 45, 8, 8},
    {0, 0, 56, 59, 61, 6, 9},
    {0, 0, 69, 71, 73, 6, 8},
    {0, 0, 75, 78, 81, 5, 10},
    {0, 0, 93, 95, 97, 4, 8},
    {0, 0, 109, 111, 113, 3, 9},
    {0, 0, 116, 119, 121, 1, 10, MoveNote::Doubling},
};

const LessonText kLesson3Texts[] = {
    {1, 21, "In Versus Mode Two to Four players can go head-to-head.", kGreen, 0},
    {23, 39, "Each competitor can be a human player or a computer opponent.", kGreen, 0},
    {41, 57, "Each player represents a different vortle color.", kGreen, 0},
    {59, 75, "The cursor will change to the current player's color.", kGreen, 0},
    {77, 93, "Player 1 is\nOrange.", kOrange, 143},
    {95, 111, "Player 2 is\nBlue.", kLessonBlue, 144},
    {113, 129, "Player 3 is\nPurple.", kPurple, 146},
    {131, 147, "Player 4 is\nGreen.", kGreen, 147},
    {149, 163, "If a user combos their own color it's worth double.", kGreen, 143},
    {165, 189, "If all of the vortles of a color have been removed,", kGreen, 144},
    {191, 211, "the user representing that color is out for the rest of the game.", kGreen, 143},
    {213, 229, "The user with the most points at the end wins the game.", kGreen, 0},
};

// The first four moves point at the text of their player's colour before going to the piece.
const LessonMove kLesson3Moves[] = {
    {1, 79, 82, 86, 89, 4, 7},      {2, 97, 100, 104, 107, 4, 9},
    {3, 115, 118, 122, 125, 10, 8}, {4, 135, 139, 142, 145, 10, 8},
    {1, 0, 153, 155, 157, 1, 10},   {2, 0, 167, 170, 173, 1, 9, MoveNote::Cursor146},
    {3, 0, 175, 178, 181, 2, 9},    {1, 0, 195, 199, 201, 4, 10},
};

// Indexed by the lesson number less 1. Each end tick lies 4 ticks, one second, after the last text
// is erased (213 and 217 in the first lesson) and later than the last removal, so that nothing is
// cut off.
const Lesson kLessons[3] = {
    {"Vortle Gameplay Demo", kRed, {365, 5, 570, 70}, kLesson1Texts, kLesson1Moves, 217},
    {"Level Mode Demo", kRed, {375, 5, 560, 70}, kLesson2Texts, kLesson2Moves, 133},
    {"Versus Mode Demo", kGreen, {375, 5, 560, 70}, kLesson3Texts, kLesson3Moves, 233},
};

// The column of the text area right of the board, where the versus lesson's pointer goes to
// read a text.
constexpr int kTextAreaColumn = 13;
constexpr int kTextAreaRow = 6;

plat::Platform& Platform() {
    return plat::ThePlatform();
}

void DrawLessonText(const char* text, Colour colour) {
    Platform().GetCanvas().DrawText(text, kLessonTextRect, kCentredWrap,
                                    {smallFont, colour, plat::BkMode::Opaque, plat::kBlack});
}

void GlideTo(int column, int row, int cursor) {
    GlidePointer(Platform().GetCursorPos(), column, row, cursor);
}

// Lessons 1 and 2 keep score on the panel; the versus lesson only shows the moves.
bool KeepsScore(int lesson) {
    return lesson != 3;
}

void Select(int lesson, const LessonMove& move) {
    GameSession& session = MutableSession();
    if (session.MarkGroupAt({move.column, move.row}) > 0) {
        AnimateSelection(session.At(move.column, move.row), 1);
    }
    if (KeepsScore(lesson)) {
        DrawScorePanel(PanelLevel);
    }
}

// How the lesson's panel counts a move.
LessonPoints PointsOf(int lesson, const LessonMove& move) {
    if (!KeepsScore(lesson)) {
        return LessonPoints::None;
    }
    switch (move.note) {
        case MoveNote::Single:
            return LessonPoints::Single;
        case MoveNote::Doubling:
            return LessonPoints::Doubling;
        // BoardFirst only changes the drawing order in Remove, so it counts as an ordinary combo.
        // Cursor146 occurs only in lesson 3, which has already returned None above.
        default:
            return LessonPoints::Combo;
    }
}

void Remove(int lesson, const LessonMove& move) {
    GameSession& session = MutableSession();
    // The removal takes the cell's group, normally the selected one.
    AnimateRemoval(session.At(move.column, move.row), kComputerRemovalFrames);
    // The removal animation needs the cell's colour, so it has to run before this call takes the
    // group off the board.
    session.TakeLessonMove({move.column, move.row}, PointsOf(lesson, move));
    if (!KeepsScore(lesson)) {
        DrawBoard();
    } else if (move.note == MoveNote::BoardFirst) {
        DrawBoard();
        DrawScorePanel(PanelLevel);
    } else {
        DrawScorePanel(PanelLevel);
        DrawBoard();
    }
    // The next move is player 3's, and no text brings that cursor along in between, so the move
    // before it does.
    if (move.note == MoveNote::Cursor146) {
        SetCurrentCursor(SeatCursor(3));
    }
}

// The screen state changes first, so that a further tick would fail the test at the top of
// DemoStep. StartDemoLesson resets demoBlink but not demoTick, which is why the tick is cleared on
// leaving.
void EndLesson(int lesson) {
    if (lesson == 1) {
        // The lesson's board is done with: the next one is dealt with the full draw.
        MutableView().boardNeedsFullDraw = true;
    }
    // Only the third lesson shows a seat's cursor.
    ChangeScreen(ScreenState::MainMenu, kClearDemoTick | (lesson == 3 ? kArrowCursor : 0u));
    MutableDemo().demoBlink = 0;
    Platform().KillTimer(DemoStepTimer);
    DrawMainMenu();
}

void RunScript(int lesson, int tick) {
    const Lesson& script = kLessons[lesson - 1];
    for (const LessonText& text : script.texts) {
        if (text.shown == tick) {
            DrawLessonText(text.text, text.colour);
            if (text.cursor != 0) {
                SetCurrentCursor(text.cursor);
            }
        } else if (text.erased == tick) {
            // Erasing means drawing the same text again in black on its opaque black ground.
            DrawLessonText(text.text, plat::kBlack);
        }
    }
    // Player 1's turn in lesson 3 shows the order: the text comes up at tick 77, the pointer goes
    // to it at 79 and to the piece at 82, the group is selected at 86 and removed at 89, and the
    // text is erased at 93.
    for (const LessonMove& move : script.moves) {
        if (move.glideAside == tick) {
            GlideTo(kTextAreaColumn, kTextAreaRow, move.cursor);
        } else if (move.glide == tick) {
            GlideTo(move.column, move.row, move.cursor);
        } else if (move.select == tick) {
            Select(lesson, move);
        } else if (move.remove == tick) {
            Remove(lesson, move);
        }
    }
    // Tested last because EndLesson draws the main menu; a text or move handled after it would be
    // painted over that menu.
    if (tick == script.endTick) {
        EndLesson(lesson);
    }
}

}  // namespace

void StartDemoLesson(int lesson) {
    if (lesson < 1 || lesson > 5) {
        return;
    }
    if (lesson == 5) {
        MutableDemo().demoBlink = 0;
        Platform().KillTimer(IdleTimer);
        Platform().KillTimer(DemoStepTimer);
        ChangeScreen(ScreenState::Credits);
        RunCredits();
        return;
    }
    ChangeScreen(ScreenState::Demo, kStopIdleTimer);
    ClearScreen();
    Platform().KillTimer(DemoStepTimer);
    // The top scores stay in the Demo state with the step timer stopped, so neither the Escape
    // hint nor a script runs; DemoEndTimer closes the page instead.
    if (lesson == 4) {
        Platform().SetTimer(DemoEndTimer, kDemoEndPeriodMs);
        MutableDemo().demoBlink = 0;
        ShowTopScores();
        return;
    }
    MutableDemo().demoBlink = 0;
    Platform().SetTimer(DemoStepTimer, kDemoStepPeriodMs);
    // The session has to begin before DrawBoard can paint its board. The lesson number is not
    // stored here, yet DemoStep picks the script by gameState.demo.demoLesson, so the argument has
    // to agree with that field.
    MutableSession().Begin(ScoreMode::Lesson, DemoLessonBoard(lesson));
    DrawBoard();
    const Lesson& script = kLessons[lesson - 1];
    Platform().GetCanvas().DrawText(
        script.title, script.titleRect, kCentredWrap,
        {mediumFont, script.titleColour, plat::BkMode::Transparent, plat::kBlack});
}

void DemoStep() {
    if (gameState.screenState != ScreenState::Demo) {
        return;
    }
    // The blink count starts at 0, so the first of every four steps draws the hint in black and
    // the next three in red: a quarter of a second dark, three quarters lit.
    Platform().GetCanvas().DrawText(
        "Press the Escape Key to Return to the Main Menu", kEscapeHintRect, kCentredWrap,
        {mediumFont, gameState.demo.demoBlink % 4 == 0 ? plat::kBlack : kRed, plat::BkMode::Opaque,
         plat::kBlack});
    ++MutableDemo().demoBlink;
    ++MutableDemo().demoTick;
    if (gameState.demo.demoLesson == 3) {
        ReassertCursor();
    }
    // Only lessons 1 to 3 have an entry in kLessons; another number would make RunScript index
    // outside the table.
    if (gameState.demo.demoLesson >= 1 && gameState.demo.demoLesson <= 3) {
        RunScript(gameState.demo.demoLesson, gameState.demo.demoTick);
    }
}

void DemoEnd() {
    ChangeScreen(ScreenState::MainMenu);
    MutableDemo().demoBlink = 0;
    Platform().KillTimer(DemoEndTimer);
    DrawMainMenu();
}

namespace {

void DemoEscape() {
    ChangeScreen(ScreenState::MainMenu, kClearDemoTick | kArrowCursor | kShowCursor);
    // Escape can come during a tutorial or during the top scores, so both lesson timers are
    // stopped, whichever is running.
    Platform().KillTimer(DemoStepTimer);
    Platform().KillTimer(DemoEndTimer);
    StopBannerTimer();
    DrawMainMenu();
}

}  // namespace

// Clicks are ignored; a repaint draws the main menu and so ends the lesson.
const ScreenRecord demoScreen{
    .state = ScreenState::Demo,
    .escape = DemoEscape,
    .repaint = RepaintMainMenu,
};
