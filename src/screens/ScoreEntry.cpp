// The name entry after a game that earned a place in a top-ten list, the
// typed name, and the entry of the score once Enter has taken the name.

#include "app/ScreenOps.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/Colours.h"
#include "presentation/Layout.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "screens/TopScores.h"
#include "storage/Scores.h"

using namespace screens;

namespace {

constexpr plat::Rect kEntryRect{250, 281, 550, 330};
// The name may take at most this many bytes, the width of a name in the
// top-scores file.
constexpr size_t kMaxNameBytes = 10;
constexpr unsigned kBackspace = 8;

void DrawEntry(plat::Colour colour) {
    TextOnBlack(gameState.entryText, kEntryRect, plat::kTextLeft, mediumFont, colour);
}

// The character as UTF-8.
std::string Utf8(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// A character typed at the top-score name prompt.
void ScoreNameChar(unsigned ch) {
    std::string& text = gameState.entryText;
    if (ch == kBackspace) {
        if (text.empty()) {
            return;
        }
        DrawEntry(plat::kBlack);
        // Remove the whole last character, however many bytes it takes.
        size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.erase(end);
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

}  // namespace

void ShowScoreEntry(int list) {
    auto& s = gameState;
    const bool level = list == kLevelScores;
    s.textEntryPurpose = list;
    ClearScreen();

    TextOnBlack(level ? "Level Mode Top Scores" : "Practice Mode Top Scores", {60, 5, 560, 55},
                plat::kTextCenter, largeFont, kRed);
    Text(level ? "Congratulations!\nYou've made the Level Mode High Score list!!"
               : "Congratulations!\nYou've made the Practice Mode High Score list!!",
         {10, 60, 580, 130}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kGreen);
    if (level) {
        Text("Your Score: " + std::to_string(s.displayScore) +
                 "   Highest Level: " + std::to_string(s.levelNumber),
             {60, 145, 560, 180}, plat::kTextCenter, smallFont, kCyan);
        Text("Biggest Combo: " + std::to_string(s.runBestCombo) +
                 "   Number of Singles: " + std::to_string(s.runSingles),
             {60, 185, 560, 215}, plat::kTextCenter, smallFont, kCyan);
    } else {
        Text("Your Score: " + std::to_string(s.displayScore), {60, 145, 560, 180},
             plat::kTextCenter, mediumFont, kCyan);
        if (s.displaySingles == 0) {
            Text("No Singles - Double Score Bonus!", {30, 185, 560, 220}, plat::kTextCenter,
                 mediumFont, kCyan);
        }
    }
    Text((level ? "Overall Rating:  " : "Practice Mode Rating:  ") +
             RatingTitle(level ? kLevelScores : kPracticeScores, s.displayScore),
         {60, 225, 560, 275}, plat::kTextCenter, mediumFont, kOrange);
    if (SoundIsOn()) {
        plat::ThePlatform().PlaySound(level ? "cheers2.wav" : "cheers.wav", false);
    }
    Text("Enter your name: ", {20, 280, 250, 325}, plat::kTextLeft, mediumFont, kWhite);
}

void TextEntryChar(unsigned ch) {
    switch (gameState.textEntryPurpose) {
        case kLevelScores:
        case kPracticeScores:
            ScoreNameChar(ch);
            break;
        default:  // the e-mail set-up's fields have their own entry
            break;
    }
}

void FinishScoreEntry() {
    auto& s = gameState;
    if (s.lastName.empty() || s.lastName.front() == '\n') {
        s.lastName = s.defaultName;
    }
    const int list = s.textEntryPurpose;
    s.screenState = list == kLevelScores ? LevelGame : PracticeGame;
    s.textEntryPurpose = 0;
    s.textEntryActive = 0;
    AddTopScore(list);
    ClearScreen();
    if (list == kLevelScores) {
        ShowPlayAgainPrompt();
        DrawScoreSideList(kLevelScores);
    } else {
        DrawScoreSideList(kPracticeScores);
        ShowPlayAgainPrompt();
        DrawScorePanel(kPracticeScores);
    }
}
