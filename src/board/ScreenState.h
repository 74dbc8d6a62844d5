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
    LevelComplete = 10,  // reserved: no path enters it
    LevelSummary = 11,
    ShortcutKeys = 12,
    Demo = 13,
    EmailOpened = 14,
    EmailTurn = 15,
    EmailMoveSent = 16,
    EmailNameEntry = 17,
    LevelCompleteNameEntry = 20,  // reserved: no path enters it
    ScoreNameEntry = 21,
};
