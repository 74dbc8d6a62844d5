/*
 * Writes a column of text lines between x 378 and 610: a title, one line per rank of the chosen
 * list, and below them the figures of the current position from gameState.session. Each line is
 * built as a string and handed to SideLine, which fixes font, colour and horizontal extent. An
 * unknown list value returns before anything is drawn.
 */
#include "presentation/ScoreSideList.h"

#include <string>

#include "board/Scoring.h"
#include "platform/Platform.h"
#include "presentation/Layout.h"
#include "presentation/ScorePanel.h"
#include "state/GameState.h"
#include "storage/Scores.h"

namespace {

constexpr int kLeft = 378;
constexpr int kRight = 610;

void SideLine(const std::string& text, int top, int bottom) {
    const plat::TextStyle style{panelFont, plat::Rgb(255, 128, 0), plat::BkMode::Transparent,
                                plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(text, {kLeft, top, kRight, bottom}, plat::kTextLeft,
                                             style);
}

// An entry named "NONE" ends after its score. Otherwise rank 3 with 4812 points at level 7 reads "
// #3: 4812 - Ann, Level 7".
std::string RankLine(int rank, const TopScoreEntry& entry, bool withLevel) {
    std::string line =
        (rank < 10 ? "  #" : " #") + std::to_string(rank) + ": " + std::to_string(entry.score);
    if (entry.name == "NONE") {
        return line + " ";
    }
    line += " - " + entry.name;
    if (withLevel) {
        line += ", Level " + std::to_string(entry.level);
    }
    return line;
}

std::string ComboValue(int n) {
    if (n == 0) {
        return "0: 0";
    }
    if (n == 1) {
        return "1: -100";
    }
    return std::to_string(n) + ": " + std::to_string(GroupScore(n));
}

}  // namespace

void DrawScoreSideList(ScoreList list) {
    if (list != kLevelScores && list != kPracticeScores) {
        return;
    }
    const bool level = list == kLevelScores;
    SideLine(level ? " Level Mode High Scores:  :)" : " Practice Mode High Scores  :)", 5, 35);
    const TopScoreEntry* entries = level ? levelList : practiceList;
    // Ranks count from 1 and index the list directly, so element 0 is not shown.
    for (int k = 1; k <= kTopScoreRanks; ++k) {
        // Rank 10 spans 245 to 265, just above the bonus line at 272; an eleventh would run into
        // it.
        const int top = 38 + 23 * (k - 1);
        SideLine(RankLine(k, entries[k], level), top, top + 20);
    }

    SideLine(" Your Score: " + std::to_string(gameState.session.Position().displayScore), 318, 338);
    SideLine(" Current Combo: " + ComboValue(gameState.session.Position().selectionSize), 295, 315);
    const int k = gameState.session.Position().selectionColumns;
    if (k > 0) {
        SideLine(" Column Bonus: " + std::to_string(k) + ": " + std::to_string(ColumnBonus(k)), 272,
                 292);
    }
    if (!level) {
        DrawPracticeNote();
    }
}
