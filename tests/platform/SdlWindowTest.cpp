// The SDL2 window of the game on a real X server (run under Xvfb by
// run_xvfb.sh), driven from outside with xdotool as a player would.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/SdlPlatform.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kOutputDir = VORTLE_TEST_OUTPUT_DIR;
constexpr char kTitle[] = "Vortle Window Test";

// Runs a shell command and returns what it printed.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    pclose(pipe);
    return out;
}

std::string Xdotool(const std::string& args) {
    return Shell("xdotool " + args + " 2>/dev/null");
}

struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

// The X window with exactly this title, or 0.
unsigned long FindWindow(const std::string& title) {
    std::string ids = Xdotool("search --name '^" + title + "$'");
    return ids.empty() ? 0 : std::stoul(ids);
}

unsigned long WaitForWindow(const std::string& title) {
    for (int i = 0; i < 200; ++i) {
        if (unsigned long id = FindWindow(title))
            return id;
        std::this_thread::sleep_for(25ms);
    }
    return 0;
}

Geometry WindowGeometry(unsigned long id) {
    std::map<std::string, int> values;
    std::istringstream in(Xdotool("getwindowgeometry --shell " + std::to_string(id)));
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return Geometry{values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

// Everything the window delivers, as readable lines.
class Recorder : public WindowHandler {
  public:
    std::vector<std::string> log;
    int erases = 0;
    std::function<void()> onErase;
    std::function<void(int)> onTimer;
    std::function<void(int)> onCommand;

    void OnEraseBkgnd() override {
        ++erases;
        if (onErase)
            onErase();
    }
    void OnMouseMove(Point) override {}
    void OnLButtonDown(Point p) override { Add("LDown", p); }
    void OnLButtonUp(Point p) override { Add("LUp", p); }
    void OnLButtonDblClk(Point p) override { Add("LDbl", p); }
    void OnRButtonDown(Point p) override { Add("RDown", p); }
    void OnRButtonUp(Point p) override { Add("RUp", p); }
    void OnRButtonDblClk(Point p) override { Add("RDbl", p); }
    void OnTimer(int id) override {
        if (onTimer)
            onTimer(id);
    }
    void OnChar(unsigned ch) override { log.push_back("Char " + std::to_string(ch)); }
    // Key presses are kept apart from the log; the game takes them when
    // useKeys is set.
    bool OnKey(const KeyStroke& key) override {
        keys.push_back(key);
        return useKeys;
    }
    std::vector<KeyStroke> keys;
    bool useKeys = false;
    void OnCommand(int id) override {
        log.push_back("Command " + std::to_string(id));
        if (onCommand)
            onCommand(id);
    }

  private:
    void Add(const char* what, Point p) {
        log.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
};

// Writes a w x h picture of one colour (alpha a) as "<id>.png".
void WritePicture(const fs::path& dir, int id, int w, int h, uint32_t argb) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, argb);
    ASSERT_TRUE(WritePng(dir / (std::to_string(id) + ".png"), image));
}

class SdlWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        resources_ = kOutputDir / "sdl_test_resources";
        fs::create_directories(resources_);
        WritePicture(resources_, 215, 32, 32, 0xffd04010);  // the window icon
        WritePicture(resources_, 143, 32, 32, 0xff2060e0);  // a colour cursor
        // The face of the boxes' text, as the game's resources hold it.
        fs::copy_file(VORTLE_TIMES_FACE, resources_ / "times.ttf",
                      fs::copy_options::overwrite_existing);
        Open(1);
    }

    void Open(int scale) {
        platform_.reset();
        platform_ = std::make_unique<SdlPlatform>(scale, resources_);
        ASSERT_TRUE(platform_->VideoReady()) << "no X display: run under run_xvfb.sh";
        ASSERT_TRUE(platform_->CreateMainWindow(kTitle, &recorder_));
        platform_->ShowWindow();
        ASSERT_TRUE(PumpUntil([&] { return recorder_.erases > 0; })) << "the window never showed";
        windowId_ = WaitForWindow(kTitle);
        ASSERT_NE(windowId_, 0u);
        origin_ = platform_->ClientOrigin();
    }

    // Dispatches what arrives until the condition holds (or 5 s have gone).
    bool PumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < giveUp) {
            while (platform_->PeekAndDispatchOne()) {
            }
            if (done())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Lets the window take in whatever is on its way, then forgets it.
    void Settle() {
        const auto until = std::chrono::steady_clock::now() + 100ms;
        while (std::chrono::steady_clock::now() < until) {
            while (platform_->PeekAndDispatchOne()) {
            }
            std::this_thread::sleep_for(2ms);
        }
        recorder_.log.clear();
    }

    // The screen point of a client point (scale 1).
    std::string ScreenOf(Point client) const {
        return std::to_string(origin_.x + client.x) + " " + std::to_string(origin_.y + client.y);
    }

    void PointAtWindow() {
        Xdotool("mousemove " + ScreenOf(Point{300, 175}));
        Settle();
    }

    fs::path resources_;
    Recorder recorder_;
    std::unique_ptr<SdlPlatform> platform_;
    unsigned long windowId_ = 0;
    Point origin_;
};

TEST(SdlScale, AutoPicksTheLargestWholeFactorThatFits) {
    struct Case {
        int w, h, k;
    };
    for (Case c :
         {Case{1280, 1024, 1}, Case{1920, 1080, 1}, Case{2400, 1400, 2}, Case{2560, 1440, 2},
          Case{3840, 2160, 3}, Case{2400, 1100, 1}, Case{800, 600, 1}, Case{7680, 4320, 6}}) {
        EXPECT_EQ(SdlPlatform::AutoScale(c.w, c.h), c.k) << c.w << "x" << c.h;
    }
}

TEST(SdlScale, AnExplicitScaleFallsBackToTheLargestThatFits) {
    struct Case {
        int w, h, k;
    };
    for (Case c : {Case{1280, 800, 2}, Case{1280, 770, 2}, Case{1199, 1024, 1}, Case{1800, 1050, 3},
                   Case{2400, 1400, 4}, Case{640, 480, 1}, Case{300, 200, 1}}) {
        EXPECT_EQ(SdlPlatform::FittingScale(c.w, c.h), c.k) << c.w << "x" << c.h;
    }
}

// On the 1280 x 1024 test screen scale 4 (2400 x 1400) cannot fit: the
// window comes at scale 2, within the screen, and standard error says so.
TEST_F(SdlWindowTest, ScaleFourOnASmallScreenFallsBackWithAMessage) {
    platform_.reset();
    testing::internal::CaptureStderr();
    platform_ = std::make_unique<SdlPlatform>(4, resources_);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(platform_->VideoReady());
    EXPECT_EQ(platform_->Scale(), 2);
    EXPECT_EQ(said,
              "vortle: scale 4 does not fit the screen area of 1280 x 1024: scale 2 is used\n");
    ASSERT_TRUE(platform_->CreateMainWindow(kTitle, &recorder_));
    platform_->ShowWindow();
    ASSERT_TRUE(PumpUntil([&] { return recorder_.erases > 0; }));
    const unsigned long id = WaitForWindow(kTitle);
    ASSERT_NE(id, 0u);
    const Geometry g = WindowGeometry(id);
    EXPECT_EQ(g.width, 1200);
    EXPECT_EQ(g.height, 700);
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, 1280);
    EXPECT_LE(g.y + g.height, 1024);

    // Scale 2 fits and is kept, silently.
    platform_.reset();
    testing::internal::CaptureStderr();
    platform_ = std::make_unique<SdlPlatform>(2, resources_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(platform_->Scale(), 2);
}

TEST_F(SdlWindowTest, WindowIsCentredAt600x350AndShowsTheFramebufferInsideItsBorder) {
    const Geometry g = WindowGeometry(windowId_);
    EXPECT_EQ(g.width, 600);
    EXPECT_EQ(g.height, 350);
    EXPECT_EQ(g.x, (1280 - 600) / 2);
    EXPECT_EQ(g.y, (1024 - 350) / 2);
    EXPECT_EQ(platform_->ClientOrigin(), (Point{g.x + 1, g.y + 1}));
    EXPECT_EQ(platform_->Scale(), 1);
    EXPECT_GE(platform_->DisplayBitsPerPixel(), 24);
    EXPECT_NE(
        Shell("xprop -id " + std::to_string(windowId_) + " _NET_WM_ICON").find("Icon (32 x 32)"),
        std::string::npos)
        << "the window icon was not set";

    // Paint the whole framebuffer, including the pixels beyond the client
    // area, and look at the screen.
    Canvas& canvas = platform_->GetCanvas();
    canvas.SetClip(Rect{0, 0, 600, 350});
    canvas.FillRect(Rect{0, 0, 600, 350}, Rgb(200, 30, 30));
    canvas.FillRect(Rect{0, 0, 10, 10}, Rgb(20, 200, 40));
    canvas.SetClip(kClientRect);
    platform_->Present();
    const fs::path shot = kOutputDir / "sdl_window.png";
    Shell("import -window root " + shot.string());
    Image screen;
    ASSERT_TRUE(ReadPng(shot, screen));
    auto at = [&](int x, int y) {
        return screen.pixels[static_cast<size_t>(y) * screen.width + x] & 0xffffff;
    };
    EXPECT_EQ(at(g.x, g.y), 0x808080u) << "border";
    EXPECT_EQ(at(g.x + 599, g.y + 349), 0x808080u) << "border";
    EXPECT_EQ(at(g.x + 300, g.y + 349), 0x808080u) << "framebuffer row 348 must not show";
    EXPECT_EQ(at(g.x + 599, g.y + 100), 0x808080u) << "framebuffer column 598 must not show";
    EXPECT_EQ(at(g.x + 1, g.y + 1), 0x14c828u) << "client (0,0) is framebuffer (0,0)";
    EXPECT_EQ(at(g.x + 598, g.y + 348), 0xc81e1eu) << "client (597,347)";
}

TEST_F(SdlWindowTest, ClicksReachTheHandlersAtTheirClientPoints) {
    for (Point p : {Point{0, 0}, Point{100, 50}, Point{597, 347}, Point{341, 200}}) {
        Xdotool("mousemove " + ScreenOf(p));
        Settle();
        Xdotool("click 1");
        ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 2; }));
        const std::string at = " " + std::to_string(p.x) + "," + std::to_string(p.y);
        EXPECT_EQ(recorder_.log, (std::vector<std::string>{"LDown" + at, "LUp" + at}));
        // Keep the clicks apart, so that none counts as a double click.
        std::this_thread::sleep_for(600ms);
    }
    Xdotool("mousemove " + ScreenOf(Point{200, 100}));
    Settle();
    Xdotool("click 3");
    ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 2; }));
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"RDown 200,100", "RUp 200,100"}));
}

TEST_F(SdlWindowTest, ADoubleClickComesInPlaceOfTheSecondButtonDown) {
    Xdotool("mousemove " + ScreenOf(Point{40, 60}));
    Settle();
    Xdotool("click --repeat 2 --delay 60 1");
    ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 4; }));
    EXPECT_EQ(recorder_.log,
              (std::vector<std::string>{"LDown 40,60", "LUp 40,60", "LDbl 40,60", "LUp 40,60"}));
}

TEST_F(SdlWindowTest, ClicksOnTheBorderAreNotClientClicks) {
    Xdotool("mousemove " + std::to_string(origin_.x - 1) + " " + std::to_string(origin_.y + 20));
    Settle();
    Xdotool("click 1");
    Settle();
    std::this_thread::sleep_for(600ms);  // no double click with the next one
    Xdotool("mousemove " + ScreenOf(Point{10, 20}));
    Settle();
    Xdotool("click 1");
    ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 2; }));
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"LDown 10,20", "LUp 10,20"}));
}

TEST_F(SdlWindowTest, AcceleratorKeysGiveTheirCommands) {
    PointAtWindow();
    const std::vector<std::pair<std::string, int>> keys = {
        {"ctrl+minus", 40022}, {"ctrl+KP_Subtract", 40024}, {"ctrl+a", 40005}, {"ctrl+c", 40004},
        {"ctrl+d", 40015},     {"ctrl+f", 40026},           {"ctrl+h", 40014}, {"ctrl+i", 40025},
        {"ctrl+r", 40006},     {"ctrl+s", 40023},           {"Escape", 40017}, {"F1", 40001},
        {"Return", 40021},     {"KP_Enter", 40021},         {"ctrl+x", 40003}, {"ctrl+z", 40018},
    };
    for (const auto& [key, command] : keys) {
        recorder_.log.clear();
        Xdotool("key " + key);
        ASSERT_TRUE(PumpUntil([&] { return !recorder_.log.empty(); })) << key;
        Settle();  // nothing else may follow
        EXPECT_EQ(recorder_.log, std::vector<std::string>{}) << key;
    }
    // Run again, this time looking at what came.
    for (const auto& [key, command] : keys) {
        Xdotool("key " + key);
        ASSERT_TRUE(PumpUntil([&] { return !recorder_.log.empty(); })) << key;
        EXPECT_EQ(recorder_.log.front(), "Command " + std::to_string(command)) << key;
        recorder_.log.clear();
    }
}

TEST_F(SdlWindowTest, KeysWithOtherModifiersAreNoAccelerators) {
    PointAtWindow();
    // Shift or Alt added, or Ctrl where the table has none: nothing happens.
    Xdotool("key ctrl+shift+x alt+ctrl+s ctrl+Escape ctrl+Return ctrl+b");
    Xdotool("key F1");  // a marker that must come through alone
    ASSERT_TRUE(PumpUntil([&] { return !recorder_.log.empty(); }));
    Settle();
    EXPECT_EQ(recorder_.log, std::vector<std::string>{});
}

TEST_F(SdlWindowTest, TypedTextAndBackspaceReachOnChar) {
    PointAtWindow();
    Xdotool("type aZ7");
    Xdotool("key BackSpace");
    ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 4; }));
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"Char 97", "Char 90", "Char 55", "Char 8"}));
}

TEST_F(SdlWindowTest, PlayKeysReachOnKeyBeforeTheirTextOrCommand) {
    PointAtWindow();
    const std::vector<std::pair<std::string, KeyStroke>> keys = {
        {"Left", {Key::Left}},
        {"Right", {Key::Right}},
        {"Up", {Key::Up}},
        {"Down", {Key::Down}},
        {"Tab", {Key::Tab}},
        {"shift+Tab", {.key = Key::Tab, .shift = true}},
        {"Return", {Key::Enter}},
        {"KP_Enter", {Key::Enter}},
        {"space", {Key::Space}},
        {"BackSpace", {Key::Backspace}},
        {"y", {.key = Key::Letter, .letter = 'y'}},
        {"shift+n", {.key = Key::Letter, .letter = 'n', .shift = true}},
    };
    for (const bool used : {false, true}) {
        recorder_.useKeys = used;
        for (const auto& [name, press] : keys) {
            recorder_.keys.clear();
            recorder_.log.clear();
            Xdotool("key " + name);
            Xdotool("key F1");  // a marker: everything of the key came before it
            ASSERT_TRUE(PumpUntil([&] {
                return !recorder_.log.empty() && recorder_.log.back() == "Command 40001";
            })) << name;
            ASSERT_EQ(recorder_.keys.size(), 1u) << name;
            EXPECT_EQ(recorder_.keys[0], press) << name;
            // A key the game used makes no text and no command; one it left
            // goes on as before.
            const size_t others = recorder_.log.size() - 1;
            const bool makesMore = press.key == Key::Enter || press.key == Key::Space ||
                                   press.key == Key::Backspace || press.key == Key::Letter;
            EXPECT_EQ(others, used || !makesMore ? 0u : 1u) << name << " used " << used;
        }
    }
    // Ctrl or Alt with a letter is no play key.
    recorder_.keys.clear();
    Xdotool("key ctrl+b alt+y F1");
    ASSERT_TRUE(PumpUntil(
        [&] { return !recorder_.log.empty() && recorder_.log.back() == "Command 40001"; }));
    EXPECT_TRUE(recorder_.keys.empty());
}

TEST_F(SdlWindowTest, CtrlXReachesTheHandlerAndDestroyingTheWindowEndsRun) {
    PointAtWindow();
    bool timedOut = false;
    recorder_.onTimer = [&](int id) {
        if (id == 1) {
            platform_->KillTimer(1);
            Xdotool("key ctrl+x");
        } else {
            timedOut = true;
            platform_->DestroyWindow();
        }
    };
    recorder_.onCommand = [&](int id) {
        if (id == kCmdQuit)
            platform_->DestroyWindow();
    };
    platform_->SetTimer(1, 30);
    platform_->SetTimer(2, 10000);
    EXPECT_EQ(platform_->Run(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(platform_->WindowExists());
    EXPECT_EQ(recorder_.log, std::vector<std::string>{"Command 40003"});
    EXPECT_EQ(FindWindow(kTitle), 0u);
}

TEST_F(SdlWindowTest, TicksMissedDuringABlockingHandlerMergeIntoOne) {
    std::vector<int64_t> ticks;
    recorder_.onTimer = [&](int id) {
        if (id != 3)
            return;
        ticks.push_back(platform_->NowMs());
        if (ticks.size() == 1)
            platform_->Sleep(200);  // ten periods
        if (ticks.size() == 3)
            platform_->DestroyWindow();
    };
    platform_->SetTimer(3, 20);
    platform_->Run();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_GE(ticks[1] - ticks[0], 200);
    // A backlog would come at once, a millisecond or less apart. The next tick is due a period
    // after the previous one was taken, and each handler reads the clock a little after that:
    // later for the tick that ended the long sleep than for the next, on a busy machine.
    EXPECT_GE(ticks[2] - ticks[1], 10) << "a backlog of ticks was delivered";
}

TEST_F(SdlWindowTest, InputDuringSleepWaitsForTheHandlerToReturn) {
    Xdotool("mousemove " + ScreenOf(Point{120, 80}));
    Settle();
    std::vector<std::string> seenDuringHandler;
    recorder_.onTimer = [&](int id) {
        if (id == 1) {
            platform_->KillTimer(1);
            Xdotool("click 1");
            platform_->Sleep(300);
            seenDuringHandler = recorder_.log;
            platform_->SetTimer(2, 200);
        } else {
            platform_->DestroyWindow();
        }
    };
    platform_->SetTimer(1, 10);
    platform_->Run();
    EXPECT_EQ(seenDuringHandler, std::vector<std::string>{});
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"LDown 120,80", "LUp 120,80"}));
}

TEST_F(SdlWindowTest, AnEraseRequestRepaintsOnceTheHandlerHasReturned) {
    Settle();
    recorder_.erases = 0;
    int asked = 0;
    recorder_.onErase = [&] {
        // Like the title hold: a repaint that asks for the repaint behind it.
        if (asked++ == 0)
            platform_->RedrawWindow(kRedrawErase);
    };
    platform_->RedrawWindow(kRedrawErase);
    EXPECT_EQ(recorder_.erases, 0) << "the repaint waits for the event loop";
    while (platform_->PeekAndDispatchOne()) {
    }
    EXPECT_EQ(recorder_.erases, 2);
    recorder_.onErase = nullptr;
    platform_->RedrawWindow(kRedrawErase);
    platform_->RedrawWindow(kRedrawValidate | kRedrawNoErase);
    while (platform_->PeekAndDispatchOne()) {
    }
    EXPECT_EQ(recorder_.erases, 2);
}

TEST_F(SdlWindowTest, PointerPositionIsInScreenCoordinates) {
    platform_->SetCursorPos(Point{500, 600});
    EXPECT_EQ(platform_->GetCursorPos(), (Point{500, 600}));
    EXPECT_EQ(Xdotool("getmouselocation --shell").substr(0, 12), "X=500\nY=600\n");
    // Colour cursors, a missing picture and the arrow all work.
    platform_->SetCursor(143);
    platform_->SetCursor(9999);
    platform_->SetCursor(kArrowCursor);
    platform_->SetCursorPos(Point{origin_.x + 30, origin_.y + 40});
    Xdotool("click 1");
    ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 2; }));
    EXPECT_EQ(recorder_.log.back(), "LUp 30,40");
}

TEST_F(SdlWindowTest, AtScaleTwoEveryPixelIsABlockAndPointsAreDividedBack) {
    Open(2);
    const Geometry g = WindowGeometry(windowId_);
    EXPECT_EQ(g.width, 1200);
    EXPECT_EQ(g.height, 700);
    EXPECT_EQ(g.x, (1280 - 1200) / 2);
    EXPECT_EQ(g.y, (1024 - 700) / 2);
    EXPECT_EQ(platform_->ClientOrigin(), (Point{g.x + 2, g.y + 2}));

    // The pointer as the game sees it: whole logical pixels from the client
    // origin, so that moves and clicks agree.
    const Point target{origin_.x + 100, origin_.y + 50};
    platform_->SetCursorPos(target);
    EXPECT_EQ(platform_->GetCursorPos(), target);
    Settle();
    Xdotool("click 1");
    ASSERT_TRUE(PumpUntil([&] { return recorder_.log.size() >= 2; }));
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"LDown 100,50", "LUp 100,50"}));

    Canvas& canvas = platform_->GetCanvas();
    canvas.FillRect(Rect{0, 0, 600, 350}, Rgb(0, 0, 255));
    canvas.FillRect(Rect{5, 5, 6, 6}, Rgb(255, 255, 0));
    platform_->Present();
    const fs::path shot = kOutputDir / "sdl_window_scale2.png";
    Shell("import -window root " + shot.string());
    Image screen;
    ASSERT_TRUE(ReadPng(shot, screen));
    auto at = [&](int x, int y) {
        return screen.pixels[static_cast<size_t>(y) * screen.width + x] & 0xffffff;
    };
    EXPECT_EQ(at(g.x + 1, g.y + 1), 0x808080u) << "the border is two pixels wide";
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(at(g.x + 2 + 10 + dx, g.y + 2 + 10 + dy), 0xffff00u);
        }
    }
    EXPECT_EQ(at(g.x + 2 + 12, g.y + 2 + 10), 0x0000ffu);
}

TEST_F(SdlWindowTest, SoundsNeverBlockForeverNorFailLoudly) {
    // No sound card under Xvfb: playing stays silent. A missing file too.
    const auto start = std::chrono::steady_clock::now();
    platform_->PlaySound("no-such-sound.wav", true);
    platform_->PlaySound("no-such-sound.wav", false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(platform_->WindowExists());
}

// A 16-bit mono WAV of the given length, silence.
void WriteWav(const fs::path& file, int ms) {
    const uint32_t rate = 22050, samples = rate * ms / 1000, data = samples * 2;
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    std::vector<char> silence(data, 0);
    std::fwrite(silence.data(), 1, silence.size(), f);
    std::fclose(f);
}

TEST_F(SdlWindowTest, AWaitedSoundReturnsWhenItHasPlayedAndAnotherDoesNotWait) {
    // The dummy sound device plays in real time without a sound card.
    WriteWav(resources_ / "tone.wav", 400);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto start = std::chrono::steady_clock::now();
    platform_->PlaySound("tone.wav", true);
    const auto waited = std::chrono::steady_clock::now() - start;
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_GE(waited, 350ms);
    EXPECT_LT(waited, 3s);
    start = std::chrono::steady_clock::now();
    platform_->PlaySound("tone.wav", false);
    platform_->PlaySound("tone.wav", false);  // replaces the first
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
}

// ---------------------------------------------------------------------------
// Dialogs. A helper thread plays the player: it waits for the dialog window,
// checks where it is, points at it and presses keys, while the test thread is
// inside the modal dialog.

class SdlDialogTest : public SdlWindowTest {
  protected:
    // Runs `actions` (xdotool arguments) against the dialog titled `caption`
    // once it shows; records its geometry and a screenshot.
    void PlayDialog(const std::string& caption, std::vector<std::string> actions,
                    const std::string& screenshot) {
        helper_ = std::thread([this, caption, actions, screenshot] {
            const unsigned long id = WaitForWindow(caption);
            if (id == 0) {
                std::fprintf(stderr, "the dialog \"%s\" never appeared\n", caption.c_str());
                std::_Exit(1);  // the test thread is stuck in the modal loop
            }
            dialog_ = WindowGeometry(id);
            std::this_thread::sleep_for(150ms);
            Shell("import -window root " + (kOutputDir / screenshot).string());
            const int cx = dialog_.x + dialog_.width / 2, cy = dialog_.y + dialog_.height / 2;
            Xdotool("mousemove " + std::to_string(cx) + " " + std::to_string(cy));
            std::this_thread::sleep_for(50ms);
            for (const std::string& a : actions) {
                Xdotool(a);
                std::this_thread::sleep_for(30ms);
            }
            done_ = true;
        });
    }
    // Once the dialog titled `caption` shows, types `typed` into it and clicks it at `at` (a
    // point of the dialog), again until the dialog has gone: a click can come before the dialog
    // takes input.
    void TypeAndClickDialog(const std::string& caption, const std::string& typed, Point at) {
        helper_ = std::thread([this, caption, typed, at] {
            const unsigned long id = WaitForWindow(caption);
            if (id == 0) {
                std::fprintf(stderr, "the dialog \"%s\" never appeared\n", caption.c_str());
                std::_Exit(1);  // the test thread is stuck in the modal loop
            }
            Xdotool("search --sync --onlyvisible --name '^" + caption + "$'");
            dialog_ = WindowGeometry(id);
            const std::string point =
                std::to_string(dialog_.x + at.x) + " " + std::to_string(dialog_.y + at.y);
            Xdotool("mousemove " + point);
            std::this_thread::sleep_for(150ms);
            if (!typed.empty())
                Xdotool("type '" + typed + "'");
            for (int i = 0; i < 20 && FindWindow(caption) != 0; ++i) {
                Xdotool("mousemove " + point + " click 1");
                for (int check = 0; check < 20 && FindWindow(caption) != 0; ++check) {
                    std::this_thread::sleep_for(25ms);
                }
            }
            done_ = FindWindow(caption) == 0;
        });
    }
    void TearDown() override {
        if (helper_.joinable())
            helper_.join();
    }
    void ExpectCentredOverTheWindow() {
        const Geometry main = WindowGeometry(windowId_);
        EXPECT_NEAR(dialog_.x + dialog_.width / 2, main.x + main.width / 2, 1);
        EXPECT_NEAR(dialog_.y + dialog_.height / 2, main.y + main.height / 2, 1);
        EXPECT_GT(dialog_.width, 100);
    }

    std::thread helper_;
    Geometry dialog_;
    std::atomic<bool> done_{false};
};

TEST_F(SdlDialogTest, MessageBoxAppearsCentredAndEnterClosesIt) {
    PlayDialog("Test Caption", {"key Return"}, "sdl_message_box.png");
    platform_->MessageBox(
        "QIRO Vortle runs best when your Display Property settings for Windows are set to "
        "16-bit color (65536 colors).\nSecond line.\n",
        "Test Caption");
    helper_.join();
    EXPECT_TRUE(done_);
    ExpectCentredOverTheWindow();
    EXPECT_EQ(FindWindow("Test Caption"), 0u);
    EXPECT_TRUE(platform_->WindowExists());
}

TEST_F(SdlDialogTest, EscapeAndTheOkButtonCloseAMessageBoxToo) {
    PlayDialog("Escape Caption", {"key Escape"}, "sdl_message_box_escape.png");
    platform_->MessageBox("Short.", "Escape Caption");
    helper_.join();
    EXPECT_TRUE(done_);

    // The OK button sits centred 12 pixels above the bottom edge.
    done_ = false;
    helper_ = std::thread([this] {
        const unsigned long id = WaitForWindow("Button Caption");
        if (id == 0)
            std::_Exit(1);
        const Geometry g = WindowGeometry(id);
        std::this_thread::sleep_for(100ms);
        Xdotool("mousemove " + std::to_string(g.x + g.width / 2) + " " +
                std::to_string(g.y + g.height - 12 - 11) + " click 1");
        done_ = true;
    });
    platform_->MessageBox("Click OK.", "Button Caption");
    helper_.join();
    EXPECT_TRUE(done_);
}

TEST_F(SdlDialogTest, MainWindowClicksDuringAMessageBoxAreDropped) {
    helper_ = std::thread([this] {
        const unsigned long id = WaitForWindow("Modal");
        if (id == 0)
            std::_Exit(1);
        Xdotool("mousemove " + ScreenOf(Point{20, 20}) + " click 1");
        std::this_thread::sleep_for(100ms);
        const Geometry g = WindowGeometry(id);
        Xdotool("mousemove " + std::to_string(g.x + g.width / 2) + " " +
                std::to_string(g.y + g.height / 2) + " key Return");
    });
    platform_->MessageBox("Modal.", "Modal");
    helper_.join();
    Settle();
    EXPECT_EQ(recorder_.log, std::vector<std::string>{});
}

// A message quoting a path thousands of characters long: the box comes at
// once, stays within the screen, and its OK button (centred, 12 pixels above
// the bottom edge) closes it.
TEST_F(SdlDialogTest, AMessageWithAVeryLongPathStaysOnTheScreen) {
    std::string path;
    while (path.size() < 3863)
        path += "/home/player/Documents/vortle-games";
    path.resize(3863);
    std::atomic<bool> clickedAway{false};
    helper_ = std::thread([this, &clickedAway] {
        const unsigned long id = WaitForWindow("Long Caption");
        if (id == 0) {
            std::fprintf(stderr, "the message box never appeared\n");
            std::_Exit(1);  // the test thread is stuck wrapping or in the modal loop
        }
        dialog_ = WindowGeometry(id);
        const std::string ok = std::to_string(dialog_.x + dialog_.width / 2) + " " +
                               std::to_string(dialog_.y + dialog_.height - 12 - 11);
        // Click OK until the box goes (the first click can come before the
        // box takes input); press Enter when clicks do not close it.
        for (int i = 0; i < 20 && !clickedAway; ++i) {
            Xdotool("mousemove " + ok + " click 1");
            for (int check = 0; check < 20 && !clickedAway; ++check)
                clickedAway = FindWindow("Long Caption") == 0;
        }
        if (FindWindow("Long Caption") != 0)
            Xdotool("windowfocus --sync " + std::to_string(id) + " key Return");
        done_ = true;
    });
    platform_->MessageBox("The game file " + path + " cannot be read.", "Long Caption");
    helper_.join();
    EXPECT_TRUE(done_);
    EXPECT_GE(dialog_.x, 0);
    EXPECT_GE(dialog_.y, 0);
    EXPECT_LE(dialog_.x + dialog_.width, 1280);
    EXPECT_LE(dialog_.y + dialog_.height, 1024);
    EXPECT_GT(dialog_.height, 500) << "the text should use the room there is";
    EXPECT_TRUE(clickedAway) << "the OK button could not be clicked";
}

TEST_F(SdlDialogTest, AMessageBoxBeforeTheWindowExistsIsCentredOnTheScreen) {
    // As for a warning at start-up, before the main window is made.
    platform_->DestroyWindow();
    PlayDialog("Early Caption", {"key Return"}, "sdl_message_box_early.png");
    platform_->MessageBox("Shown before the window.", "Early Caption");
    helper_.join();
    EXPECT_TRUE(done_);
    EXPECT_NEAR(dialog_.x + dialog_.width / 2, 1280 / 2, 1);
    EXPECT_NEAR(dialog_.y + dialog_.height / 2, 1024 / 2, 1);
}

TEST_F(SdlDialogTest, ChatDialogTypingReplacesTheSuggestionAndEnterSendsIt) {
    PlayDialog("Chat Message", {"type 'Good luck!'", "key Return"}, "sdl_chat_dialog.png");
    ChatResult r = platform_->ChatDialog(
        "Chat Message", "Enter the message you would like to send:", "Don't count me out!",
        "Do not send a chat message");
    helper_.join();
    ExpectCentredOverTheWindow();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "Good luck!");
}

TEST_F(SdlDialogTest, ChatDialogEditsAndDeclines) {
    struct Case {
        std::vector<std::string> keys;
        bool ok;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{"key End", "type '!!'", "key BackSpace", "key Return"}, true, "Are you talking to me?!"},
        {{"key BackSpace", "key KP_Enter"}, true, ""},
        {{"type 'never sent'", "key Escape"}, false, ""},
    };
    for (const Case& c : cases) {
        done_ = false;
        PlayDialog("Chat Message", c.keys, "sdl_chat_dialog_edit.png");
        ChatResult r =
            platform_->ChatDialog("Chat Message", "Enter the message:", "Are you talking to me?",
                                  "Do not send a chat message");
        helper_.join();
        EXPECT_TRUE(done_);
        EXPECT_EQ(r.ok, c.ok) << c.keys.front();
        EXPECT_EQ(r.text, c.text) << c.keys.front();
    }
}

// A Yes and No box takes the keys: Y and N answer, Tab and the arrows move the focus between
// its two buttons and Enter presses the focused one, Escape is No.
TEST_F(SdlDialogTest, YesNoBoxAnswersToKeys) {
    struct Case {
        std::vector<std::string> keys;
        bool yes;
    };
    const std::vector<Case> cases = {
        {{"key Return"}, true},
        {{"key y"}, true},
        {{"key n"}, false},
        {{"key Escape"}, false},
        {{"key Tab", "key Return"}, false},
        {{"key shift+Tab", "key Return"}, false},
        {{"key Tab", "key Tab", "key Return"}, true},
        {{"key Right", "key KP_Enter"}, false},
        {{"key Right", "key Left", "key Return"}, true},
        {{"key Down", "key y"}, true},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const std::string& k : c.keys)
            keys += k + "; ";
        done_ = false;
        PlayDialog("Play Anyway", c.keys, "sdl_yes_no_box.png");
        const bool yes = platform_->AskYesNo(
            "This turn is for Player 1. Do you want to play it anyway?", "Play Anyway");
        helper_.join();
        EXPECT_TRUE(done_) << keys;
        EXPECT_EQ(yes, c.yes) << keys;
    }
}

// The chat dialog's two buttons answer to the mouse: OK sends what was typed, the other button
// sends nothing.
TEST_F(SdlDialogTest, ChatDialogButtonsAnswerToClicks) {
    struct Case {
        std::string typed;
        Point button;  // the middle of the button, in dialog pixels
        bool ok;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"See you soon", {124, 73}, true, "See you soon"},
        {"", {124, 73}, true, "Are you talking to me?"},
        {"never sent", {395, 73}, false, ""},
    };
    for (const Case& c : cases) {
        done_ = false;
        TypeAndClickDialog("Chat Message", c.typed, c.button);
        ChatResult r =
            platform_->ChatDialog("Chat Message", "Enter the message:", "Are you talking to me?",
                                  "Do not send a chat message");
        helper_.join();
        EXPECT_TRUE(done_);
        EXPECT_EQ(r.ok, c.ok) << c.typed;
        EXPECT_EQ(r.text, c.text) << c.typed;
    }
}

}  // namespace
}  // namespace plat
