// For the Windows edition's flow tests: a Practice board that the simplest
// player (the largest group first) plays out to a score above zero, and the
// cells that player clicks, each twice.
//   wine_board_moves.exe FIRST
// prints "board N" for the first such board number from FIRST on, then one
// "move COLUMN ROW" line a move, then "score S".

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"

namespace {

struct Play {
    std::vector<Cell> moves;
    int score = 0;
};

Play PlayLargestFirst(std::uint32_t number) {
    Board b;
    DealBoard(b, number);
    Play play;
    bool single = false;
    while (PiecesLeft(b)) {
        Cell best;
        int bestSize = 0;
        for (int c = 1; c <= kBoardSize; ++c) {
            for (int r = 1; r <= kBoardSize; ++r) {
                Board copy = b;
                const int size = MarkGroup(copy, c, r);
                if (size > bestSize) {
                    bestSize = size;
                    best = Cell{c, r};
                }
            }
        }
        const MoveResult m = ApplyMove(b, best);
        single = single || m.removed == 1;
        play.score += m.groupPoints + m.bonus;
        play.moves.push_back(best);
    }
    if (!single)
        play.score *= 2;
    return play;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t number =
        argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
    for (;; ++number) {
        const Play play = PlayLargestFirst(number);
        if (play.score <= 0)
            continue;
        std::printf("board %u\n", static_cast<unsigned>(number));
        for (const Cell& cell : play.moves)
            std::printf("move %d %d\n", cell.column, cell.row);
        std::printf("score %d\n", play.score);
        return 0;
    }
}
