// The top-scores page: both lists with their ratings, the banner that
// alternates the two first places, the four buttons, and Ctrl+C.

#include "screens/TopScores.h"

#include <iterator>

#include "board/Board.h"
#include "mail/Mail.h"
#include "presentation/BoardPainting.h"
#include "presentation/GameButtons.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/LetterGap.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScoreSideList.h"
#include "presentation/ScreenChange.h"
#include "presentation/ScreenRecord.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Integration.h"
#include "storage/Publisher.h"
#include "storage/Scores.h"

using namespace screens;

namespace {

constexpr char kScoresCaption[] = "QIRO Vortle High Scores";
constexpr char kScoresSubmitted[] =
    "Your scores have been successfully submitted for posting online!";

// A row covers scores up to and including its bounds, one for each kind of list.
struct Rating {
    const char* title;
    int levelBound;
    int practiceBound;
};

// RatingTitle takes the first row whose bound fits, so both bound columns must keep rising down
// the table. A score of 1250 is a Beginner in Level Mode (1250 <= 1250) but a Freshman in Practice
// Mode, where 900 is too low and 1375 fits.
constexpr Rating kRatings[] = {
    {"Puzzled", 500, 450},       {"Beginner", 1250, 900},     {"Freshman", 2350, 1375},
    {"Novice", 3275, 1776},      {"Amateur", 4455, 2118},     {"Apprentice", 5544, 2486},
    {"Rookie", 6789, 2772},      {"Sophomore", 8000, 3000},   {"Junior", 9591, 3356},
    {"Associate", 11111, 3636},  {"Contestant", 13579, 3938}, {"Player", 16161, 4444},
    {"Specialist", 18765, 4949}, {"Senior", 20915, 5321},     {"Veteran", 23456, 5678},
    {"Competitor", 26240, 6000}, {"Enthusiast", 28261, 6543}, {"Gamer", 30303, 6969},
    {"Contender", 32923, 7473},  {"Winner", 35791, 7890},     {"Pro", 38383, 8421},
    {"All-Star", 41414, 8765},   {"Hero", 44444, 9292},       {"Ace", 47748, 9643},
    {"Champion", 50505, 10101},  {"Expert", 54321, 10801},    {"Whiz", 57913, 11567},
    {"Genius", 61234, 12211},    {"Virtuoso", 67890, 13000},  {"Vortle Master", 82384, 13500},
    {"Zandeo", 91397, 15000},
};

constexpr plat::Colour kLightBlue = plat::Rgb(128, 128, 255);

// ShowTopScores draws the first places in these two rectangles and BannerTick overdraws them
// there. Both must use the same ones, or the blackened text would miss the old letters.
constexpr plat::Rect kLevelTopRect{3, 80, 245, 115};
constexpr plat::Rect kPracticeTopRect{250, 80, 485, 115};

// The click rectangle lies a few pixels inside the drawn one, so the outer edge of a drawn button
// does not react.
struct ScoreButton {
    const char* text;
    plat::Rect drawn;
    plat::Rect clicked;
    plat::Colour colour;
};

// The order is fixed: TopScoresClick picks its action by index, and topScoresHot holds the index
// plus 1.
constexpr ScoreButton kScoreButtons[4] = {
    {"Send in\nScores", {490, 45, 585, 105}, {495, 45, 580, 101}, kRed},
    {"Online\nScores", {490, 120, 585, 180}, {495, 120, 580, 177}, kLightBlue},
    {"Reset\nScores", {490, 195, 585, 255}, {495, 195, 580, 252}, kYellow},
    {"Main\nMenu", {490, 270, 585, 330}, {495, 270, 580, 327}, kGreen},
};

// Declared ahead because ShowTopScores calls it before its definition further down.
void DrawScoreButtons();

// The number (1..4) of the button whose click rectangle holds the point, or 0.
int ButtonAt(plat::Point p) {
    for (int i = 0; i < static_cast<int>(std::size(kScoreButtons)); ++i) {
        if (kScoreButtons[i].clicked.Contains(p)) {
            return i + 1;
        }
    }
    // 0 is also the value topScoresHot has when no button is lit, so hovering can store this
    // result as it is.
    return 0;
}

// "#1: 1234 Puzzled": the rank-1 line with its stored title.
std::string TitleForm(const TopScoreEntry& top, const std::string& title) {
    // No blank is added here because the stored title brings its own, as DrawTopLine builds it. An
    // empty list has the title " " and shows "#1: 0 ".
    return "#1: " + std::to_string(top.score) + title;
}

// "#1: 1234 Name": the rank-1 line with the player's name.
std::string NameForm(const TopScoreEntry& top) {
    return "#1: " + std::to_string(top.score) + " " + top.name;
}

// A score of 0 marks an unused place, which shows neither name nor rating. A Level Mode score of
// 1300 at rank 2 gives "#2: 1300 Name (Freshman)".
std::string RankLine(int rank, const TopScoreEntry& entry, ScoreList list) {
    std::string line = "#" + std::to_string(rank) + ": " + std::to_string(entry.score);
    if (entry.score == 0) {
        return line + " ";
    }
    return line + " " + entry.name + " (" + RatingTitle(list, entry.score) + ")";
}

// Colours ranks 2 and below; the first place is drawn in white by DrawTopLine.
plat::Colour RankColour(int rank) {
    if (rank <= 3) {
        return kOrange;
    }
    if (rank <= 5) {
        return kGreen;
    }
    if (rank <= 7) {
        return kMagenta;
    }
    return kYellow;
}

// The rank-1 line of one list; returns the title it shows.
std::string DrawTopLine(const TopScoreEntry& top, ScoreList list, plat::Rect rect) {
    const std::string title = top.score == 0 ? " " : " " + RatingTitle(list, top.score);
    Text(TitleForm(top, title), rect, plat::kTextLeft, smallFont, kWhite);
    return title;
}

// The banner's swap on one list's rank-1 line: the old form is blackened,
// the new one drawn in white.
void SwapTopLine(const std::string& oldForm, const std::string& newForm, plat::Rect rect) {
    // The two forms can differ in length, so the old one is painted out first. In the other order
    // the black text would damage the new line.
    TextOnBlack(oldForm, rect, plat::kTextLeft, smallFont, plat::kBlack);
    TextOnBlack(newForm, rect, plat::kTextLeft, smallFont, kWhite);
}

}  // namespace

std::string RatingTitle(ScoreList list, int score) {
    for (const Rating& rating : kRatings) {
        // Any list other than kLevelScores is rated by the practice bounds.
        const int bound = list == kLevelScores ? rating.levelBound : rating.practiceBound;
        if (score <= bound) {
            return rating.title;
        }
    }
    // Reached only above the last row: from 91398 in Level Mode and from 15001 in Practice Mode.
    return "Cheater";
}

bool SendInScores() {
    const mail::SendResult result = SendScoresMail();
    // On failure the box shows the text that came back with the send result. The scoresSent flag
    // is left to the caller.
    plat::ThePlatform().MessageBox(result.Sent() ? kScoresSubmitted : result.text, kScoresCaption);
    return result.Sent();
}

void ShowTopScores() {
    plat::Platform& platform = plat::ThePlatform();
    ClearScreen();
    platform.SetTimer(BannerTimer, kBannerPeriodMs);
    // With both first places empty the banner has nothing to alternate, so its timer stops again.
    // One filled list is enough to keep it running, and BannerTick then skips the empty one.
    if (levelList[1].score == 0 && practiceList[1].score == 0) {
        platform.KillTimer(BannerTimer);
    }
    MutableTopScores().bannerPhase = 2;

    // The two O of the title are spinning pieces in the gaps of its blanks;
    // they grow for 20 steps, to frame 24 at most.
    constexpr const char* kTitle = "T  p  Sc  res";
    constexpr plat::Rect kTitleRect{60, 0, 535, 45};
    Text(kTitle, kTitleRect, plat::kTextCenter, largeFont, kOrange);
    // The numbers 1 and 8 match the positions of the first blank in the two gaps: T is at 0 with
    // blanks at 1 and 2, and "Sc" is at 6 and 7 with blanks at 8 and 9. A change to the title's
    // text needs them changed too.
    const GapPiece first = PieceInGap(kTitle, kTitleRect, plat::kTextCenter, largeFont, 1, "o", 24);
    const GapPiece second =
        PieceInGap(kTitle, kTitleRect, plat::kTextCenter, largeFont, 8, "o", 24);
    // Both pieces advance in the same step, so they grow together. The loop holds the function for
    // at least 20 times 10 ms before the lists appear.
    for (int frame = 1; frame <= 20; ++frame) {
        DrawFrameAt(first.at.x, first.at.y, kOrangePieces, GrowStepFrame(frame, first.restFrame),
                    1);
        DrawFrameAt(second.at.x, second.at.y, kOrangePieces, GrowStepFrame(frame, second.restFrame),
                    1);
        platform.Sleep(10);
    }

    Text("Level Mode", {10, 44, 245, 78}, plat::kTextLeft, mediumFont, kRed);
    Text("Practice Mode", {250, 44, 485, 78}, plat::kTextLeft, mediumFont, plat::Rgb(0, 0, 255));

    // The titles are kept because BannerTick must repeat exactly the text drawn here in order to
    // black it out.
    MutableTopScores().levelTopTitle = DrawTopLine(levelList[1], kLevelScores, kLevelTopRect);
    MutableTopScores().practiceTopTitle =
        DrawTopLine(practiceList[1], kPracticeScores, kPracticeTopRect);

    const plat::FontHandle listFont = Screen().CreateFont({24, 8, 550, plat::FontFace::Vortle});
    for (int k = 2; k <= kTopScoreRanks; ++k) {
        // Rows are 24 pixels high and follow the first place without a gap: rank 2 runs from 115
        // to 139, and 115 is the bottom of the rank-1 rectangles.
        const int top = 24 * k + 67;
        const int bottom = 24 * k + 91;
        Text(RankLine(k, levelList[k], kLevelScores), {7, top, 245, bottom}, plat::kTextLeft,
             listFont, RankColour(k));
        Text(RankLine(k, practiceList[k], kPracticeScores), {255, top, 485, bottom},
             plat::kTextLeft, listFont, RankColour(k));
    }

    // In any other state, such as a demo lesson, the lists appear without the buttons.
    if (gameState.screenState == ScreenState::TopScores) {
        DrawScoreButtons();
    }
    if (SoundIsOn() && gameState.screenState != ScreenState::Demo) {
        // One filled first place in either list is enough for the cheers.
        const bool any = levelList[1].score != 0 || practiceList[1].score != 0;
        platform.PlaySound(any ? "cheers.wav" : "boos.wav", false);
    }
}

namespace {

void DrawScoreButtons() {
    for (int i = 0; i < static_cast<int>(std::size(kScoreButtons)); ++i) {
        const ScoreButton& button = kScoreButtons[i];
        plat::Colour colour = gameState.view.topScoresHot == i + 1 ? kWhite : button.colour;
        // Tested after the hot colour, so the Send button stays grey once used, even under the
        // mouse.
        if (i == 0 && gameState.topScores.scoresSent) {
            colour = kGrey;
        }
        TextOnBlack(button.text, button.drawn, plat::kTextCenter, smallFont, colour);
    }
}

// Online Scores: the window goes down, the publisher's page opens in the
// browser. Without a browser to open it, the window comes back and a box
// says so.
void OpenScoresPage() {
    plat::Platform& platform = plat::ThePlatform();
    platform.MinimizeWindow();
    const std::string page = publisherSettings.topScoresPageUrl;
    // The lambda works on these locals by reference and the result is read straight after RunBusy,
    // so the work has to be finished when that call returns.
    int opened = 0;
    // The desktop may take a moment to answer: the window stays live.
    platform.RunBusy([&page, &opened] { opened = OpenWebPage(page); });
    // On success the window stays minimized behind the browser.
    if (opened)
        return;
    platform.RestoreWindow();
    platform.MessageBox("No web browser could be started to show the top scores page:\n" + page +
                            "\n\nInstall a web browser, or open that page in yours.",
                        kScoresCaption);
}

void TopScoresClick(plat::Point p) {
    if (kScoreButtons[0].clicked.Contains(p)) {
        if (!gameState.topScores.scoresSent) {
            // Set before the mail is attempted, so a further click finds the flag and does
            // nothing, whatever SendInScores returns.
            MutableTopScores().scoresSent = true;
            TextOnBlack(kScoreButtons[0].text, kScoreButtons[0].clicked, plat::kTextCenter,
                        smallFont, kGrey);
            SendInScores();
        }
    } else if (kScoreButtons[1].clicked.Contains(p)) {
        OpenScoresPage();
    } else if (kScoreButtons[2].clicked.Contains(p)) {
        ClearTopScores();
        // The page is built again from the start, so the empty lists also stop the banner timer
        // there.
        ShowTopScores();
    } else if (kScoreButtons[3].clicked.Contains(p)) {
        // BannerTick does not check which screen is up, so a timer left running would draw the
        // first places over the menu.
        StopBannerTimer();
        ChangeScreen(ScreenState::MainMenu);
        DrawMainMenu();
    }
}

void TopScoresEscape() {
    ChangeScreen(ScreenState::MainMenu);
    StopBannerTimer();
    DrawMainMenu();
}

void TopScoresRepaint() {
    ClearScreen();
    // Cleared before the page is drawn, because DrawScoreButtons would otherwise paint the
    // formerly hot button white.
    MutableView().hotItem = 0;
    MutableView().topScoresHot = 0;
    ShowTopScores();
}

void TopScoresHover(plat::Point p) {
    const int button = ButtonAt(p);
    // Redraws only when the button changes, not on every mouse movement. Moving off all buttons
    // gives 0, which restores the last one's own colour.
    if (button != gameState.view.topScoresHot) {
        MutableView().topScoresHot = button;
        DrawScoreButtons();
    }
}

// The four buttons, top to bottom; Enter clicks the lit one.
bool TopScoresKey(const plat::KeyStroke& key) {
    const int count = static_cast<int>(std::size(kScoreButtons));
    if (const int step = KeyStep(key); step != 0) {
        // The hot number counts from 1 and StepIndex from 0, so it is converted both ways. Button
        // 2 goes in as index 1, and a returned 2 lights button 3; with none lit, -1 goes in.
        MutableView().topScoresHot = StepIndex(gameState.view.topScoresHot - 1, count, step) + 1;
        DrawScoreButtons();
        return true;
    }
    // The range test protects the array index below; with no button lit, Enter is reported as not
    // handled.
    if (key.key == plat::Key::Enter && gameState.view.topScoresHot >= 1 &&
        gameState.view.topScoresHot <= count) {
        // Goes through the mouse handler with a point inside the button, so key and click share
        // one set of actions.
        TopScoresClick(Centre(kScoreButtons[gameState.view.topScoresHot - 1].clicked));
        return true;
    }
    return false;
}

}  // namespace

// The handlers are private to this file; other code reaches them through this record.
const ScreenRecord topScoresScreen{
    .state = ScreenState::TopScores,
    .click = TopScoresClick,
    .escape = TopScoresEscape,
    .repaint = TopScoresRepaint,
    .hover = TopScoresHover,
    .key = TopScoresKey,
};

void BannerTick() {
    // From phase 1 a tick draws the names and sets phase 2; from any other value it draws the
    // titles and sets phase 1.
    const bool toNames = gameState.topScores.bannerPhase == 1;
    MutableTopScores().bannerPhase = toNames ? 2 : 1;
    auto swap = [toNames](const TopScoreEntry& top, const std::string& title, plat::Rect rect) {
        // An empty list has no name to show, so its line stays as drawn.
        if (top.score == 0) {
            return;
        }
        if (toNames) {
            SwapTopLine(TitleForm(top, title), NameForm(top), rect);
        } else {
            SwapTopLine(NameForm(top), TitleForm(top, title), rect);
        }
    };
    swap(levelList[1], gameState.topScores.levelTopTitle, kLevelTopRect);
    swap(practiceList[1], gameState.topScores.practiceTopTitle, kPracticeTopRect);
}

void ClearScoresCommand() {
    // The lists are emptied on every screen; the switch only decides what is drawn again.
    ClearTopScores();
    switch (gameState.screenState) {
        case ScreenState::TopScores:
            ShowTopScores();
            break;
        case ScreenState::PracticeGame:
            ClearScreen();
            MutableEntry().textEntryActive = false;
            DrawBoardOrPlayAgain(!gameState.session.PiecesLeft());
            DrawScoreSideList(kPracticeScores);
            break;
        case ScreenState::LevelGame:
            // While a level still has pieces nothing is redrawn, so the board in play is not
            // disturbed.
            if (!gameState.session.PiecesLeft()) {
                MutableEntry().textEntryActive = false;
                ClearScreen();
                ShowPlayAgainPrompt();
                DrawScoreSideList(kLevelScores);
            }
            break;
        default:
            break;
    }
}
