/*
 * Checks the screen on which the seats of a versus game are filled by clicking pictures, and the
 * seating of an e-mail game. Seats are numbered from 1 to 4; a type of 0 is a human, -1 an empty
 * seat, and IsComputerType tells the computers. The screen tests set a line-up from the main menu,
 * enter the screen, click, and then read the seats or the waits the platform recorded. Those waits
 * show whether a picture was animated and at what pace.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include "VersusFixture.h"
#include "board/Random.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Settings.h"
#include "versus/PlayerSetup.h"
#include "versus/Versus.h"

namespace {

// The middle of each picture's 96-pixel square.
constexpr plat::Point kSeat1Human{68, 137};
constexpr plat::Point kSeat2Computer{168, 263};
constexpr plat::Point kSeat3Human{298, 137};
constexpr plat::Point kSeat4Computer{398, 263};
constexpr plat::Point kSeat3Out{523, 137};
constexpr plat::Point kSeat4Out{523, 263};

class PlayerSetupTest : public VersusTest {
  protected:
    // Has to be called on the main menu. The records are cleared last, so that waits made on the
    // way in are not counted with those of a test's own clicks.
    void Enter() {
        Click(145, 170);  // the main menu's Versus region
        ASSERT_EQ(gameState.screenState, ScreenState::VersusSetup);
        platform->ClearRecords();
    }
    // This overload hides the base class's Click, which the using line brings back for clicks
    // given as two numbers.
    void Click(plat::Point p) { VersusTest::Click(p.x, p.y); }
    using VersusTest::Click;
    // Counts the recorded waits of exactly this length, which tells one animation's pace from
    // another's.
    int WaitsOf(int ms) const {
        return static_cast<int>(std::count(platform->waits.begin(), platform->waits.end(), ms));
    }
};

TEST_F(PlayerSetupTest, EnteringKeepsHumansAndDrawsTheComputersStrategiesAnew) {
    Start();
    Seats({0, 1, 1, 1});
    std::vector<std::vector<int>> draws;
    for (int visit = 0; visit < 8; ++visit) {
        Enter();
        EXPECT_EQ(gameState.seats.playerType[1], 0);
        // Only seats 2 to 4 are kept, as seat 1 is the human and must not change from visit to
        // visit.
        draws.push_back({gameState.seats.playerType[2], gameState.seats.playerType[3],
                         gameState.seats.playerType[4]});
        for (int seat = 2; seat <= 4; ++seat) {
            EXPECT_TRUE(IsComputerType(gameState.seats.playerType[seat]));
        }
        // Back to the main menu, where the next visit's click has to land.
        Key(plat::kCmdEscape);
    }
    // Eight draws of three strategies all alike would be one chance in 64^7.
    EXPECT_NE(std::count(draws.begin(), draws.end(), draws[0]), 8);
    // Computers are numbered among themselves, so the one in seat 2 is the first.
    EXPECT_EQ(gameState.seats.playerLabel[2], " Computer 1: ");
}

TEST_F(PlayerSetupTest, SeatFourComputerFromTwoSeatsFillsSeatThreeToo) {
    Start();
    Seats({0, 1});
    Enter();
    Click(kSeat4Computer);
    EXPECT_EQ(gameState.seats.playerCount, 4);
    EXPECT_TRUE(IsComputerType(gameState.seats.playerType[4]));
    // Seat 3 may come out as a human or a computer; the test takes either and expects the waits
    // that go with it.
    const int seat3 = gameState.seats.playerType[3];
    ASSERT_TRUE(seat3 >= 0 && seat3 <= 4);
    // The white piece grows on seat 4's monitor alone (4 ms a step), or on both monitors side
    // by side (3 ms a step) when seat 3 became a computer as well.
    if (IsComputerType(seat3)) {
        // Both animations take 52 steps, which makes 156 ms at 3 ms a step and 208 ms at 4 ms.
        EXPECT_EQ(WaitsOf(3), 52);
        EXPECT_EQ(WaitsOf(4), 0);
    } else {
        EXPECT_EQ(WaitsOf(4), 52);
    }
}

TEST_F(PlayerSetupTest, SeatChangesKeepTheSeatRules) {
    Start();
    Seats({0, 1});
    Enter();
    Click(kSeat3Human);
    EXPECT_EQ(gameState.seats.playerCount, 3);
    EXPECT_EQ(gameState.seats.playerType[3], 0);
    EXPECT_EQ(gameState.seats.playerType[4], -1);
    // Humans are numbered apart from the computers: with a computer in seat 2, the human in seat 3
    // is the second player.
    EXPECT_EQ(gameState.seats.playerLabel[3], " Player 2: ");

    Click(kSeat4Computer);
    EXPECT_EQ(gameState.seats.playerCount, 4);
    EXPECT_EQ(gameState.seats.playerType[3], 0) << "a human seat 3 stays";
    // This test has not cleared the records since it entered the screen, so the one animation of
    // seat 4 has to account for all the 4 ms waits.
    EXPECT_EQ(WaitsOf(4), 52);

    Click(kSeat4Out);
    EXPECT_EQ(gameState.seats.playerCount, 3);
    EXPECT_EQ(gameState.seats.playerType[4], -1);

    Click(kSeat4Computer);
    // Seat 4 cannot stay without seat 3, so emptying seat 3 takes the count from four straight to
    // two.
    Click(kSeat3Out);
    EXPECT_EQ(gameState.seats.playerCount, 2);
    EXPECT_EQ(gameState.seats.playerType[3], -1);
    EXPECT_EQ(gameState.seats.playerType[4], -1);

    Click(kSeat1Human);  // already human: nothing changes
    EXPECT_EQ(gameState.seats.playerType[1], 0);
    // Cleared so that the empty list below speaks for the next click alone.
    platform->ClearRecords();
    Click(kSeat2Computer);  // already a computer: no animation
    EXPECT_TRUE(platform->waits.empty());
}

TEST_F(PlayerSetupTest, StartGameSavesTheLineUpAndStartsTheGame) {
    Start();
    Seats({0, 2, 0});
    Enter();
    SaveScreen("player-setup");
    // This point lies inside the Start Game button, whose rectangle is given in the picture test
    // below.
    Click(150, 325);
    EXPECT_EQ(gameState.screenState, ScreenState::VersusGame);
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(gameState.seats.currentPlayer, 1);
    // A full field of ten columns by ten rows.
    EXPECT_EQ(PiecesOnBoard(), 100);
    SaveScreen("versus-start");

    // What was saved comes back.
    const int saved[4] = {gameState.seats.playerType[1], gameState.seats.playerType[2],
                          gameState.seats.playerType[3], gameState.seats.playerCount};
    // Overwrites the line-up so that only loading can bring the saved one back: seats 1 and 3 go
    // from 0 to 1 and the count from three to four. The computer's type was drawn anew on
    // entering, so it is compared with the copy taken above and not with the 2 set at the start.
    Seats({1, 1, 1, 1});
    LoadSettings();
    EXPECT_EQ(gameState.seats.playerType[1], saved[0]);
    EXPECT_EQ(gameState.seats.playerType[2], saved[1]);
    EXPECT_EQ(gameState.seats.playerType[3], saved[2]);
    EXPECT_EQ(gameState.seats.playerCount, saved[3]);
}

// The 96-pixel squares of the lower seats' pictures reach six rows into the
// rectangles of the two buttons, and the pictures are drawn after the words.
// Whatever the choice of pictures, none of their drawing lies in a button's
// rectangle beyond the word itself, and their drawing ends at least three
// rows above the word's lettering.
TEST_F(PlayerSetupTest, ThePicturesKeepClearOfTheButtonWords) {
    Start();
    const std::initializer_list<int> lineUps[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, -1, -1}};
    for (const auto& lineUp : lineUps) {
        Seats(lineUp);
        Enter();
        // The screen is copied first because the canvas is cleared and drawn over for each of the
        // two words.
        const std::vector<uint32_t> shown = Pixels();
        for (const auto& [text, rect] : {std::pair{"Start Game", plat::Rect{75, 305, 230, 345}},
                                         std::pair{"Main Menu", plat::Rect{300, 305, 500, 345}}}) {
            Screen().FillRect({0, 0, Screen().Width(), Screen().Height()}, plat::kBlack);
            // The word alone on black serves as a mask: a pixel lit on the screen but not in the
            // mask belongs to a picture.
            Screen().DrawText(text, rect, plat::kTextCenter, {mediumFont, plat::Rgb(0, 255, 0)});
            const std::vector<uint32_t> word = Pixels();
            // Each starts at the value that fits finding nothing; with no picture pixel above the
            // button, -1 passes the last check.
            int wordTop = rect.bottom, strays = 0, lowestPicture = -1;
            // The search begins 20 rows above the button, at row 285, to find where the picture
            // ends.
            for (int y = rect.top - 20; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    const size_t at = static_cast<size_t>(y) * Screen().Width() + x;
                    if (word[at] != 0)
                        wordTop = std::min(wordTop, y);
                    if (shown[at] != 0 && word[at] == 0) {
                        if (y >= rect.top)
                            ++strays;
                        else
                            lowestPicture = std::max(lowestPicture, y);
                    }
                }
            }
            EXPECT_EQ(strays, 0) << text << ": picture pixels in the button";
            // A difference of four rows leaves three clear: for a word that begins on row 315, the
            // picture may reach row 311, and rows 312 to 314 stay black.
            EXPECT_LE(lowestPicture, wordTop - 4) << text << ": a picture touches the word";
        }
        // Puts the real screen back in place of the mask before the test goes on.
        std::copy(shown.begin(), shown.end(), Screen().MutablePixels());
        Click(400, 325);  // back to the menu
    }
}

TEST_F(PlayerSetupTest, MainMenuLeavesTheScreen) {
    Start();
    Enter();
    Click(400, 325);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST(EmailSeatsTest, HumansFirstAndTheColoursShuffledAmongTheSeatsInPlay) {
    // The fixed seed gives the same fifty rounds on every run.
    GameRandom().Seed(3);
    for (int round = 0; round < 50; ++round) {
        // The rounds alternate between two and three humans, so with the one computer there are
        // three or four seats in play.
        MutableEmail().humanCount = 2 + round % 2;
        MutableEmail().cpuCount = 1;
        AssignEmailSeats();
        const int count = gameState.email.humanCount + 1;
        EXPECT_EQ(gameState.seats.playerCount, count);
        for (int seat = 1; seat <= 4; ++seat) {
            const int type = gameState.seats.playerType[seat];
            if (seat <= gameState.email.humanCount) {
                EXPECT_EQ(type, 0);
            } else if (seat <= count) {
                EXPECT_TRUE(IsComputerType(type));
            } else {
                EXPECT_EQ(type, -1);
                // A seat out of play keeps its own number as its colour, which leaves the colours
                // up to the count for the seats in play.
                EXPECT_EQ(gameState.seats.seatColour[seat], seat);
            }
        }
        // The array is read from index 1, as seats are numbered, and only as far as the last seat
        // in play.
        std::vector<int> colours(gameState.seats.seatColour + 1,
                                 gameState.seats.seatColour + 1 + count);
        std::sort(colours.begin(), colours.end());
        // Once sorted, the colours must run from 1 to the count, so none is missing or used twice:
        // 2, 3, 1 becomes 1, 2, 3.
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(colours[i], i + 1);
        }
    }
}

}  // namespace
