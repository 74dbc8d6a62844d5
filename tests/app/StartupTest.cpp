/*
 * Runs the application on the fixture's recording platform and checks what it shows, plays, writes
 * and waits for between start and quit. Start(false) leaves the first erase pending, so a test can
 * look at or change the state before anything is painted. DispatchPendingErase then runs the first
 * paint, and the whole title hold takes place inside that one call. What happens during the hold
 * is therefore seen through the onSleep hook, while the lists of waits, sounds and messages are
 * read afterwards.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/FileStore.h"

namespace {

TEST_F(AppTest, WindowComesUpWithTitleAndMenuPending) {
    Start(false);
    EXPECT_EQ(platform->title, "QIRO Vortle PC");
    EXPECT_TRUE(platform->shown);
    EXPECT_TRUE(platform->ErasePending());
    EXPECT_EQ(gameState.entry.defaultName, "Snibby");
    // Both rectangles are 64 by 36 pixels (169 - 105 and 146 - 110) and share a row, with 44
    // pixels between them.
    EXPECT_EQ(yesButtonRect, (plat::Rect{105, 110, 169, 146}));
    EXPECT_EQ(noButtonRect, (plat::Rect{213, 110, 277, 146}));
    EXPECT_TRUE(gameState.view.playAgainTitlePending);
}

TEST_F(AppTest, FirstPaintHoldsTheTitleForFiveSecondsThenShowsTheMenu) {
    Start(false);
    ASSERT_TRUE(platform->DispatchPendingErase());
    // Ten waits of 500 ms make up the 5000 ms hold. Comparing the whole list also rules out an
    // extra or uneven wait.
    EXPECT_EQ(platform->waits, std::vector<int>(10, 500));
    ASSERT_FALSE(platform->sounds.empty());
    EXPECT_EQ(platform->sounds.front().name, "start.wav");
    // The start sound plays alongside the hold; a waiting sound would add its own length to the
    // five seconds.
    EXPECT_FALSE(platform->sounds.front().wait);
    EXPECT_FALSE(gameState.view.titlePending);
    EXPECT_FALSE(gameState.view.menuOnFirstPaint);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));

    // The repaint asked for at the end of the hold shows the menu again,
    // without the title.
    platform->ClearRecords();
    ASSERT_TRUE(platform->DispatchPendingErase());
    EXPECT_TRUE(platform->waits.empty());
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

// Nothing that can wait comes before the first frame: the desktop
// registration (its version marker is the last file it writes) starts once
// the title picture is on the screen.
TEST_F(AppTest, DesktopRegistrationStartsAfterTheFirstFrame) {
    const std::filesystem::path marker = home / "data" / "vortle" / "vt_ver.dat";
    Start(false);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(platform->updates, 0);
    // -1 stands for no wait seen yet, so the hook keeps the count from the first wait only. If the
    // hold never waited, the value would stay -1 and the check for 1 would fail.
    int updatesAtFirstWait = -1;
    platform->onSleep = [&](int) {
        if (updatesAtFirstWait < 0)
            updatesAtFirstWait = platform->updates;
    };
    ASSERT_TRUE(platform->DispatchPendingErase());
    EXPECT_EQ(updatesAtFirstWait, 1);
    EXPECT_TRUE(std::filesystem::exists(marker));
}

// A first start writes the default settings and the empty lists once the
// title is on the screen, so that the first frame waits for no disk; the
// settings file holds the defaults as they were before the computer seats'
// strategies were drawn afresh.
constexpr char kDefaultSettings[] = "1\r\n2\r\n1\r\n0\r\n4\r\n0\r\n1\r\n2\r\n3\r\n";

TEST_F(AppTest, AFirstStartWritesItsFilesAfterTheFirstFrame) {
    const std::filesystem::path settings = home / "data" / "vortle" / "vortle.vsc";
    const std::filesystem::path scores = home / "data" / "vortle" / "qv_ts.vsc";
    Start(false);
    EXPECT_FALSE(std::filesystem::exists(settings));
    EXPECT_FALSE(std::filesystem::exists(scores));
    bool writtenAtFirstWait = false;
    int waits = 0;
    // The files have to be looked for during the first wait: once the dispatch has returned they
    // exist whether they were written before or after the hold.
    platform->onSleep = [&](int) {
        if (waits++ == 0)
            writtenAtFirstWait =
                std::filesystem::exists(settings) && std::filesystem::exists(scores);
    };
    ASSERT_TRUE(platform->DispatchPendingErase());
    EXPECT_EQ(platform->updates, 1);
    EXPECT_TRUE(writtenAtFirstWait);
    EXPECT_EQ(ReadWholeFile(settings), kDefaultSettings);
    EXPECT_GT(std::filesystem::file_size(scores), 0u);
}

// Without a frame, they are written when the game ends.
TEST_F(AppTest, AFirstStartWithoutAFrameWritesItsFilesAtTheEnd) {
    const std::filesystem::path settings = home / "data" / "vortle" / "vortle.vsc";
    Start(false);
    EXPECT_FALSE(std::filesystem::exists(settings));
    // Destroying the application without dispatching an erase leaves the shutdown path as the only
    // one that can write the files.
    app.reset();
    EXPECT_EQ(ReadWholeFile(settings), kDefaultSettings);
    EXPECT_GT(std::filesystem::file_size(home / "data" / "vortle" / "qv_ts.vsc"), 0u);
}

// A data folder that another user owns is not used: a box says so when the
// game starts, and nothing is written there, neither at the first frame nor
// at the end.
TEST_F(AppTest, AForeignDataFolderIsSaidInABoxAndNothingIsSavedThere) {
    // chown to another user fails without superuser rights, so an ordinary run skips the test
    // instead of failing it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs the superuser";
    const std::filesystem::path data = home / "data" / "vortle";
    std::filesystem::create_directories(data);
    ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    // Mode 0777 leaves the folder writable, so that finding it empty at the end shows the program
    // held back and was not merely stopped by the file system.
    ASSERT_EQ(::chmod(data.c_str(), 0777), 0);
    app = std::make_unique<CVortleApp>();  // as Start(false), the box kept
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].caption, "QIRO Vortle");
    // rfind with position 0 tries a match only at the start of the text, so a result of 0 means
    // the message begins with this prefix; what follows it is left open.
    EXPECT_EQ(platform->messages[0].text.rfind("The folder " + data.string() +
                                                   " belongs to another user or others may write "
                                                   "to it, so QIRO Vortle saves nothing there",
                                               0),
              0u)
        << platform->messages[0].text;
    ASSERT_TRUE(platform->DispatchPendingErase());
    app.reset();
    EXPECT_TRUE(std::filesystem::is_empty(data));
}

TEST_F(AppTest, TitleIsSilentWithSoundOff) {
    Start(false);
    // The option is changed between start and first paint, so the title has to read it when it
    // paints. Silence must not shorten the hold, which still adds up to 5000 ms.
    MutableOptions().soundOn = 0;
    platform->DispatchPendingErase();
    EXPECT_TRUE(platform->sounds.empty());
    EXPECT_EQ(platform->TotalWaitMs(), 5000);
}

TEST_F(AppTest, TitlePictureFillsTheWindowDuringTheHold) {
    Start(false);
    plat::Canvas& canvas = platform->GetCanvas();
    const plat::Image* title = canvas.LoadImage(205);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->width, 600);
    ASSERT_EQ(title->height, 350);
    int checked = 0;
    int matching = 0;
    platform->onSleep = [&](int) {
        // Only the first wait samples the canvas; later waits return here, so the counts describe
        // one frame.
        if (checked > 0)
            return;
        // The picture is stretched from its 599x349 corner over the 598x348
        // client area, so pixels map one to one except for a rare skip.
        for (int y = 0; y < plat::kClientRect.bottom; y += 7) {
            for (int x = 0; x < plat::kClientRect.right; x += 7) {
                // The row is divided out before it is multiplied by the image width, because the
                // pixels lie row after row. For x = 595, y = 343 the truncating divisions give
                // column 595 and row 343, so the index is 343 * 600 + 595 = 206395.
                const uint32_t p =
                    title
                        ->pixels[static_cast<size_t>(y * 349 / 348 * title->width + x * 599 / 598)];
                ++checked;
                // An image pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
                // anything above is masked off before the comparison.
                if (canvas.PixelAt(x, y) ==
                    plat::Rgb((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff)) {
                    ++matching;
                }
            }
        }
    };
    platform->DispatchPendingErase();
    // Without this check a hook that never ran would pass, as 0 matches out of 0.
    ASSERT_GT(checked, 0);
    EXPECT_EQ(matching, checked);
}

TEST_F(AppTest, CtrlFBringsTheTitleBackAtTheNextRepaint) {
    Start();
    Key(plat::kCmdTitle);
    EXPECT_TRUE(gameState.view.titlePending);
    Window().OnEraseBkgnd();
    EXPECT_EQ(platform->waits, std::vector<int>(10, 500));
    EXPECT_FALSE(gameState.view.titlePending);
    // The key toggles the request: a second press before the repaint takes it back, and the erase
    // that follows holds nothing.
    Key(plat::kCmdTitle);
    EXPECT_TRUE(gameState.view.titlePending);
    Key(plat::kCmdTitle);
    EXPECT_FALSE(gameState.view.titlePending);
    platform->ClearRecords();
    Window().OnEraseBkgnd();
    EXPECT_TRUE(platform->waits.empty());
}

// expectedStart must open the message and expectedLine may stand anywhere in it. With a null
// expectedStart the test returns before expectedLine is used.
struct DepthCase {
    int bits;
    const char* expectedStart;  // null: no message
    const char* expectedLine;
};

class ColourDepthTest : public AppTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ColourDepthTest, WarnsOnlyOnFewColours) {
    const DepthCase& c = GetParam();
    // The depth is set before InitInstance, since the message is expected as soon as that call
    // returns.
    platform->bitsPerPixel = c.bits;
    app = std::make_unique<CVortleApp>();
    ASSERT_TRUE(app->InitInstance());
    if (!c.expectedStart) {
        EXPECT_TRUE(platform->messages.empty());
        return;
    }
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].caption, "QIRO Vortle Color Depth Verification");
    EXPECT_EQ(platform->messages[0].text.rfind(c.expectedStart, 0), 0u);
    EXPECT_NE(platform->messages[0].text.find(c.expectedLine), std::string::npos);
    EXPECT_EQ(platform->messages[0].text.back(), '\n');
}

// Depths of 16 bits and more stay silent. 8 bits is reported as 256 colors, while 4 and 1 share
// the 16 color wording.
INSTANTIATE_TEST_SUITE_P(
    Depths, ColourDepthTest,
    ::testing::Values(
        DepthCase{32, nullptr, nullptr}, DepthCase{24, nullptr, nullptr},
        DepthCase{16, nullptr, nullptr},
        DepthCase{8, "QIRO Vortle runs best when your Display Property settings for Windows",
                  "currently set to 256 colors (8-bit color).\n\nWe strongly"},
        DepthCase{4, "QIRO Vortle runs best", "currently set to 16 colors.\n\nWe strongly"},
        DepthCase{1, "QIRO Vortle runs best", "currently set to 16 colors.\n"}),
    [](const auto& info) { return "Bits" + std::to_string(info.param.bits); });

TEST_F(AppTest, QuitWithSoundWaitsForTheExitSound) {
    Start();
    MutableOptions().soundOn = 1;
    const int64_t before = platform->NowMs();
    Key(plat::kCmdQuit);
    ASSERT_EQ(platform->sounds.size(), 1u);
    EXPECT_EQ(platform->sounds[0].name, "exit.wav");
    EXPECT_TRUE(platform->sounds[0].wait);
    EXPECT_FALSE(platform->WindowExists());
    // The window may go only when the sound has ended, so the platform clock moves by exactly the
    // sound's length. The check below that the length is above 0 keeps this from holding
    // trivially.
    EXPECT_EQ(platform->destroyedAtMs - before, platform->SoundLengthMs("exit.wav"));
    EXPECT_GT(platform->SoundLengthMs("exit.wav"), 0);
    EXPECT_EQ(platform->cursor, plat::kArrowCursor);
}

TEST_F(AppTest, QuitWithoutSoundClosesAtOnce) {
    Start();
    MutableOptions().soundOn = 0;
    const int64_t before = platform->NowMs();
    Key(plat::kCmdQuit);
    EXPECT_TRUE(platform->sounds.empty());
    EXPECT_FALSE(platform->WindowExists());
    // With no sound to wait for, the clock must not move at all between the key and the window's
    // end.
    EXPECT_EQ(platform->destroyedAtMs, before);
}

}  // namespace
