#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/Board.h"
#include "session/GameSession.h"
#include "state/ScreenState.h"

// What the open text entry is for (textEntryPurpose).
enum TextEntryPurpose : int {
    NoTextEntry = 0,
    LevelScoreName = 1,     // a name for the Level Mode top-scores list
    PracticeScoreName = 4,  // a name for the Practice Mode top-scores list
    EmailAddressText = 6,   // an address on the e-mail set-up screen
    EmailPlayerName = 17,   // an e-mail player's name
};

// The seats of a versus or e-mail game, indexed 1..4 (index 0 unused).
struct Seats {
    int playerCount = 0;         // 2..4 in a game
    int playerType[5] = {};      // -1 no player, 0 human, 1..4 computer strategy
    std::string playerLabel[5];  // " Player 1: ", " Computer 1: ", ... (up to 15 characters)
    int currentPlayer = 1;       // versus: seat to move
    bool versusOver = false;     // versus: no player's colour is left
    int seatColour[5] = {0, 1, 2, 3, 4};
};

// The e-mail game: the set-up screen, the game file's record and the turn. Its moves are the
// live session's log (gameState.session.Log()), the moves replayed so far its played ones.
struct EmailGame {
    std::string emailAddress[5];  // up to 51 characters; "Computer 1"/"Computer 2" for computers
    std::string seatName[5];      // up to 51 characters
    std::string chatText[5];      // up to 79 characters; "NONE" when there is none
    std::string myChatText;       // result of the chat dialog; "NONE" when declined
    int lastMoveIndex[5] = {0, -1, -1, -1, -1};  // per seat, -1 before its first move
    int emailSeatToMove = 0;                     // -1: nobody, the game is over
    int savedSeatToMove = 0;
    int replaySeat = 1;    // the seat the next move of the animated replay belongs to
    int humanCount = 2;    // set-up screen: 2..4 humans
    int cpuCount = 0;      // set-up screen: 0..2 computers
    int addressField = 0;  // address field being typed, 0 none
    bool typePromptShown = false;
    bool emailTurnBegun = false;
    bool replayBusy = false;
    bool selectionActive = false;
    int moverSeat = 0;
    int lastMoverSeat = 0;
    int replayedSeat = 0;
    bool lastHumanNoticeShown = false;
    bool emailGameOver = false;
    std::uint64_t emailGameId = 0;  // the game's identity; 0 in a game from an older build
    int emailTurnNumber = 0;        // the turn the game file carries: 1 at creation, +1 a hand-over
    int chatNotMailedSeat = 0;  // a seat whose chat typed here no "your move" mail carried; 0 none
};

// What is lit under the pointer, and what the next paint must do.
struct ViewFlags {
    int hotItem = 0;        // main menu
    int gameButtonHot = 0;  // Level Mode "Check" button
    int sendButtonHot = 0;  // e-mail turn: 0 hidden, 1 normal, 2 highlighted
    int playAgainHot = 0;   // play-again prompt: 0 none, 1 Yes, 2 No
    bool playAgainTitlePending = true;
    int noticeHot = 0;
    int optionsHot = 0;
    int setupHot = 0;
    int topScoresHot = 0;
    int playerSetupHot = 0;
    int returnHot = 0;
    int shortcutsHot = 0;
    int shortcutsPage = 1;     // the shortcut keys' page: 1 the commands, 2 the keys of play
    bool titlePending = true;  // the title picture shows at the next background erase
    bool menuOnFirstPaint = true;
    bool boardNeedsFullDraw = false;  // draw every cell (deal animation) at the next paint
    bool summaryIsGoalsView = false;  // the Level summary screen shows the goals mid-level
    // The best score found for the board of the Practice game that ended, which its summary
    // shows beside the player's; none while a game is played.
    std::optional<int> bestFound;
};

// The top-scores screen.
struct TopScoresView {
    int bannerPhase = 1;
    std::string levelTopTitle;
    std::string practiceTopTitle;
    bool scoresSent = false;
};

// The one text entry, shared by the top-score name and the e-mail screens.
struct TextEntry {
    bool textEntryActive = false;
    TextEntryPurpose textEntryPurpose = NoTextEntry;
    std::string entryText;
    std::string lastName = "Snibby";  // up to 11 characters
    std::string defaultName;          // up to 15 characters
};

// The options, stored as they are in the settings file.
struct GameOptions {
    int soundOn = 1;          // on only while it holds 1
    int creditsAnimated = 2;  // 2 animated, 1 still pages
    int demoEnabled = 1;
    int fastAnimation = 1;
};

// The demo.
struct DemoRun {
    int demoLesson = 5;  // the lesson last started; the first one after start-up is 1
    int demoTick = 0;
    int demoBlink = 0;  // counts the blinks of a lesson's text
};

// Everything the screens, modes and rules share, as a value (GameState gives it out).
struct GameStateParts {
    // ---- The live game: its board, its moves and what each mode counts ----
    GameSession session;

    int bestColumn = 0;  // the cell the computer opponent chose last
    int bestRow = 0;

    // ---- The screen the window shows; changed only by ChangeScreen ----
    ScreenState screenState = ScreenState::MainMenu;

    // ---- The parts, each kept by the code named in docs/architecture.md ----
    Seats seats;
    EmailGame email;
    ViewFlags view;
    TopScoresView topScores;
    TextEntry entry;
    GameOptions options;
    DemoRun demo;
};

// The one process-wide record of everything the screens, modes and rules share, read as
// plain fields by every library. Arrays of seats are indexed 1..4 (index 0 unused); the board
// is indexed [column][row], 0..11, with an always-empty border at 0 and 11.
//
// Every part is given out const: it is written only through its writer below
// (MutableSeats(), ...), the compiler refusing every other write, so that the libraries that
// name a part's writer are all the code that writes it. docs/architecture.md lists them, and
// the test state_writers compares the list with the code.
class GameState {
    GameStateParts parts_;

  public:
    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    const GameSession& session = parts_.session;
    const int& bestColumn = parts_.bestColumn;
    const int& bestRow = parts_.bestRow;
    const ScreenState& screenState = parts_.screenState;
    const Seats& seats = parts_.seats;
    const EmailGame& email = parts_.email;
    const ViewFlags& view = parts_.view;
    const TopScoresView& topScores = parts_.topScores;
    const TextEntry& entry = parts_.entry;
    const GameOptions& options = parts_.options;
    const DemoRun& demo = parts_.demo;

  private:
    friend GameSession& MutableSession();
    friend void SetBestCell(int column, int row);
    friend ScreenState& MutableScreenState();
    friend Seats& MutableSeats();
    friend EmailGame& MutableEmail();
    friend ViewFlags& MutableView();
    friend TopScoresView& MutableTopScores();
    friend TextEntry& MutableEntry();
    friend GameOptions& MutableOptions();
    friend DemoRun& MutableDemo();
    friend GameStateParts SavedGameState();
    friend void RestoreGameState(const GameStateParts& parts);
};

extern GameState gameState;

// The writers of the parts.
inline GameSession& MutableSession() {
    return gameState.parts_.session;
}

inline void SetBestCell(int column, int row) {
    gameState.parts_.bestColumn = column;
    gameState.parts_.bestRow = row;
}

// ChangeScreen's alone: it does the resets that go with a change.
inline ScreenState& MutableScreenState() {
    return gameState.parts_.screenState;
}

inline Seats& MutableSeats() {
    return gameState.parts_.seats;
}

inline EmailGame& MutableEmail() {
    return gameState.parts_.email;
}

inline ViewFlags& MutableView() {
    return gameState.parts_.view;
}

inline TopScoresView& MutableTopScores() {
    return gameState.parts_.topScores;
}

inline TextEntry& MutableEntry() {
    return gameState.parts_.entry;
}

inline GameOptions& MutableOptions() {
    return gameState.parts_.options;
}

inline DemoRun& MutableDemo() {
    return gameState.parts_.demo;
}

// The whole record as a value, and the record made that value again (tests keep one around a
// case of their own).
GameStateParts SavedGameState();
void RestoreGameState(const GameStateParts& parts);

// Sound is on only while soundOn holds 1; any other value counts as off,
// for the sounds, the options screen and the keys alike.
inline bool SoundIsOn() {
    return gameState.options.soundOn == 1;
}

// Whether a playerType is a computer's: a strategy 1 to 4.
inline bool IsComputerType(int type) {
    return type >= 1 && type <= 4;
}

// Whether the seat (1 to 4) is played by the computer (a strategy 1 to 4).
inline bool SeatIsComputer(int seat) {
    return IsSeat(seat) && IsComputerType(gameState.seats.playerType[seat]);
}

// Restores every field to its start value (used by tests between cases).
void ResetGameState();
