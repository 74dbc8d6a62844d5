#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ModesFixture.h"
#include "email/MailTransport.h"
#include "presentation/platform/Canvas.h"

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
    // Whether a piece at (x, y) shows exactly frame 1 of the colour.
    ::testing::AssertionResult ShowsPiece(int x, int y, int colour);

    // The settings file, one value per line.
    std::vector<int> SavedSettings();
    // The waits recorded since the last ClearRecords.
    std::vector<int> Waits() const { return platform->waits; }
    std::vector<std::string> Sounds() const;

    // A top-ten list entry, written straight into a list (1 Level, 4 Practice).
    static void PutEntry(int list, int rank, std::string name, int score, int level = 1);

    // Every mail the screens sent (nothing leaves the machine).
    mail::RecordingTransport* mailSent = nullptr;

  private:
    std::string savedPath_;
};
