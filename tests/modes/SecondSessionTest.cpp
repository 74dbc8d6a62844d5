// A second game session beside the live one: a whole Practice game played in a session of its
// own while a Practice game is on the screen, and the live session left as it was.

#include <random>
#include <vector>

#include "ModesFixture.h"
#include "platform/HeadlessPlatform.h"
#include "session/GameSession.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace second_session {
namespace {

constexpr plat::Point kPracticeRegion{370, 220};

class SecondSessionTest : public ModeTest {
  protected:
    void Take(int column, int row) {
        ClickCell(column, row);
        ClickCell(column, row);
    }
    // A random cell that holds a piece.
    static Cell AnyPiece(const GameSession& session, std::mt19937& pick) {
        Cell cell;
        do {
            cell = {1 + static_cast<int>(pick() % 10), 1 + static_cast<int>(pick() % 10)};
        } while (session.At(cell.column, cell.row) == 0);
        return cell;
    }
};

TEST_F(SecondSessionTest, APracticeGameInASecondSessionLeavesTheLiveOneAlone) {
    Start();
    platform->nextFreshBits = 8080;
    Click(kPracticeRegion);
    ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    std::mt19937 pick(8080);
    for (int move = 0; move < 3; ++move) {
        const Cell cell = AnyPiece(gameState.session, pick);
        Take(cell.column, cell.row);
    }
    const Cell selected = AnyPiece(gameState.session, pick);
    ClickCell(selected.column, selected.row);  // a group stands selected
    ASSERT_EQ(gameState.session.Log().size(), 3u);
    platform->ClearRecords();
    const GameSession live = gameState.session;
    const std::vector<uint32_t> shown = Pixels();

    // The same board from its number, played out to the end with moves of its own.
    GameSession second;
    second.Begin(ScoreMode::Practice, gameState.session.Origin());
    while (second.PiecesLeft()) {
        const Cell cell = AnyPiece(second, pick);
        second.MarkGroupAt(cell);
        second.Take(cell, 0);
        if (second.PiecesLeft() && pick() % 4 == 0) {
            ASSERT_TRUE(second.Undo());
        }
    }
    second.FinishPractice();
    EXPECT_TRUE(second.UndoUsed());

    EXPECT_TRUE(gameState.session == live);
    EXPECT_FALSE(gameState.session.UndoUsed());
    EXPECT_TRUE(Pixels() == shown);
    EXPECT_TRUE(platform->sounds.empty());
    EXPECT_TRUE(platform->waits.empty());

    // The live game's own three moves, made in another session, score as they did on the screen.
    GameSession again;
    again.Begin(ScoreMode::Practice, live.Origin());
    for (const LoggedMove& move : live.Log()) {
        again.Take(move.cell, move.seat);
    }
    EXPECT_EQ(again.Position().displayScore, live.Position().displayScore);
    EXPECT_EQ(again.Position().displaySingles, live.Position().displaySingles);

    // And the live game plays on.
    ClickCell(selected.column, selected.row);
    EXPECT_EQ(gameState.session.Log().size(), 4u);
}

}  // namespace
}  // namespace second_session
