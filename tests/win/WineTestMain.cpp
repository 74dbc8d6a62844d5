// The main of the unit tests under Wine: GoogleTest's, or, when the program was started again
// as a test's child (ChildProcess.h), the child's role. A child runs in the test's home: the
// game's folders placed there by a recording system, as the test's fixture places them, on
// the headless platform, with the game state at its start values.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Paths.h"
#include "platform/RecordingSystem.h"
#include "state/GameState.h"

namespace {

std::string Utf8(const wchar_t* wide) {
    const std::u8string u8 = std::filesystem::path(wide).u8string();
    return std::string(u8.begin(), u8.end());
}

// argv: the program, --vortle-child, the role, the home, the child's ends of the two pipes,
// the role's words.
int RunChild(int argc, wchar_t** argv) {
    const child::Role role = child::FindRole(Utf8(argv[2]));
    if (!role)
        return 125;
    plat::RecordingSystem system;
    const std::filesystem::path home(argv[3]);
    if (!home.empty()) {
        system.PlaceFoldersUnder(home);
        plat::SetSystem(&system);
    }
    plat::HeadlessPlatform platform(plat::Paths::ResourceDir());
    plat::SetPlatform(&platform);
    ResetGameState();
    child::ParentLink parent(std::stoll(Utf8(argv[4])), std::stoll(Utf8(argv[5])));
    std::vector<std::string> words;
    for (int i = 6; i < argc; ++i)
        words.push_back(Utf8(argv[i]));
    const int status = role(parent, words);
    plat::SetPlatform(nullptr);
    plat::SetSystem(nullptr);
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 6 && std::wstring(argv[1]) == L"--vortle-child")
        return RunChild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
