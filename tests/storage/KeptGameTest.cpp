// The kept game's file: what it writes is what it reads back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Presets.h"
#include "session/GameSession.h"
#include "storage/KeptGame.h"

namespace {

KeptGameRecord Kept(ScoreMode mode, const BoardOrigin& origin) {
    KeptGameRecord kept;
    kept.session.mode = mode;
    kept.session.origin = origin;
    return kept;
}

// Every kind of board, both modes, a run carried into a later level (a score below zero among
// its counts), moves taken back after the played ones: each reads back as it was written, in
// armoured lines that a text editor or a mail leaves alone.
TEST(KeptGameTest, WhatIsWrittenReadsBack) {
    std::vector<KeptGameRecord> records;
    records.push_back(Kept(ScoreMode::Practice, NumberedBoard(0)));
    KeptGameRecord undone = Kept(ScoreMode::Practice, NumberedBoard(999999999));
    undone.session.log = {{{1, 10}, 1}, {{4, 6}, 1}, {{10, 1}, 1}};
    undone.session.played = 1;
    undone.session.undoUsed = true;
    records.push_back(undone);
    KeptGameRecord run = Kept(ScoreMode::Level, NumberedBoard(4711));
    // Level 7 with its goals, and the run's singles, biggest group, columns, moves and score.
    run.session.levelStart = {7, 25, 5, 5, 50, 3750, 0, 0, 0, 0, 0, 3, 21, 6, 312, -250};
    run.session.startScore = -250;
    run.session.startSingles = 3;
    run.session.log = {{{2, 9}, 0}};
    run.session.played = 1;
    run.comboShown = true;
    records.push_back(run);
    KeptGameRecord layout = Kept(ScoreMode::Level, LevelLayoutBoard(10));
    layout.session.levelStart.levelNumber = 10;
    const LevelGoals goals = GoalsForLevel(10);
    layout.session.levelStart.goalBiggestCombo = goals.biggestCombo;
    layout.session.levelStart.goalMaxSingles = goals.maxSingles;
    layout.session.levelStart.goalColumnBonus = goals.columnBonus;
    layout.session.levelStart.goalMaxMoves = goals.maxMoves;
    layout.session.levelStart.goalLevelScore = goals.levelScore;
    records.push_back(layout);
    Board given;
    PlaceLevelLayout(given, 3, true);
    given.board[4][1] = 0;
    BoardOrigin cells = GivenBoard(given);
    cells.number = 42;
    records.push_back(Kept(ScoreMode::Practice, cells));
    records.push_back(Kept(ScoreMode::Practice, DemoLessonBoard(2)));

    for (const KeptGameRecord& record : records) {
        const std::string bytes = KeptGameBytes(record);
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find('\n', start);
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - start, 78u);
            for (std::size_t i = start; i < end; ++i) {
                EXPECT_TRUE(bytes[i] > ' ' && bytes[i] < 127) << static_cast<int>(bytes[i]);
            }
            start = end + 1;
        }
        const KeptGameText text = ParseKeptGame(bytes);
        ASSERT_TRUE(text.record) << text.why;
        EXPECT_TRUE(*text.record == record);
    }
}

}  // namespace
