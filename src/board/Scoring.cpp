/*
 * Works out what a removed group earns, which combo sound goes with it and whose turn follows, all
 * from the arguments, except that NextPlayerInPlay first recounts the board so that
 * NextSeatWithColour reads current colour counts.
 */
#include "board/Scoring.h"

#include "board/Board.h"

// A group of 5 scores 4 * 19 = 76. For n = 1 the formula gives -4, so a single needs a price of
// its own, as in ReplayedMovePoints.
int GroupScore(int n) {
    return 4 * (n * n - n - 1);
}

int ColumnBonus(int k) {
    return 25 * k * (k + 1) / 2;
}

std::string ComboSound(ScoreMode mode, int size, bool own, int goalBiggestCombo) {
    const bool oneMover = mode == ScoreMode::Practice || mode == ScoreMode::Level;
    if (mode == ScoreMode::Level && size >= goalBiggestCombo) {
        return "combo7a.wav";
    }
    int step;
    if (size <= 1) {
        step = 1;
    } else if (size <= 3) {
        step = 2;
    } else if (size <= 6) {
        step = 3;
    } else if (size <= 9) {
        step = 4;
    } else if (size <= 13) {
        step = 5;
    } else if (size <= 19) {
        step = 6;
    } else {
        step = 7;
    }
    const char variant = (oneMover || own) ? 'a' : 'b';
    return std::string("combo") + static_cast<char>('0' + step) + variant + ".wav";
}

int NextPlayerInPlay(Board& b, int seat, int playerCount) {
    CountColours(b);
    return NextSeatWithColour(b.colourCount, seat, playerCount);
}

int NextSeatWithColour(const int (&colourCount)[5], int seat, int playerCount) {
    const int count = playerCount < 4 ? playerCount : 4;
    bool anyLeft = false;
    for (int i = 1; i <= count; ++i) {
        anyLeft = anyLeft || colourCount[i] > 0;
    }
    if (!anyLeft) {
        return -1;
    }
    int i = seat;
    do {
        // Wraps into 1..count: with count 4, seat 4 goes on to 1. The loop ends because anyLeft
        // has shown that some seat still has pieces.
        i = ((i % count) + count) % count + 1;
    } while (colourCount[i] == 0);
    return i;
}

int ReplayedMovePoints(int size, int columns, bool own) {
    const int taken = size == 1 ? -(own ? 200 : 100) : GroupScore(size) * (own ? 2 : 1);
    return taken + ColumnBonus(columns);
}
