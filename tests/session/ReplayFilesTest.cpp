// The replay files of tests/replays, played through the game session: each must still read
// as it does. `replay_tests --update` writes them anew from what the session shows now, for a
// reviewer to read the difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Replayer.h"

namespace replay_files {
namespace {

// Set by main before the tests run; when true, the file test below writes the replayed text over
// each file instead of comparing the two.
bool updating = false;

std::vector<std::filesystem::path> ReplayFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VORTLE_REPLAYS_DIR)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // A directory_iterator gives its entries in no specified order; sorted, the files are played
    // and reported in the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const std::filesystem::path& path) {
    // Binary here and in the write below, so that line ends are compared and kept byte for byte on
    // Windows too.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line in which two texts differ, both ways, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Texts that differ only by a final line end arrive here too: "a" and "a\n" both read as
        // one line.
        if (!moreA && !moreB) {
            return "no line differs";
        }
        // A getline that fails at the end can leave the last line in its string, so it takes the
        // flags to show that one text has ended.
        if (lineA != lineB || moreA != moreB) {
            return "line " + std::to_string(number) + ":\n  the file: " + (moreA ? lineA : "") +
                   "\n  replayed: " + (moreB ? lineB : "");
        }
    }
}

// With no files at all the test below would pass without playing anything; this one then fails for
// each prefix.
TEST(ReplayFilesTest, EveryModeIsCovered) {
    std::vector<std::string> names;
    for (const auto& path : ReplayFiles()) {
        names.push_back(path.stem().string());
    }
    for (const char* prefix :
         {"practice", "level", "versus", "email", "lesson-1", "lesson-2", "lesson-3"}) {
        EXPECT_TRUE(
            std::any_of(names.begin(), names.end(),
                        [prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; }))
            << "no replay file for " << prefix;
    }
}

TEST(ReplayFilesTest, EachFileReplaysAsItReads) {
    for (const auto& path : ReplayFiles()) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = Read(path);
        const ReplayOutcome outcome = ReplayText(text, updating);
        // A refused command fails the test during an update as well; the file is still written,
        // with that command and no figures under it.
        for (const std::string& error : outcome.errors) {
            ADD_FAILURE() << error;
        }
        if (updating) {
            std::ofstream(path, std::ios::binary) << outcome.text;
            continue;
        }
        EXPECT_TRUE(outcome.text == text) << FirstDifference(text, outcome.text)
                                          << "\n(replay_tests --update writes the files anew)";
    }
}

// The replayer's own checks: what it refuses, and a figure line that is not the session's.
TEST(ReplayFilesTest, AChangedFigureOrABadMoveShows) {
    const std::string good = "practice board 42\ntake 1 10\n";
    const ReplayOutcome played = ReplayText(good, false);
    ASSERT_TRUE(played.errors.empty());
    std::string changed = played.text;
    // The last "score " stands in the figures after the move. The 7 characters are that word, its
    // space and the number's first character, so 120 would become 920; a number that already began
    // with 9 would leave the text unchanged.
    changed.replace(changed.rfind("score "), 7, "score 9");
    EXPECT_FALSE(ReplayText(changed, false).text == changed);

    // Seats "4 0" are a computer and then a player: with seat 1 to move, `take` is refused, and so
    // is a `computer` cell other than the strategy's.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"take 1 10\n", "no game begun"},
        {"practice board 42\ntake 1 1\ntake 1 1\n", "no piece there"},
        {"versus board 1 seats 4 0\ntake 1 10\n", "not a player's"},
        {"versus board 1 seats 4 0\ncomputer 1 1\n", "the computer chooses"},
        {"practice board 42\nfinish\n", "pieces are left"},
        {"level 2 board 7\n", "follows one"},
        {"level 2 layout\n", "have a layout"},
        {"lesson 4\n", "lesson 1, 2 or 3"},
    };
    for (const auto& c : bad) {
        const ReplayOutcome outcome = ReplayText(c.text, false);
        ASSERT_FALSE(outcome.errors.empty()) << c.text;
        EXPECT_NE(outcome.errors.back().find(c.error), std::string::npos)
            << c.text << " gives " << outcome.errors.back();
    }
}

}  // namespace
}  // namespace replay_files

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own flags out of argv by now.
    for (int i = 1; i < argc; ++i) {
        replay_files::updating = replay_files::updating || std::strcmp(argv[i], "--update") == 0;
    }
    return RUN_ALL_TESTS();
}
