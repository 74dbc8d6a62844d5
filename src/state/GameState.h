#pragma once

#include <cstdint>
#include <string>

#include "state/ScreenState.h"

// Columns and rows of the field; the board array adds an empty border around it.
inline constexpr int kBoardSize = 10;

// What the open text entry is for (textEntryPurpose).
enum TextEntryPurpose : int {
    NoTextEntry = 0,
    LevelScoreName = 1,     // a name for the Level Mode top-scores list
    PracticeScoreName = 4,  // a name for the Practice Mode top-scores list
    EmailAddressText = 6,   // an address on the e-mail set-up screen
    EmailPlayerName = 17,   // an e-mail player's name
};

// The one process-wide record of everything the screens, modes and rules share.
// Plain public fields, no behaviour. Arrays of seats are indexed 1..4 (index 0 unused);
// the board is indexed [column][row], 0..11, with an always-empty border at 0 and 11.
struct GameState {
    // ---- Board ----
    int board[kBoardSize + 2][kBoardSize + 2] =
        {};  // 0 empty, 1..4 colours, 5..8 selected (colour + 4)
    int emailStartBoard[kBoardSize + 2][kBoardSize + 2] =
        {};                      // the board an e-mail game started from
    int lastColumn = 10;         // rightmost non-empty column
    int colourCount[5] = {};     // [1..4] pieces per colour, [0] empty field cells
    int boardNeedsFullDraw = 0;  // 1 = draw every cell (deal animation) at the next paint

    // ---- Move ----
    int clickColumn = 0;
    int clickRow = 0;
    int selectionSize = 0;     // pieces in the selected group; 0 = nothing selected
    int selectionColumns = 0;  // columns that removing the selected group would empty
    int lastMoveColour = 0;    // colour (1..4) of the group last removed
    int displayScore = 0;
    int displaySingles = 0;

    // ---- Level Mode ----
    int levelNumber = 0;
    int goalBiggestCombo = 0;
    int goalMaxSingles = 0;
    int goalColumnBonus = 0;
    int goalMaxMoves = 0;
    int goalLevelScore = 0;
    int levelSingles = 0;
    int levelBestCombo = 0;
    int levelBestColumns = 0;
    int levelMoves = 0;
    int levelScore = 0;
    int runSingles = 0;
    int runBestCombo = 0;
    int runBestColumns = 0;
    int runMoves = 0;
    int runScore = 0;
    int summaryIsGoalsView = 0;

    // ---- Players (versus and e-mail games) ----
    int playerCount = 0;         // 2..4 in a game
    int playerType[5] = {};      // -1 no player, 0 human, 1..4 computer strategy
    std::string playerLabel[5];  // " Player 1: ", " Computer 1: ", ... (up to 15 characters)
    int playerScore[5] = {};
    int playerSingles[5] = {};
    int playerColumns[5] = {};
    int currentPlayer = 1;  // versus: seat to move
    int versusOver = 0;     // versus: 1 when no player's colour is left
    int seatColour[5] = {0, 1, 2, 3, 4};
    int bestColumn = 0;  // the cell the computer opponent chose last
    int bestRow = 0;

    // ---- E-mail game ----
    std::string emailAddress[5];  // up to 51 characters; "Computer 1"/"Computer 2" for computers
    std::string seatName[5];      // up to 51 characters
    std::string chatText[5];      // up to 79 characters; "NONE" when there is none
    std::string myChatText;       // result of the chat dialog; "NONE" when declined
    int moveColumn[100] = {};     // the move list, indexed 0..99
    int moveRow[100] = {};
    int moveSeat[100] = {};
    int lastMoveIndex[5] = {0, -1, -1, -1, -1};  // per seat, -1 before its first move
    int emailMovesMade = 0;
    int emailSeatToMove = 0;  // -1: nobody, the game is over
    int savedMovesMade = 0;
    int savedSeatToMove = 0;
    int replayPosition = 0;  // next move index of the animated replay
    int replaySeat = 1;      // and the seat it belongs to
    int humanCount = 2;      // set-up screen: 2..4 humans
    int cpuCount = 0;        // set-up screen: 0..2 computers
    int addressField = 0;    // address field being typed, 0 none
    int typePromptShown = 0;
    int emailTurnBegun = 0;
    int replayBusy = 0;
    int selectionActive = 0;
    int moverSeat = 0;
    int lastMoverSeat = 0;
    int replayedSeat = 0;
    int lastHumanNoticeShown = 0;
    int emailGameOver = 0;
    std::uint64_t emailGameId = 0;  // the game's identity; 0 in a game from an older build
    int emailTurnNumber = 0;        // the turn the game file carries: 1 at creation, +1 a hand-over
    int chatNotMailedSeat = 0;  // a seat whose chat typed here no "your move" mail carried; 0 none

    // ---- Screens and hover state ----
    ScreenState screenState = ScreenState::MainMenu;
    int hotItem = 0;        // main menu
    int gameButtonHot = 0;  // Level Mode "Check" button
    int sendButtonHot = 0;  // e-mail turn: 0 hidden, 1 normal, 2 highlighted
    int playAgainHot = 0;   // play-again prompt: 0 none, 1 Yes, 2 No
    int playAgainTitlePending = 1;
    int noticeHot = 0;
    int optionsHot = 0;
    int setupHot = 0;
    int topScoresHot = 0;
    int playerSetupHot = 0;
    int returnHot = 0;
    int shortcutsHot = 0;
    int titlePending = 1;  // the title picture shows at the next background erase
    int menuOnFirstPaint = 1;

    // ---- Top-scores screen ----
    int bannerPhase = 1;
    std::string levelTopTitle;
    std::string practiceTopTitle;
    int scoresSent = 0;

    // ---- Text entry ----
    int textEntryActive = 0;
    int textEntryPurpose = NoTextEntry;  // a TextEntryPurpose
    std::string entryText;
    std::string lastName = "Snibby";  // up to 11 characters
    std::string defaultName;          // up to 15 characters

    // ---- Options ----
    int soundOn = 1;
    int creditsAnimated = 2;  // 2 animated, 1 still pages
    int demoEnabled = 1;
    int fastAnimation = 1;

    // ---- Demo ----
    int demoLesson = 5;  // the lesson last started; the first one after start-up is 1
    int demoTick = 0;
    int demoBlink = 0;
};

extern GameState gameState;

// Sound is on only while soundOn holds 1; any other value counts as off,
// for the sounds, the options screen and the keys alike.
inline bool SoundIsOn() {
    return gameState.soundOn == 1;
}

// Whether the seat (1 to 4) is played by the computer (a strategy 1 to 4).
inline bool SeatIsComputer(int seat) {
    return seat >= 1 && seat <= 4 && gameState.playerType[seat] >= 1 &&
           gameState.playerType[seat] <= 4;
}

// Restores every field to its start value (used by tests between cases).
void ResetGameState();
