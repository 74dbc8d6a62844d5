/*
 * Receives the platform's paint, mouse, key, timer and command events for the game window and
 * passes them to the code of the current screen. gameState.screenState selects a ScreenRecord,
 * whose handlers are called where they are set; the main menu's own record leads back to
 * OpenMenuItem, which switches to other screens. An erase with the title pending shows it first
 * and lets the work held back until then begin. Input on the main menu restarts the idle timer,
 * whose tick starts the next demo lesson. Handlers can change the screen or destroy the window, so
 * code that runs after them compares with state saved beforehand.
 */
#include "app/MainWindow.h"

#include <cstdlib>
#include <ctime>

#include "app/ScreenTable.h"
#include "app/TestHooks.h"
#include "board/Board.h"
#include "board/Random.h"
#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "modes/BoardSearch.h"
#include "modes/Level.h"
#include "modes/Practice.h"
#include "modes/Resume.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/Credits.h"
#include "screens/Options.h"
#include "screens/SplitScreenNotice.h"
#include "screens/TopScores.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/FileStore.h"
#include "storage/Integration.h"
#include "storage/Scores.h"
#include "versus/ComputerMove.h"
#include "versus/Demo.h"
#include "versus/PlayerSetup.h"

namespace {

CMainWindow* theMainWindow = nullptr;

constexpr int kTitlePicture = 205;
// The hold is cut into steps so that SkipTitleHold is asked again every half second; 10 steps of
// 500 ms make the full five seconds.
constexpr int kTitleHoldSteps = 10;
constexpr int kTitleHoldStepMs = 500;

plat::Platform& Platform() {
    return plat::ThePlatform();
}

// The menu-state group: every screen but the four game screens. Its clicks
// and pointer moves keep the demo's idle timer in step.
bool InMenuStateGroup(ScreenState state) {
    // A new game screen has to be listed here, since any state not named, the demo included,
    // counts as a menu screen. OnMouseMove, OnCommand and AfterMenuInput depend on this split.
    switch (state) {
        case ScreenState::LevelGame:
        case ScreenState::VersusGame:
        case ScreenState::PracticeGame:
        case ScreenState::EmailTurn:
            return false;
        default:
            return true;
    }
}

// The screen the window shows now; nullptr for a state no screen uses.
const ScreenRecord* CurrentScreen() {
    return ScreenRecordFor(gameState.screenState);
}

void MainMenuClick(plat::Point p) {
    if (CMainWindow* window = MainWindow()) {
        window->MenuClick(p);
    }
}

bool MainMenuKey(const plat::KeyStroke& key) {
    return KeyMainMenu(key, [](int item) {
        if (CMainWindow* window = MainWindow()) {
            window->OpenMenuItem(item);
        }
    });
}

bool InGameState(ScreenState state) {
    return !InMenuStateGroup(state);
}

}  // namespace

const ScreenRecord mainMenuScreen{
    .state = ScreenState::MainMenu,
    .click = MainMenuClick,
    .repaint = RepaintMainMenu,
    .hover = HoverMainMenu,
    .key = MainMenuKey,
};

CMainWindow* MainWindow() {
    return theMainWindow;
}

// CreateMainWindow gets this object before theMainWindow is set, so MainWindow() still returns
// null during that call. The practice leader's name becomes the default for name entry, with a
// fixed name when it is empty.
CMainWindow::CMainWindow() : arrowCursor(plat::kArrowCursor) {
    GameRandom().Seed(Platform().FreshBits());
    CosmeticRandom().Seed(Platform().FreshBits());
    SetCurrentCursor(arrowCursor);
    Platform().CreateMainWindow("QIRO Vortle PC", this);
    theMainWindow = this;
    ResetKeyFocus();
    LoadTopScores(kLevelScores);
    std::string leader = PracticeLeaderName();
    MutableEntry().defaultName = leader.empty() ? "Snibby" : leader;
}

CMainWindow::~CMainWindow() {
    // No search outlives the window.
    EndBoardSearches();
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

void CMainWindow::RestartIdleTimer() {
    Platform().KillTimer(IdleTimer);
    Platform().SetTimer(IdleTimer, kIdlePeriodMs);
}

// Does nothing off the main menu or with the demo off, so the mouse handlers can call it without
// testing either.
void CMainWindow::RestartIdleTimerOnMenu() {
    if (gameState.options.demoEnabled == 1 && gameState.screenState == ScreenState::MainMenu)
        RestartIdleTimer();
}

// The title picture, held for five seconds, before the first screen.
void CMainWindow::ShowTitle() {
    Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
    plat::Canvas& canvas = Platform().GetCanvas();
    // The picture covers the whole client area; black only in its absence.
    if (const plat::Image* title = canvas.LoadImage(kTitlePicture)) {
        canvas.StretchBitmap(kTitlePicture, {0, 0, title->width - 1, title->height - 1},
                             plat::kClientRect);
    } else {
        ClearScreen();
    }
    // Cleared before the update and the hold, so that an erase arriving meanwhile does not enter
    // ShowTitle a second time.
    MutableView().titlePending = false;
    // The first frame is on the screen before anything that can wait.
    Platform().UpdateWindow();
    ReleaseHeldSaves();
    ReleaseBoardSearch();
    // kCmdTitle can bring the title back, but the integration starts once per window.
    if (!integrationStarted_) {
        integrationStarted_ = true;
        StartSystemIntegration();
    }
    if (SoundIsOn())
        Platform().PlaySound("start.wav", false);
    // The skip is tested between steps, not during one: a wish to skip that comes 1.2 s in ends
    // the hold at 1.5 s.
    for (int i = 0; i < kTitleHoldSteps && !SkipTitleHold(); ++i)
        Platform().Sleep(kTitleHoldStepMs);
    Platform().RedrawWindow(plat::kRedrawErase);
}

void CMainWindow::OnEraseBkgnd() {
    // Whatever the keyboard's frame stood on is drawn anew.
    ForgetKeyFrame();
    if (gameState.view.titlePending)
        ShowTitle();
    // While EmailOpened is showing, the flag is left set and that screen's own repaint runs
    // instead of the menu.
    if (gameState.view.menuOnFirstPaint && gameState.screenState != ScreenState::EmailOpened) {
        ClearScreen();
        ChangeScreen(ScreenState::MainMenu);
        // Dropped before the drawing and the offer, so an erase that either one causes repaints
        // the current screen instead of starting the menu anew.
        MutableView().menuOnFirstPaint = false;
        DrawMainMenu();
        // A game the player could not finish is offered over the menu.
        OfferKeptGame();
    } else if (const ScreenRecord* screen = CurrentScreen(); screen && screen->repaint) {
        screen->repaint();
    }
}

void CMainWindow::OnMouseMove(plat::Point p) {
    // The pointer takes over from the keys: their frame goes.
    if (InGameState(gameState.screenState)) {
        BoardCursorPointer(p);
    } else {
        HideKeyFrame();
    }
    if (InMenuStateGroup(gameState.screenState))
        RestartIdleTimerOnMenu();
    const ScreenRecord* screen = CurrentScreen();
    if (!screen)
        return;
    if (screen->hover)
        screen->hover(p);
    // hotButton points to the member of the view state that holds this screen's highlighted
    // button, so one routine serves the screens that have text buttons.
    if (!screen->buttons.empty() && screen->hotButton)
        HoverTextButtons(screen->buttons, MutableView().*(screen->hotButton), p);
}

// Pressing only resets the cursor and the wait for the demo; the click itself acts on release, in
// OnLButtonUp.
void CMainWindow::OnLButtonDown(plat::Point) {
    ReassertCursor();
    RestartIdleTimerOnMenu();
}

void CMainWindow::OnLButtonDblClk(plat::Point) {
    ReassertCursor();
}

void CMainWindow::OnRButtonDown(plat::Point) {
    ReassertCursor();
    RestartIdleTimerOnMenu();
}

void CMainWindow::OnRButtonUp(plat::Point) {
    ReassertCursor();
    RestartIdleTimerOnMenu();
}

void CMainWindow::OnRButtonDblClk(plat::Point) {
    ReassertCursor();
    RestartIdleTimerOnMenu();
}

void CMainWindow::OnLButtonUp(plat::Point p) {
    HideKeyFrame();
    // Kept from before the click, because the handler may change the screen and AfterMenuInput has
    // to compare the two.
    const ScreenState state = gameState.screenState;
    if (const ScreenRecord* screen = CurrentScreen(); screen && screen->click)
        screen->click(p);
    AfterMenuInput(state, menuRegions[kMenuQuit].Contains(p));
}

bool CMainWindow::OnKey(const plat::KeyStroke& key) {
    // Typed text wins over every key of play.
    if (gameState.entry.textEntryActive)
        return false;
    const ScreenState state = gameState.screenState;
    const ScreenRecord* screen = CurrentScreen();
    if (!screen)
        return false;
    bool used = false;
    // A screen with its own key handler gets the key alone; the shared button keys are for screens
    // without one.
    if (screen->key) {
        used = screen->key(key);
    } else if (!screen->buttons.empty() && screen->hotButton) {
        if (KeyStep(key) != 0 || key.key == plat::Key::Enter)
            HideKeyFrame();
        used =
            KeyTextButtons(screen->buttons, MutableView().*(screen->hotButton), key, screen->click);
    }
    // The key may have chosen Quit, which destroys the window. As onQuit is false here, the idle
    // timer would otherwise be set again for a window that is gone.
    if (used && Platform().WindowExists())
        AfterMenuInput(state, false);
    return used;
}

// The state passed in is the screen before the input, gameState.screenState the one after it. From
// Options to the main menu the wait starts anew, from the main menu to Options it ends, and a
// click that stays on Options changes nothing. Input that began on a game screen is left alone.
void CMainWindow::AfterMenuInput(ScreenState state, bool onQuit) {
    if (!InMenuStateGroup(state))
        return;
    // After a click or a key in a menu-type screen: those on the main menu
    // keep the demo waiting, and leaving a screen stops the wait.
    if (gameState.screenState == ScreenState::MainMenu) {
        // A click on Quit must not start the timer again after OpenMenuItem has stopped it.
        if (!onQuit) {
            Platform().KillTimer(IdleTimer);
            if (gameState.options.demoEnabled == 1)
                Platform().SetTimer(IdleTimer, kIdlePeriodMs);
        }
    } else if (gameState.screenState != state) {
        Platform().KillTimer(IdleTimer);
    }
}

void CMainWindow::MenuClick(plat::Point p) {
    OpenMenuItem(MenuItemAt(p));
}

void CMainWindow::OpenMenuItem(int item) {
    switch (item) {
        case kMenuLevel:
            ChangeScreen(ScreenState::LevelGame, kClearMenuHover);
            ClearScreen();
            StartLevel(1);
            MutableView().gameButtonHot = 0;
            DrawGoalsButton();
            break;
        case kMenuVersus:
            ChangeScreen(ScreenState::VersusSetup, kClearMenuHover);
            ClearScreen();
            OpenPlayerSetup();
            break;
        case kMenuSplitScreen:
            ChangeScreen(ScreenState::SplitScreenNotice, kClearMenuHover);
            ShowSplitScreenNotice();
            break;
        case kMenuPractice:
            ChangeScreen(ScreenState::PracticeGame, kClearMenuHover);
            EnterPracticeMode();
            break;
        case kMenuOptions:
            ChangeScreen(ScreenState::Options, kClearMenuHover);
            ShowOptions();
            break;
        case kMenuEmail:
            ChangeScreen(ScreenState::EmailSetup, kClearMenuHover);
            OpenEmailSetup();
            break;
        case kMenuTopScores:
            ChangeScreen(ScreenState::TopScores, kClearMenuHover);
            MutableTopScores().scoresSent = false;
            ShowTopScores();
            break;
        case kMenuCredits:
            // The one case that asks ChangeScreen to stop the idle timer; after the others
            // AfterMenuInput stops it once the handler has returned.
            ChangeScreen(ScreenState::Credits, kClearMenuHover | kStopIdleTimer);
            RunCredits();
            break;
        case kMenuQuit:
            if (gameState.options.demoEnabled == 1) {
                Platform().KillTimer(IdleTimer);
                Platform().KillTimer(DemoStepTimer);
            }
            Quit();
            break;
        default:
            break;
    }
}

void CMainWindow::OnTimer(int id) {
    switch (id) {
        case IdleTimer:
            if (gameState.options.demoEnabled == 1) {
                DemoRun& demo = MutableDemo();
                demo.demoTick = 0;
                // Goes round lessons 1 to 5: 0 gives 1, 4 gives 5, and 5 gives 1 again.
                demo.demoLesson = demo.demoLesson % 5 + 1;
                MutableView().boardNeedsFullDraw = true;
                StartDemoLesson(gameState.demo.demoLesson);
            }
            break;
        case DemoStepTimer:
            // A tick can still be on its way when the demo's screen has been left; it must not act
            // on the new one.
            if (gameState.screenState == ScreenState::Demo)
                DemoStep();
            break;
        case DemoEndTimer:
            DemoEnd();
            break;
        case BannerTimer:
            BannerTick();
            break;
        default:
            break;
    }
}

void CMainWindow::OnChar(unsigned ch) {
    if (!gameState.entry.textEntryActive)
        return;
    // The receiver is found by the purpose of the entry and not by the current screen. OnKey is
    // the counterpart: it declines keys while an entry is active, and this method drops characters
    // while none is.
    const ScreenRecord* entry = ScreenRecordForPurpose(gameState.entry.textEntryPurpose);
    if (entry && entry->typed)
        entry->typed(ch);
}

// An active entry with nothing typed yet gives an empty string, which differs from the nullopt for
// no entry.
std::optional<std::string> CMainWindow::TextBeingTyped() const {
    if (!gameState.entry.textEntryActive)
        return std::nullopt;
    return gameState.entry.entryText;
}

void CMainWindow::OnCommand(int id) {
    // A command acts on the screen as it is without the keyboard's frame.
    HideKeyFrame();
    switch (id) {
        case plat::kCmdMinimize:
        case plat::kCmdMinimizeKeypad:
            Minimize();
            break;
        case plat::kCmdAnimationSpeed:
            if (gameState.screenState == ScreenState::Options)
                ToggleSpeed();
            break;
        case plat::kCmdClearScores:
            ClearScoresCommand();
            break;
        case plat::kCmdDemo:
            ToggleDemo();
            break;
        case plat::kCmdTitle:
            // Takes effect at the next erase; a second command before then cancels it.
            MutableView().titlePending = !gameState.view.titlePending;
            break;
        case plat::kCmdHint:
            // Only where a board is shown: elsewhere the glide would point at
            // a cell of nothing the player sees.
            if (InGameState(gameState.screenState) && gameState.session.PiecesLeft())
                ShowHint();
            break;
        case plat::kCmdCommandLine:
            ShowCommandLine(PracticeBoardNumberLine());
            break;
        case plat::kCmdBoardNumber:
            AskBoardNumber();
            break;
        case plat::kCmdRedeal:
            if (gameState.screenState == ScreenState::PracticeGame &&
                gameState.session.PiecesLeft()) {
                RedealPractice();
            }
            break;
        case plat::kCmdSound:
            ToggleSound();
            break;
        case plat::kCmdEscape:
            OnEscape();
            break;
        case plat::kCmdEnter:
            OnEnter();
            break;
        case plat::kCmdQuit:
            Quit();
            break;
        case plat::kCmdCredits:
            ToggleCredits();
            break;
        default:  // F1 and anything else: nothing
            break;
    }
}

// Escape goes to the current screen, while Enter below goes to the text entry under way.
void CMainWindow::OnEscape() {
    if (const ScreenRecord* screen = CurrentScreen(); screen && screen->escape)
        screen->escape();
}

void CMainWindow::OnEnter() {
    if (!gameState.entry.textEntryActive)
        return;
    const ScreenRecord* entry = ScreenRecordForPurpose(gameState.entry.textEntryPurpose);
    if (entry && entry->enter)
        entry->enter();
}

// The search is stopped and the sound played while the window still exists, so DestroyWindow comes
// last. Code that runs after a possible Quit has to check WindowExists before it sets timers.
void CMainWindow::Quit() {
    StopBoardSearch();
    if (SoundIsOn())
        Platform().PlaySound("exit.wav", true);
    Platform().SetCursor(arrowCursor);
    Platform().DestroyWindow();
}

void CMainWindow::Minimize() {
    Platform().MinimizeWindow();
}
