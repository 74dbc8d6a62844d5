#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ModesFixture.h"
#include "mail/MailTransport.h"
#include "platform/Canvas.h"
#include "platform/RecordingSystem.h"
#include "storage/Scores.h"

// A started game on the headless platform, on the main menu, with helpers
// for the menu and information screens.
class ScreensTest : public ModeTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks a main-menu item and forgets what the platform recorded so far.
    void OpenFromMenu(int item);

    // Whether the rectangle shows exactly the text drawn there with the
    // format, font and colour on a black ground.
    ::testing::AssertionResult ShowsTextAs(std::string_view text, plat::Rect rect, unsigned format,
                                           plat::FontHandle font, plat::Colour colour);
    // A frame picture of a piece that the screen shows: every fully opaque
    // pixel of it is there unchanged, with its corner in the area.
    struct FoundPiece {
        const plat::Image* image = nullptr;
        int colour = 0;
        int frame = 0;
        plat::Point at;
    };
    // The largest frame of any colour (or of the one colour asked for).
    FoundPiece FindPiece(const std::vector<uint32_t>& shown, plat::Rect corners, int colour = 0);
    // Whether a piece of the colour is shown with its corner near (x, y):
    // the pieces that stand for a letter sit where the rendered text leaves
    // room (the letter-gap tests check where exactly).
    ::testing::AssertionResult ShowsPiece(int x, int y, int colour);

    // The settings file, one value per line.
    std::vector<int> SavedSettings();
    // The waits recorded since the last ClearRecords.
    std::vector<int> Waits() const { return platform->waits; }
    std::vector<std::string> Sounds() const;

    // A top-ten list entry, written straight into a list .
    static void PutEntry(ScoreList list, int rank, std::string name, int score, int level = 1);

    // Every mail the screens sent (nothing leaves the machine).
    mail::RecordingTransport* mailSent = nullptr;
    // The pages the screens opened and the programs they started (none
    // runs: no real browser opens).
    plat::RecordingSystem system;
};
