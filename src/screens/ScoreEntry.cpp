// The name entry after a game that earned a place in a top-ten list, the
// typed name, and the entry of the score once Enter has taken the name.

#include "screens/ScoreEntry.h"

#include "presentation/Colours.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "screens/TopScores.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

using namespace screens;

namespace {

constexpr plat::Rect kEntryRect{250, 281, 550, 330};
// The name may take at most this many bytes, the width of a name in the
// top-scores file.
constexpr size_t kMaxNameBytes = 10;
constexpr unsigned kBackspace = 8;

void DrawEntry(plat::Colour colour) {
    TextOnBlack(gameState.entry.entryText, kEntryRect, plat::kTextLeft, mediumFont, colour);
}

// A character typed at the top-score name prompt.
void ScoreNameChar(unsigned ch) {
    std::string& text = MutableEntry().entryText;
    if (ch == kBackspace) {
        if (text.empty()) {
            return;
        }
        DrawEntry(plat::kBlack);
        EraseLastCharacter(text);
        DrawEntry(kBlue);
        return;
    }
    const std::string typed = Utf8(ch);
    if (text.size() + typed.size() > kMaxNameBytes) {
        return;
    }
    text += typed;
    DrawEntry(kBlue);
}

// The list the open name is for.
ScoreList ListOfTheEntry() {
    return gameState.entry.textEntryPurpose == LevelScoreName ? kLevelScores : kPracticeScores;
}

}  // namespace

void ShowScoreEntry(ScoreList list) {
    const bool level = list == kLevelScores;
    MutableEntry().textEntryPurpose = level ? LevelScoreName : PracticeScoreName;
    ClearScreen();

    TextOnBlack(level ? "Level Mode Top Scores" : "Practice Mode Top Scores", {60, 5, 560, 55},
                plat::kTextCenter, largeFont, kRed);
    Text(level ? "Congratulations!\nYou've made the Level Mode High Score list!!"
               : "Congratulations!\nYou've made the Practice Mode High Score list!!",
         {10, 60, 580, 130}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kGreen);
    if (level) {
        Text("Your Score: " + std::to_string(gameState.session.Position().displayScore) +
                 "   Highest Level: " + std::to_string(gameState.session.Level().levelNumber),
             {60, 145, 560, 180}, plat::kTextCenter, smallFont, kCyan);
        Text("Biggest Combo: " + std::to_string(gameState.session.Level().runBestCombo) +
                 "   Number of Singles: " + std::to_string(gameState.session.Level().runSingles),
             {60, 185, 560, 215}, plat::kTextCenter, smallFont, kCyan);
    } else {
        Text("Your Score: " + std::to_string(gameState.session.Position().displayScore),
             {60, 145, 560, 180}, plat::kTextCenter, mediumFont, kCyan);
        if (gameState.session.Position().displaySingles == 0) {
            Text("No Singles - Double Score Bonus!", {30, 185, 560, 220}, plat::kTextCenter,
                 mediumFont, kCyan);
        }
    }
    Text((level ? "Overall Rating:  " : "Practice Mode Rating:  ") +
             RatingTitle(level ? kLevelScores : kPracticeScores,
                         gameState.session.Position().displayScore),
         {60, 225, 560, 275}, plat::kTextCenter, mediumFont, kOrange);
    if (SoundIsOn()) {
        plat::ThePlatform().PlaySound(level ? "cheers2.wav" : "cheers.wav", false);
    }
    Text("Enter your name: ", {20, 280, 250, 325}, plat::kTextLeft, mediumFont, kWhite);
}

void FinishScoreEntry() {
    if (gameState.entry.lastName.empty() || gameState.entry.lastName.front() == '\n') {
        MutableEntry().lastName = gameState.entry.defaultName;
    }
    const ScoreList list = ListOfTheEntry();
    ChangeScreen(list == kLevelScores ? ScreenState::LevelGame : ScreenState::PracticeGame);
    MutableEntry().textEntryPurpose = NoTextEntry;
    MutableEntry().textEntryActive = false;
    AddTopScore(list);
    if (list == kLevelScores) {
        ClearScreen();
        ShowPlayAgainPrompt();
        DrawScoreSideList(kLevelScores);
    } else {
        ShowPracticeGameOver();
    }
}

namespace {

// Enter at the prompt: the typed name, or the name offered when nothing was
// typed, goes into the list.
void ScoreNameEnter() {
    if (gameState.entry.entryText.empty() || gameState.entry.entryText.front() == '\n') {
        MutableEntry().lastName = gameState.entry.defaultName;
    } else {
        MutableEntry().lastName = gameState.entry.entryText;
        MutableEntry().defaultName = gameState.entry.entryText;
    }
    MutableEntry().entryText.clear();
    FinishScoreEntry();
}

// Escape: back to the main menu, the score not entered.
void ScoreNameEscape() {
    ChangeScreen(ScreenState::MainMenu, kClearDemoTick);
    MutableEntry().textEntryActive = false;
    DrawMainMenu();
}

// The prompt again, with what has been typed so far.
void ScoreNameRepaint() {
    ClearScreen();
    MutableEntry().textEntryActive = true;
    ShowScoreEntry(ListOfTheEntry());
    if (!gameState.entry.entryText.empty()) {
        DrawEntry(kBlue);
    }
}

}  // namespace

const ScreenRecord scoreNameEntryScreen{
    .state = ScreenState::ScoreNameEntry,
    .escape = ScoreNameEscape,
    .repaint = ScoreNameRepaint,
    .purposes = {LevelScoreName, PracticeScoreName},
    .enter = ScoreNameEnter,
    .typed = ScoreNameChar,
};
