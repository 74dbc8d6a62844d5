#pragma once

#include <iosfwd>

// Which screen the one window shows (gameState.screenState). It changes only
// through ChangeScreen (presentation/ScreenChange.h).
enum class ScreenState : int {
    MainMenu = 0,
    LevelGame = 1,
    VersusGame = 2,
    SplitScreenNotice = 3,
    PracticeGame = 4,
    Options = 5,
    EmailSetup = 6,
    TopScores = 7,
    Credits = 8,
    VersusSetup = 9,
    LevelSummary = 11,
    ShortcutKeys = 12,
    Demo = 13,
    EmailOpened = 14,
    EmailTurn = 15,
    EmailMoveSent = 16,
    EmailNameEntry = 17,
    ScoreNameEntry = 21,
};

// The state's number, for tables indexed by state.
inline constexpr int ScreenNumber(ScreenState state) {
    return static_cast<int>(state);
}

// Writes the state's number (test messages).
std::ostream& operator<<(std::ostream& out, ScreenState state);

// One above the highest screen state.
inline constexpr int kScreenStateCount = ScreenNumber(ScreenState::ScoreNameEntry) + 1;
