#include "app/MainWindow.h"

#include <cstdlib>
#include <ctime>

#include "app/ScreenOps.h"
#include "app/ScreenPainting.h"
#include "app/TestHooks.h"
#include "board/Board.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/Sprites.h"
#include "screens/Credits.h"

namespace {

CMainWindow* theMainWindow = nullptr;

constexpr int kTitlePicture = 205;
constexpr int kTitleHoldSteps = 10;
constexpr int kTitleHoldStepMs = 500;

plat::Platform& Platform() {
    return plat::ThePlatform();
}

bool InMenuStateGroup(int state) {
    switch (state) {
        case LevelGame:
        case VersusGame:
        case PracticeGame:
        case EmailTurn:
            return false;
        default:
            return true;
    }
}

void StopBannerTimer() {
    Platform().SetTimer(BannerTimer, kBannerPeriodMs);
    Platform().KillTimer(BannerTimer);
}

}  // namespace

CMainWindow* MainWindow() {
    return theMainWindow;
}

CMainWindow::CMainWindow() : arrowCursor(plat::kArrowCursor) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SetCurrentCursor(arrowCursor);
    Platform().CreateMainWindow("QIRO Vortle PC", this);
    theMainWindow = this;
    LoadTopScores(1);
    std::string leader = PracticeLeaderName();
    gameState.defaultName = leader.empty() ? "Snibby" : leader;
}

CMainWindow::~CMainWindow() {
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

int CMainWindow::currentCursor() const {
    return CurrentCursor();
}

void CMainWindow::setCurrentCursor(int cursorId) {
    SetCurrentCursor(cursorId);
}

void CMainWindow::RestartIdleTimer() {
    Platform().KillTimer(IdleTimer);
    Platform().SetTimer(IdleTimer, kIdlePeriodMs);
}

void CMainWindow::RestartIdleTimerOnMenu() {
    if (gameState.demoEnabled == 1 && gameState.screenState == MainMenu)
        RestartIdleTimer();
}

// The title picture, held for five seconds, before the first screen.
void CMainWindow::ShowTitle() {
    Platform().RedrawWindow(plat::kRedrawValidate | plat::kRedrawNoErase);
    ClearScreen();
    plat::Canvas& canvas = Platform().GetCanvas();
    if (const plat::Image* title = canvas.LoadImage(kTitlePicture)) {
        canvas.StretchBitmap(kTitlePicture, {0, 0, title->width - 1, title->height - 1},
                             plat::kClientRect);
    }
    gameState.titlePending = 0;
    if (gameState.soundOn)
        Platform().PlaySound("start.wav", false);
    for (int i = 0; i < kTitleHoldSteps && !SkipTitleHold(); ++i)
        Platform().Sleep(kTitleHoldStepMs);
    Platform().RedrawWindow(plat::kRedrawErase);
}

void CMainWindow::OnEraseBkgnd() {
    if (gameState.titlePending == 1)
        ShowTitle();
    if (gameState.menuOnFirstPaint == 1 && gameState.screenState != EmailOpened) {
        ClearScreen();
        gameState.screenState = MainMenu;
        gameState.menuOnFirstPaint = 0;
        DrawMainMenu();
    } else {
        RepaintScreen();
    }
}

void CMainWindow::OnMouseMove(plat::Point p) {
    const int state = gameState.screenState;
    if (InMenuStateGroup(state)) {
        RestartIdleTimerOnMenu();
        HoverInfoScreen(state, p);
    } else {
        HoverGameScreen(p);
    }
}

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
    const int state = gameState.screenState;
    if (InMenuStateGroup(state)) {
        switch (state) {
            case MainMenu:
                MenuClick(p);
                break;
            case SplitScreenNotice:
                SplitScreenNoticeClick(p);
                break;
            case Options:
                OptionsClick(p);
                break;
            case EmailSetup:
                EmailSetupClick(p);
                break;
            case TopScores:
                TopScoresClick(p);
                break;
            case VersusSetup:
                PlayerSetupClick(p);
                break;
            case LevelSummary:
                LevelSummaryClick(p);
                break;
            case ShortcutKeys:
                ShortcutKeysClick(p);
                break;
            case EmailOpened:
                EmailOpenedClick(p);
                break;
            default:  // the credits, a demo lesson, the prompts: clicks do nothing
                break;
        }
        if (gameState.screenState == MainMenu) {
            if (!menuRegions[kMenuQuit].Contains(p)) {
                Platform().KillTimer(IdleTimer);
                if (gameState.demoEnabled == 1)
                    Platform().SetTimer(IdleTimer, kIdlePeriodMs);
            }
        } else if (gameState.screenState != state) {
            Platform().KillTimer(IdleTimer);
        }
    } else if (state == VersusGame) {
        VersusClick(p);
    } else if (state == LevelGame) {
        LevelClick(p);
    } else if (state == EmailTurn) {
        EmailClick(p);
    } else {
        PracticeClick(p);
    }
}

void CMainWindow::MenuClick(plat::Point p) {
    switch (MenuItemAt(p)) {
        case kMenuLevel:
            gameState.screenState = LevelGame;
            gameState.hotItem = 0;
            gameState.levelNumber = 1;
            ClearScreen();
            StartLevel(1);
            gameState.gameButtonHot = 0;
            DrawGoalsButton();
            break;
        case kMenuVersus:
            gameState.screenState = VersusSetup;
            gameState.hotItem = 0;
            ClearScreen();
            OpenPlayerSetup();
            break;
        case kMenuSplitScreen:
            gameState.screenState = SplitScreenNotice;
            gameState.hotItem = 0;
            ShowSplitScreenNotice();
            break;
        case kMenuPractice:
            gameState.screenState = PracticeGame;
            gameState.hotItem = 0;
            EnterPracticeMode();
            break;
        case kMenuOptions:
            gameState.screenState = Options;
            gameState.hotItem = 0;
            ShowOptions();
            break;
        case kMenuEmail:
            gameState.screenState = EmailSetup;
            gameState.hotItem = 0;
            OpenEmailSetup();
            break;
        case kMenuTopScores:
            gameState.screenState = TopScores;
            gameState.hotItem = 0;
            gameState.scoresSent = 0;
            ShowTopScores();
            break;
        case kMenuCredits:
            gameState.screenState = Credits;
            gameState.hotItem = 0;
            Platform().KillTimer(IdleTimer);
            RunCredits();
            break;
        case kMenuQuit:
            if (gameState.demoEnabled == 1) {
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
            if (gameState.demoEnabled == 1) {
                gameState.demoTick = 0;
                gameState.demoLesson = gameState.demoLesson % 5 + 1;
                ResetMoveCounters();
                gameState.boardNeedsFullDraw = 1;
                StartDemoLesson(gameState.demoLesson);
            }
            break;
        case DemoStepTimer:
            if (gameState.screenState == Demo)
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
    if (gameState.textEntryActive == 1)
        TextEntryChar(ch);
}

void CMainWindow::OnCommand(int id) {
    switch (id) {
        case plat::kCmdMinimize:
        case plat::kCmdMinimizeKeypad:
            Minimize();
            break;
        case plat::kCmdAnimationSpeed:
            if (gameState.screenState == Options)
                ToggleSpeed();
            break;
        case plat::kCmdClearScores:
            ClearScoresCommand();
            break;
        case plat::kCmdDemo:
            ToggleDemo();
            break;
        case plat::kCmdTitle:
            gameState.titlePending = gameState.titlePending == 1 ? 0 : 1;
            break;
        case plat::kCmdHint:
            ShowHint();
            break;
        case plat::kCmdCommandLine:
            ShowCommandLine();
            break;
        case plat::kCmdRedeal:
            if (gameState.screenState == PracticeGame && gameState.board[1][10] != 0) {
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

void CMainWindow::OnEscape() {
    auto toMenu = [] {
        gameState.screenState = MainMenu;
        DrawMainMenu();
    };
    auto arrow = [this] {
        setCurrentCursor(arrowCursor);
        ReassertCursor();
    };
    switch (gameState.screenState) {
        case SplitScreenNotice:
        case Options:
            toMenu();
            break;
        case TopScores:
            gameState.screenState = MainMenu;
            StopBannerTimer();
            DrawMainMenu();
            break;
        case LevelGame:
            gameState.screenState = MainMenu;
            setCurrentCursor(arrowCursor);
            DrawMainMenu();
            break;
        case VersusGame:
            gameState.screenState = MainMenu;
            arrow();
            DrawMainMenu();
            break;
        case PracticeGame:
        case VersusSetup:
            gameState.screenState = MainMenu;
            gameState.hotItem = 0;
            DrawMainMenu();
            break;
        case EmailSetup:
            gameState.textEntryActive = 0;
            gameState.addressField = 0;
            gameState.textEntryPurpose = 0;
            toMenu();
            break;
        case LevelSummary:
            gameState.screenState = LevelGame;
            gameState.summaryIsGoalsView = 0;
            ReturnFromLevelSummary();
            break;
        case ShortcutKeys:
            gameState.screenState = Options;
            gameState.hotItem = 0;
            gameState.optionsHot = 0;
            ShowOptions();
            break;
        case Demo:
            gameState.screenState = MainMenu;
            gameState.demoTick = 0;
            gameState.hotItem = 0;
            arrow();
            Platform().KillTimer(DemoStepTimer);
            Platform().KillTimer(DemoEndTimer);
            StopBannerTimer();
            DrawMainMenu();
            break;
        case EmailOpened:
        case EmailTurn:
        case EmailMoveSent:
            gameState.screenState = MainMenu;
            arrow();
            gameState.hotItem = 0;
            gameState.demoTick = 0;
            DrawMainMenu();
            break;
        case EmailNameEntry:
            BeginLocalEmailTurn(false);
            gameState.screenState = EmailTurn;
            break;
        case ScoreNameEntry:
            gameState.screenState = MainMenu;
            gameState.textEntryActive = 0;
            gameState.hotItem = 0;
            gameState.demoTick = 0;
            DrawMainMenu();
            break;
        case Credits:  // the credits see it when they look at the queue
            CreditsEscape();
            break;
        default:  // the main menu
            break;
    }
}

void CMainWindow::OnEnter() {
    if (gameState.textEntryActive != 1)
        return;
    switch (gameState.textEntryPurpose) {
        case 1:
        case 4:
            if (gameState.entryText.empty() || gameState.entryText.front() == '\n') {
                gameState.lastName = gameState.defaultName;
            } else {
                gameState.lastName = gameState.entryText;
                gameState.defaultName = gameState.entryText;
            }
            gameState.entryText.clear();
            FinishScoreEntry();
            break;
        case 6:
            if (gameState.addressField >= 1 && gameState.addressField <= 4) {
                gameState.emailAddress[gameState.addressField] = gameState.entryText;
                gameState.entryText.clear();
                gameState.textEntryActive = 0;
                gameState.addressField = 0;
                gameState.textEntryPurpose = 0;
            }
            break;
        case 17:
            if (gameState.emailSeatToMove >= 1 && gameState.emailSeatToMove <= 4) {
                gameState.seatName[gameState.emailSeatToMove] = gameState.entryText;
            }
            BeginLocalEmailTurn(true);
            break;
        default:
            break;
    }
}

void CMainWindow::Quit() {
    if (gameState.soundOn)
        Platform().PlaySound("exit.wav", true);
    Platform().SetCursor(arrowCursor);
    Platform().DestroyWindow();
}

void CMainWindow::Minimize() {
    Platform().MinimizeWindow();
}
