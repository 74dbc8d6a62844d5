#include "app/VortleApp.h"

#include <unordered_set>

#include "board/Random.h"
#include "email/GameFile.h"
#include "modes/BoardSearch.h"
#include "modes/Practice.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "presentation/BoardPainting.h"
#include "presentation/Layout.h"
#include "presentation/ScreenChange.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/FileStore.h"
#include "storage/KeptGame.h"
#include "storage/Scores.h"
#include "storage/Settings.h"
#include "versus/PlayerSetup.h"

namespace {

// The build's list of every file in the resources folder.
constexpr char kResourceList[] = "resources.list";

const char kDepthCaption[] = "QIRO Vortle Color Depth Verification";
const char kDepthMessage16[] =
    "QIRO Vortle runs best when your Display Property settings for Windows are set to 16-bit "
    "color (65536 colors).\nYour Windows Display Property Settings are currently set to 16 "
    "colors.\n\nWe strongly recommend that you change your color depth settings to 16-bit color "
    "and restart QIRO Vortle.\n";
const char kDepthMessage256[] =
    "QIRO Vortle runs best when your Display Property settings for Windows are set to 16-bit "
    "color (65536 colors).\nYour Windows Display Property Settings are currently set to 256 "
    "colors (8-bit color).\n\nWe strongly recommend that you change your color depth settings to "
    "16-bit color and restart QIRO Vortle.\n";

// A data folder that another user owns, or that others may write to, is not
// used: the player is told that nothing is saved, once, at start-up.
void CheckDataFolder() {
    const std::filesystem::path refused = plat::TheSystem().RefusedDataDir();
    if (refused.empty())
        return;
    plat::ThePlatform().MessageBox(
        "The folder " + refused.string() +
            " belongs to another user or others may write to it, so QIRO Vortle saves nothing "
            "there: no top scores, settings or e-mail turns are kept this time.\n\nMake the "
            "folder your own and private to you (or remove it), then start QIRO Vortle again.",
        "QIRO Vortle");
}

// A display of few colours gets a warning; the game runs anyway.
void CheckColourDepth() {
    plat::Platform& platform = plat::ThePlatform();
    const int bits = platform.DisplayBitsPerPixel();
    // Depths 1 and 4 share one message and 8 has its own; any other depth, such as 16 or 32,
    // passes without a word.
    if (bits == 1 || bits == 4) {
        platform.MessageBox(kDepthMessage16, kDepthCaption);
    } else if (bits == 8) {
        platform.MessageBox(kDepthMessage256, kDepthCaption);
    }
}

}  // namespace

std::string CheckResources(const std::filesystem::path& dir) {
    // Passing an error code makes the file checks report failure by their result instead of
    // throwing, so an unreadable folder ends in a message and not an exception.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return "no resources folder at " + dir.string();
    const SmallFile list = ReadSmallFile(dir / kResourceList);
    if (list.status != FileStatus::Read)
        return "incomplete resources folder " + dir.string() + ": " + kResourceList + " is missing";
    // One listing of the folder (the names and their kinds, a few system
    // calls) in place of a look-up of every file; a folder that cannot be
    // listed is checked file by file.
    std::unordered_set<std::string> files;
    bool listedFolder = false;
    if (std::filesystem::directory_iterator it(dir, ec); !ec) {
        for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
            // Kept apart from ec so that one entry of unknown kind does not spoil the whole
            // listing. Such an entry is just not added, and counts as missing if the list names
            // it.
            std::error_code kindError;
            if (it->is_regular_file(kindError))
                files.insert(it->path().filename().string());
        }
        // An error while stepping ends the loop early with ec set. The names gathered are then
        // incomplete and must not be used, so the check below asks for each file instead.
        listedFolder = !ec;
    }
    std::size_t start = 0;
    int listed = 0;
    while (start < list.bytes.size()) {
        std::size_t end = list.bytes.find('\n', start);
        // The last line may lack its newline. For "a.bmp\nb.wav" (11 bytes) the first name ends at
        // 5 and the next starts at 6; no newline follows, so end becomes 11, start becomes 12 and
        // the loop stops.
        if (end == std::string::npos)
            end = list.bytes.size();
        const std::string name = list.bytes.substr(start, end - start);
        start = end + 1;
        // Blank lines and names that would lead out of the folder are passed over and do not count
        // as listed.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            continue;
        ++listed;
        if (listedFolder ? !files.contains(name)
                         : !std::filesystem::is_regular_file(dir / name, ec))
            return "incomplete resources folder " + dir.string() + ": " + name + " is missing";
    }
    // A list that is empty or holds only skipped lines would otherwise pass as complete.
    if (listed == 0)
        return "incomplete resources folder " + dir.string() + ": " + kResourceList +
               " lists nothing";
    return {};
}

std::optional<std::uint32_t> BoardArgument(const std::vector<std::string>& args) {
    // The path, the option and the number make exactly three arguments. A wrong shape and a number
    // ParseBoardNumber refuses give the same empty result, so a caller that must tell them apart
    // has to look at args[1] itself.
    if (args.size() != 3 || args[1] != kBoardOption) {
        return std::nullopt;
    }
    return ParseBoardNumber(args[2]);
}

bool CVortleApp::InitInstance() {
    // The files a first start writes (the default settings, the empty lists,
    // the game a board number starts) are written once the first frame is on
    // the screen (CMainWindow::ShowTitle).
    HoldSaves({SettingsPath(), TopScoresPath(), KeptGamePath()});
    // So does the search for the best score of a Practice board a board number starts.
    HoldBoardSearch();
    MutableOptions().creditsAnimated = 2;
    MutableEntry().textEntryActive = false;
    MutableView().titlePending = true;
    MutableView().summaryIsGoalsView = false;
    MutableEmail().lastHumanNoticeShown = false;

    CreateGameFonts();
    InstallBoardView();
    if (!LoadSettings())
        ReshuffleStrategies();
    CheckDataFolder();
    CheckColourDepth();

    ChangeScreen(ScreenState::MainMenu);
    if (const auto board = BoardArgument(plat::ProcessArguments())) {
        PreparePracticeBoard(*board);
    } else if (ReadEmailGameAtStartup() == 1) {
        ChangeScreen(ScreenState::EmailOpened);
        MutableView().menuOnFirstPaint = false;
    }

    mainWindow_ = std::make_unique<CMainWindow>();
    plat::Platform& platform = plat::ThePlatform();
    platform.ShowWindow();
    // The first paint follows as soon as the event loop runs.
    platform.RedrawWindow(plat::kRedrawErase);

    CreateMenuRegions();
    MutableView().playAgainHot = 0;
    MutableView().playAgainTitlePending = true;
    yesButtonRect = {105, 110, 169, 146};
    noButtonRect = {213, 110, 277, 146};
    return true;
}

CVortleApp::~CVortleApp() {
    // Runs before the member mainWindow_ is destroyed, and also when InitInstance returned false,
    // since the caller's application object is destroyed either way.
    ReleaseHeldSaves();
}
