/*
 * Checks the two top score lists, Level and Practice, against the armoured file they share. The
 * tests set the global lists or the live score and name, call the load, save, add or clear
 * function, then look at memory and at the file, either as raw bytes or as the decoded payload.
 * Since the lists are global, a test that wants to prove something came from the file first wipes
 * or refills them. Ranks run from 1 to 10, so slot 0 of the arrays is left alone.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SessionAccess.h"
#include "StorageFixture.h"
#include "armour/Armour.h"
#include "state/GameState.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

using ScoresTest = StorageTest;

// One rank takes three lines, for name, level and score, so an empty list is ten times 9 bytes, 90
// in all.
std::string EmptyListText() {
    std::string text;
    for (int r = 0; r < 10; ++r)
        text += "NONE\n0\n0\n";
    return text;
}

// The payload of the file on disk, or "" when it does not decode.
std::string StoredPayload() {
    // The whole file goes to the decoder, line breaks and closing NUL included; a file that cannot
    // be opened counts as an empty string.
    const std::string file = [] {
        std::ifstream in(TopScoresPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const auto payload = DecodeArmour(file);
    return payload ? std::string(payload->begin(), payload->end()) : std::string();
}

void ExpectListsEmpty() {
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(levelList[r].name, "NONE") << r;
        EXPECT_EQ(levelList[r].level, 0) << r;
        EXPECT_EQ(levelList[r].score, 0) << r;
        EXPECT_EQ(practiceList[r].name, "NONE") << r;
        EXPECT_EQ(practiceList[r].score, 0) << r;
    }
}

// Gives each rank its own values, none equal to those of an empty entry, so a lost or swapped rank
// shows. Level rank 1 is Lev1, 10, 990 and rank 10 is Lev10, 1, 900; Practice runs from 4900 down
// to 4000 with level 0, which is also what the file holds for it.
void FillLists() {
    for (int r = 1; r <= 10; ++r) {
        levelList[r] = {"Lev" + std::to_string(r), 11 - r, 1000 - 10 * r};
        practiceList[r] = {"Pra" + std::to_string(r), 0, 5000 - 100 * r};
    }
}

// The parameter is a reference to the full array of 11, so only a whole list fits. The result
// starts at index 0: rank r is at r - 1.
std::vector<int> Scores(const TopScoreEntry (&list)[11]) {
    std::vector<int> scores;
    for (int r = 1; r <= 10; ++r)
        scores.push_back(list[r].score);
    return scores;
}

TEST_F(ScoresTest, FirstRunCreatesBothFilesWithTheirStartContents) {
    // Neither file is there yet, which makes LoadSettings return false. No save is called here:
    // the two loads themselves write the start contents checked below.
    EXPECT_FALSE(LoadSettings());
    LoadTopScores(kLevelScores);

    const std::string file = ReadFile(DataDir() / "qv_ts.vsc");
    ASSERT_FALSE(file.empty());
    // 1376 armour characters in 18 lines, CR LF between them, then the NUL.
    EXPECT_EQ(file.back(), '\0');
    const std::string text = file.substr(0, file.size() - 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 17);
    // Seventeen full lines of 78 characters make 1326, which leaves 50 of the 1376 for the last
    // line; each of the 17 breaks adds two bytes.
    EXPECT_EQ(text.size(), 1376u + 2 * 17);
    EXPECT_EQ(text.find("\r\n"), 78u);
    EXPECT_EQ(text.size() - text.rfind('\n') - 1, 50u);

    // The payload has four list blocks with a blank line between them, though memory has two
    // lists. Its text is 3 + 4 * 90 + 3 = 366 bytes, and NULs fill the rest up to 1024.
    std::string expected = "1\n\n" + EmptyListText() + "\n" + EmptyListText() + "\n" +
                           EmptyListText() + "\n" + EmptyListText();
    expected.resize(1024, '\0');
    EXPECT_EQ(StoredPayload(), expected);
    ExpectListsEmpty();
    // An empty list has no leader: the result is an empty string and not the NONE that rank 1
    // holds.
    EXPECT_EQ(PracticeLeaderName(), "");

    EXPECT_EQ(ReadFile(DataDir() / "vortle.vsc"), "1\r\n2\r\n1\r\n0\r\n4\r\n0\r\n1\r\n2\r\n3\r\n");
}

TEST_F(ScoresTest, FileLayoutKeepsLevelsAndWritesZeroForPractice) {
    FillLists();
    levelList[2].name = "Twelve chars";  // longer than a name may be
    SaveTopScores();
    const std::string payload = StoredPayload();
    ASSERT_EQ(payload.size(), 1024u);
    const std::string text = payload.substr(0, payload.find('\0'));
    EXPECT_TRUE(std::all_of(payload.begin() + text.size(), payload.end(),
                            [](char c) { return c == '\0'; }));
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    ASSERT_EQ(lines.size(), 125u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Lev1");
    EXPECT_EQ(lines[3], "10");
    EXPECT_EQ(lines[4], "990");
    EXPECT_EQ(lines[5], "Twelve cha");
    EXPECT_EQ(lines[31], "900");
    EXPECT_EQ(lines[32], "");
    EXPECT_EQ(lines[33], "NONE");
    EXPECT_EQ(lines[63], "");
    EXPECT_EQ(lines[64], "Pra1");
    EXPECT_EQ(lines[65], "0");
    EXPECT_EQ(lines[66], "4900");
    EXPECT_EQ(lines[94], "");
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 10u);
}

TEST_F(ScoresTest, SavedListsLoadBack) {
    FillLists();
    SaveTopScores();
    for (int r = 1; r <= 10; ++r)
        levelList[r] = practiceList[r] = TopScoreEntry{};
    // Asking for one kind reads the whole file, so the Level list comes back too.
    LoadTopScores(kPracticeScores);
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(levelList[r].name, "Lev" + std::to_string(r));
        EXPECT_EQ(levelList[r].level, 11 - r);
        EXPECT_EQ(levelList[r].score, 1000 - 10 * r);
        EXPECT_EQ(practiceList[r].name, "Pra" + std::to_string(r));
        EXPECT_EQ(practiceList[r].score, 5000 - 100 * r);
    }
    EXPECT_EQ(PracticeLeaderName(), "Pra1");
}

// A kind that is neither list leaves memory as it was and does not create the file, unlike a first
// load of a real kind.
TEST_F(ScoresTest, OtherKindsLoadNothing) {
    FillLists();
    LoadTopScores(static_cast<ScoreList>(2));
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "qv_ts.vsc"));
    EXPECT_EQ(levelList[1].name, "Lev1");
}

TEST_F(ScoresTest, DamagedFileClearsBothListsAndIsWrittenAgain) {
    FillLists();
    SaveTopScores();
    const std::string good = ReadFile(TopScoresPath());
    std::string oneLetter = good;
    // The replacement depends on the character found, so the byte is sure to change. With 80 bytes
    // to a line, break included, positions 100 and 500 both fall on armour characters and not on a
    // line break.
    oneLetter[100] = oneLetter[100] == 'A' ? 'B' : 'A';
    std::string oneDigit = good;
    oneDigit[500] = oneDigit[500] == '7' ? '8' : '7';
    const std::pair<const char*, std::string> damages[] = {
        {"a letter changed", oneLetter},
        {"a digit changed", oneDigit},
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not armour at all", "1\r\n\r\nNONE\r\n0\r\n0\r\n"},
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        WriteFile(TopScoresPath(), bytes);
        // The lists are filled again for each kind of damage, so that empty lists afterwards are
        // the work of the load and not left from the round before.
        FillLists();
        LoadTopScores(kLevelScores);
        ExpectListsEmpty();
        std::string expected = "1\n\n" + EmptyListText() + "\n" + EmptyListText() + "\n" +
                               EmptyListText() + "\n" + EmptyListText();
        expected.resize(1024, '\0');
        EXPECT_EQ(StoredPayload(), expected);
    }
}

TEST_F(ScoresTest, ReaderCutsLongNamesParsesNumbersLikeAtolAndStopsEarly) {
    FillLists();
    // Level rank 1 with a long name and odd numbers; the text ends inside
    // rank 3, so ranks 3 to 10 and the Practice list keep what they held.
    std::string payload = "1\n\nA very long name\n  -12abc\nabc\nB\n+7\n2147483648\nC\n";
    payload.resize(1024, '\0');
    WriteFile(TopScoresPath(), EncodeArmour(payload.data(), payload.size()) + '\0');
    ReadTopScoresFile();
    // Names are cut to 10 characters. Numbers skip leading blanks, take a sign and stop at the
    // first other character, so "  -12abc" gives -12 and "abc" gives 0; 2147483648, one more than
    // an int holds, ends up as 2147483647.
    EXPECT_EQ(levelList[1].name, "A very lon");
    EXPECT_EQ(levelList[1].level, -12);
    EXPECT_EQ(levelList[1].score, 0);
    EXPECT_EQ(levelList[2].name, "B");
    EXPECT_EQ(levelList[2].level, 7);
    EXPECT_EQ(levelList[2].score, 2147483647);
    // Fields are stored one by one as they are read: rank 3 gets its new name, but its level and
    // score remain 11 - 3 = 8 and 1000 - 30 = 970 from FillLists.
    EXPECT_EQ(levelList[3].name, "C");
    EXPECT_EQ(levelList[3].level, 8);
    EXPECT_EQ(levelList[3].score, 970);
    EXPECT_EQ(practiceList[1].name, "Pra1");

    // A 0xFF byte after a line ends the reading there.
    FillLists();
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and E is one.
    payload =
        "1\n\nD\n3\n30\n\xff"
        "E\n4\n40\n";
    payload.resize(1024, '\0');
    WriteFile(TopScoresPath(), EncodeArmour(payload.data(), payload.size()) + '\0');
    ReadTopScoresFile();
    EXPECT_EQ(levelList[1].name, "D");
    EXPECT_EQ(levelList[1].score, 30);
    EXPECT_EQ(levelList[2].name, "Lev2");
}

struct PlacementCase {
    const char* what;
    int score;
    std::vector<int> expected;  // the scores of ranks 1 to 10 afterwards
    int newRank;                // 0: not entered
};

// A new score goes below those equal to it and pushes the last rank out. With 300, ranks 6 and 7
// stay, the new entry takes rank 8, 200 and one 100 move down, and the other 100 drops off. A
// score that only equals rank 10 therefore does not enter.
TEST_F(ScoresTest, EntryPlacementWithTies) {
    const std::vector<int> before = {900, 800, 800, 500, 400, 300, 300, 200, 100, 100};
    const PlacementCase cases[] = {
        {"equal to rank 10", 100, before, 0},
        {"below rank 10", 50, before, 0},
        {"one above rank 10", 101, {900, 800, 800, 500, 400, 300, 300, 200, 101, 100}, 9},
        {"ties rank 6 and 7", 300, {900, 800, 800, 500, 400, 300, 300, 300, 200, 100}, 8},
        {"ties the top", 900, {900, 900, 800, 800, 500, 400, 300, 300, 200, 100}, 2},
        {"new best", 1000, {1000, 900, 800, 800, 500, 400, 300, 300, 200, 100}, 1},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const ScoreList kind : {kLevelScores, kPracticeScores}) {
            std::error_code ec;
            // Without a file at the start, the check for its existence below tells whether this
            // very call saved.
            std::filesystem::remove(TopScoresPath(), ec);
            for (int r = 1; r <= 10; ++r) {
                levelList[r] = {"L" + std::to_string(r), r, before[r - 1]};
                practiceList[r] = {"P" + std::to_string(r), 0, before[r - 1]};
            }
            MutableEntry().lastName = "New";
            LiveLevel().levelNumber = 42;
            // The score of the other kind is 0, too low to enter, so reading the wrong source
            // would show up as a missing entry.
            LiveLevel().runScore = kind == kLevelScores ? c.score : 0;
            LiveBoard().displayScore = kind == kPracticeScores ? c.score : 0;
            AddTopScore(kind);
            const TopScoreEntry(&list)[11] = kind == kLevelScores ? levelList : practiceList;
            EXPECT_EQ(Scores(list), c.expected);
            if (c.newRank == 0) {
                // Nothing entered, nothing saved.
                EXPECT_FALSE(std::filesystem::exists(TopScoresPath()));
                continue;
            }
            EXPECT_EQ(list[c.newRank].name, "New");
            EXPECT_EQ(list[c.newRank].level, kind == kLevelScores ? 42 : 0);
            // The saved file holds the new order.
            const TopScoreEntry placed = list[c.newRank];
            // The list variable refers to the live array, so the entry is copied before the wipe.
            // What is compared afterwards can then only have come from the file.
            for (int r = 1; r <= 10; ++r)
                levelList[r] = practiceList[r] = TopScoreEntry{};
            ReadTopScoresFile();
            EXPECT_EQ(list[c.newRank].name, placed.name);
            EXPECT_EQ(list[c.newRank].score, placed.score);
            EXPECT_EQ(Scores(list), c.expected);
        }
    }
}

TEST_F(ScoresTest, AddTopScoreCutsTheNameAndIgnoresOtherKinds) {
    MutableEntry().lastName = "Elevenchars";
    LiveBoard().displayScore = 10;
    AddTopScore(kPracticeScores);
    EXPECT_EQ(practiceList[1].name, "Elevenchar");
    EXPECT_EQ(practiceList[1].score, 10);
    EXPECT_EQ(PracticeLeaderName(), "Elevenchar");

    // The accepted entry above has written the file. It is removed so that its absence at the end
    // proves the two unknown kinds saved nothing; 1000 would have taken rank 1 in either list.
    std::error_code ec;
    std::filesystem::remove(TopScoresPath(), ec);
    LiveLevel().runScore = 1000;
    LiveBoard().displayScore = 1000;
    AddTopScore(static_cast<ScoreList>(2));
    AddTopScore(static_cast<ScoreList>(0));
    EXPECT_EQ(levelList[1].score, 0);
    EXPECT_EQ(practiceList[1].score, 10);
    EXPECT_FALSE(std::filesystem::exists(TopScoresPath()));
}

// A folder where the file goes cannot be written over or moved aside: the
// lists live in memory, and standard error says so once.
TEST_F(ScoresTest, AFolderInThePlaceOfTheFileIsSaidOnce) {
    // The inner folder keeps the obstacle from being empty, and the test ends by checking that it
    // is still there.
    std::filesystem::create_directories(TopScoresPath() / "inside");
    ::testing::internal::CaptureStderr();
    LoadTopScores(kLevelScores);
    MutableEntry().lastName = "Ann";
    LiveBoard().displayScore = 540;
    AddTopScore(kPracticeScores);
    LiveBoard().displayScore = 659;
    AddTopScore(kPracticeScores);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Two entries follow the load, yet the message may take up one line only.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(TopScoresPath().string() + " cannot be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("folder"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(TopScoresPath() / "inside"));
    EXPECT_EQ(Scores(practiceList)[0], 659);
    EXPECT_EQ(Scores(practiceList)[1], 540);
}

TEST_F(ScoresTest, ClearTopScoresEmptiesAndSaves) {
    FillLists();
    ClearTopScores();
    ExpectListsEmpty();
    // Filling memory again after the clear makes the second check depend on the file: the load
    // must bring back empty lists.
    FillLists();
    LoadTopScores(kLevelScores);
    ExpectListsEmpty();
}

}  // namespace
