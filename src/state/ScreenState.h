#pragma once

// Which screen the one window shows; kept as a plain int in gameState.screenState.
enum ScreenState : int {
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
// One above the highest screen state.
inline constexpr int kScreenStateCount = ScoreNameEntry + 1;
