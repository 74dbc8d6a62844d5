// The file of the best scores found for the numbered boards: merged under its lock so that a
// board's figure only grows, whatever another game in the same home saved meanwhile.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StorageFixture.h"
#include "armour/Armour.h"
#include "storage/BestFound.h"

namespace {

class BestFoundTest : public StorageTest {
  protected:
    std::filesystem::path File() const { return DataDir() / "best_found.dat"; }
    // What the file holds now (nothing when it cannot be parsed).
    std::optional<BestFoundTable> OnDisk() const {
        if (!std::filesystem::exists(File()))
            return std::nullopt;
        return ParseBestFound(ReadFile(File()));
    }
    // The damaged copies beside the file, oldest first.
    std::vector<std::filesystem::path> DamagedCopies() const {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
            if (entry.path().filename().string().starts_with("best_found.dat.damaged-"))
                copies.push_back(entry.path());
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    std::string NewestCopy() const {
        const std::vector<std::filesystem::path> copies = DamagedCopies();
        return copies.empty() ? "(none)" : ReadFile(copies.back());
    }
};

TEST_F(BestFoundTest, AFigureOnlyGrows) {
    EXPECT_EQ(StoredBestFound(42), std::nullopt);
    struct Step {
        std::uint32_t board;
        int score;
        int figure;  // the board's figure afterwards
    };
    const Step steps[] = {
        {42, 3120, 3120}, {42, 2900, 3120}, {7, -250, -250},  {42, 3121, 3121},
        {7, -400, -250},  {7, 0, 0},        {42, 3121, 3121},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.board) + " " + std::to_string(step.score));
        EXPECT_EQ(KeepBestFound(step.board, step.score), step.figure);
        EXPECT_EQ(StoredBestFound(step.board), step.figure);
    }
    // The board raised last is at the end.
    EXPECT_EQ(OnDisk(), (BestFoundTable{{42, 3121}, {7, 0}}));
}

// Another game in the same home raised a figure, and kept another board, after this game read
// the file: the merge keeps both, and the larger figure wins either way.
TEST_F(BestFoundTest, AnotherGamesFiguresAreKept) {
    EXPECT_EQ(KeepBestFound(42, 3000), 3000);
    WriteFile(File(), BestFoundBytes({{42, 4812}, {99, 120}}));
    EXPECT_EQ(KeepBestFound(42, 4000), 4812);
    EXPECT_EQ(OnDisk(), (BestFoundTable{{42, 4812}, {99, 120}}));
    EXPECT_EQ(KeepBestFound(42, 5000), 5000);
    EXPECT_EQ(KeepBestFound(5, 10), 10);
    EXPECT_EQ(OnDisk(), (BestFoundTable{{99, 120}, {42, 5000}, {5, 10}}));
}

TEST_F(BestFoundTest, TheBoardsRaisedLongestAgoGoFirst) {
    BestFoundTable full;
    for (std::uint32_t board = 0; board < kBestFoundBoards; ++board)
        full.push_back({board, static_cast<int>(board)});
    // The file of the most boards it keeps is within what the armour carries.
    WriteFile(File(), BestFoundBytes(full));
    ASSERT_EQ(OnDisk(), full);
    // Board 0 raised: it moves to the end and nothing goes; a new board: the oldest goes.
    EXPECT_EQ(KeepBestFound(0, 50), 50);
    EXPECT_EQ(KeepBestFound(kBestFoundBoards, 1), 1);
    const std::optional<BestFoundTable> now = OnDisk();
    ASSERT_TRUE(now);
    ASSERT_EQ(now->size(), kBestFoundBoards);
    EXPECT_EQ(now->front(), (BestFoundEntry{2, 2}));
    EXPECT_EQ(now->at(now->size() - 2), (BestFoundEntry{0, 50}));
    EXPECT_EQ(now->back(), (BestFoundEntry{kBestFoundBoards, 1}));
    EXPECT_EQ(StoredBestFound(1), std::nullopt);
}

// A file that is not a good table of this version is moved aside and a fresh one written;
// nothing of it is taken for a figure.
TEST_F(BestFoundTest, ADamagedFileIsMovedAside) {
    const auto armoured = [](const std::string& text) {
        return EncodeArmour(text.data(), text.size()) + "\n";
    };
    const std::string good = BestFoundBytes({{42, 9000}});
    std::string flipped = good;
    flipped[10] = flipped[10] == 'a' ? 'b' : 'a';
    const std::string cases[] = {
        "",
        flipped,
        armoured("vortle best found\nversion 2\n42 9000\n"),  // a newer version's
        armoured("vortle kept game\nversion 1\n"),            // another file of the game's
        armoured("vortle best found\nversion 1\n42 9000\n42 9500\n"),
        armoured("vortle best found\nversion 1\n42 nine\n"),
        armoured("vortle best found\nversion 1\n42 90000000\n"),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        WriteFile(File(), bytes);
        EXPECT_EQ(StoredBestFound(42), std::nullopt);
        EXPECT_EQ(NewestCopy(), bytes);
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_EQ(KeepBestFound(42, 100), 100);
        EXPECT_EQ(OnDisk(), (BestFoundTable{{42, 100}}));
        // Damaged between the read and the merge: set aside under the lock, the score kept.
        WriteFile(File(), bytes);
        EXPECT_EQ(KeepBestFound(42, 100), 100);
        EXPECT_EQ(NewestCopy(), bytes);
        EXPECT_EQ(OnDisk(), (BestFoundTable{{42, 100}}));
    }
    EXPECT_EQ(DamagedCopies().size(), 3u) << "the newest three copies are kept";
}

TEST_F(BestFoundTest, AFolderInItsPlaceIsLeftAlone) {
    std::filesystem::create_directories(File());
    EXPECT_EQ(StoredBestFound(42), std::nullopt);
    EXPECT_EQ(KeepBestFound(42, 100), 100);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
