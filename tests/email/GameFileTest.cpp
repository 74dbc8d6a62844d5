/*
 * Checks the e-mail game file from its bytes up to the game it restores. A game record is packed
 * into 1268 bytes, armoured as text and written to a file, and at startup the path on the command
 * line leads back through the same steps into the global game state. The tests pin the layout and
 * the text form, compare games before and after the trip, and feed in damaged files that must
 * leave the state as it was. Most set the process command line before calling the startup reader,
 * which takes its path from there.
 */
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "EmailFixture.h"
#include "armour/Armour.h"
#include "board/Scoring.h"
#include "email/GameFile.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/FileStore.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the value low byte first, as the record keeps its four-byte numbers: 101 becomes 65 00 00
// 00 in hex, and -1 becomes four FF bytes. The shift is done on the unsigned value, so negative
// numbers are well defined.
void SetInt32(Bytes& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

// Clears the whole slot first, so nothing of a longer old text stays behind the new one. A text as
// long as the slot leaves no room for a terminating zero.
void SetText(Bytes& b, size_t at, size_t slot, const std::string& text) {
    std::memset(b.data() + at, 0, slot);
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), slot));
}

std::string Armoured(const Bytes& b) {
    return EncodeArmour(b.data(), b.size());
}

// Everything a loaded game puts into the state, as one comparable text.
std::string StateDigest() {
    // Covers the border cells and all 100 log entries, also those past the last move, so a stray
    // write there changes the text too.
    const auto& s = gameState;
    std::ostringstream out;
    for (int c = 0; c < 12; ++c) {
        for (int r = 0; r < 12; ++r) {
            out << LiveBoard().board[c][r] << s.session.StartPosition().board[c][r];
        }
    }
    for (int i = 0; i < 100; ++i) {
        out << LoggedMoveAt(i).cell.column << ',' << LoggedMoveAt(i).cell.row << ','
            << LoggedMoveAt(i).seat << ';';
    }
    for (int seat = 1; seat <= 4; ++seat) {
        out << s.email.emailAddress[seat] << '|' << s.email.seatName[seat] << '|'
            << s.email.chatText[seat] << '|' << s.seats.playerType[seat] << '|'
            << s.email.lastMoveIndex[seat] << '|' << LiveSeats().playerScore[seat] << '|'
            << s.seats.seatColour[seat] << '\n';
    }
    out << LoggedMoves() << ' ' << s.email.emailSeatToMove << ' ' << LoggedMoves() << ' '
        << s.email.savedSeatToMove << ' ' << s.seats.playerCount << ' ' << s.email.humanCount << ' '
        << s.email.cpuCount << ' ' << ReplayedMoves() << ' ' << s.email.replaySeat << ' '
        << s.screenState;
    return out.str();
}

class GameFileTest : public EmailTest {};

TEST_F(GameFileTest, WrittenGameReadsBackWhole) {
    // Seats 1, 2, 3 and 1 make the four moves, so seat 2 is to move. The names are set apart from
    // the addresses because Game() makes them equal, which would hide a mix-up of the two fields.
    EmailGameRecord game = Game({0, 2, 0}, 4, {"Don't count me out!", "NONE", "All is fair"});
    game.seatName[1] = "Ann";
    game.seatName[3] = "Bea";
    EnterEmailGame(game);
    WriteEmailGameFile();

    const std::filesystem::path file = plat::Paths::EmailGameFile();
#ifdef _WIN32
    // %LOCALAPPDATA%\Vortle: the user's own (Windows has no permission bits to check).
    EXPECT_EQ(file, home / "AppData" / "Local" / "Vortle" / "email.vtl");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
#else
    EXPECT_EQ(file, home / "run" / "vortle" / "email.vtl");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif

    // Wipes the game just entered, so every value checked below has come from the file.
    ResetGameState();
    plat::SetProcessCommandLine(plat::BuildCommandLine({"/usr/games/vortle", file.string()}));
    ASSERT_EQ(ReadEmailGameAtStartup(), 1);
    const auto& s = gameState;
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(s.email.emailAddress[seat], game.emailAddress[seat]) << seat;
        EXPECT_EQ(s.email.seatName[seat], game.seatName[seat]) << seat;
        EXPECT_EQ(s.email.chatText[seat], game.chatText[seat]) << seat;
        EXPECT_EQ(s.seats.playerType[seat], game.playerType[seat]) << seat;
        EXPECT_EQ(s.email.lastMoveIndex[seat], game.lastMoveIndex[seat]) << seat;
        EXPECT_EQ(s.seats.seatColour[seat], seat);
    }
    EXPECT_EQ(LoggedMoves(), 4);
    EXPECT_EQ(s.email.emailSeatToMove, game.seatToMove);
    // Runs past the four moves made, so the unused entries must come back as the record holds them
    // as well.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(LoggedMoveAt(i).cell.column, game.moveColumn[i]) << i;
        EXPECT_EQ(LoggedMoveAt(i).cell.row, game.moveRow[i]) << i;
        EXPECT_EQ(LoggedMoveAt(i).seat, game.moveSeat[i]) << i;
    }
    EXPECT_EQ(
        0, std::memcmp(s.session.StartPosition().board, game.startBoard, sizeof game.startBoard));
    EXPECT_EQ(s.seats.playerCount, 3);
    EXPECT_EQ(s.email.humanCount, 2);
    EXPECT_EQ(s.email.cpuCount, 1);
    // Seat 2 moves next: the board and scores are rebuilt up to its previous
    // move (moves 0 and 1), and the replay goes on with seat 3 at move 2.
    EXPECT_EQ(ReplayedMoves(), 2);
    EXPECT_EQ(s.email.replaySeat, 3);
    EXPECT_EQ(LiveSeats().playerScore[1], 2 * GroupScore(10) + ColumnBonus(1));
    EXPECT_EQ(LiveSeats().playerScore[2], 2 * GroupScore(10) + ColumnBonus(1));
    // The start columns are 1234123412. Two moves each take the leftmost one, which leaves
    // 34123412: eight columns, the last of colour 2, and nothing in column 9.
    EXPECT_EQ(LiveBoard().board[9][10], 0);
    EXPECT_EQ(LiveBoard().board[8][10], 2);
}

// A turn saved from a mail into a folder named beyond ASCII (a profile "Zoë", "Łukasz"),
// its path on the command line in UTF-8 as the game keeps every text.
TEST_F(GameFileTest, ATurnInAFolderNamedBeyondAsciiOpens) {
    EnterEmailGame(Game({0, 2, 0}, 4, {"", "", ""}));
    WriteEmailGameFile();
    const std::filesystem::path folder = home / std::filesystem::path(u8"Zo\u00eb \u0141ukasz");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::filesystem::path turn = folder / "turn.vtl";
    std::filesystem::copy_file(plat::Paths::EmailGameFile(), turn);

    ResetGameState();
    // PathText gives UTF-8, whereas path.string() on Windows converts to the local code page,
    // which may lack these letters.
    plat::SetProcessCommandLine(plat::BuildCommandLine({"vortle", plat::PathText(turn)}));
    EXPECT_EQ(ReadEmailGameAtStartup(), 1)
        << (platform->messages.empty() ? "" : platform->messages[0].text);
    EXPECT_EQ(LoggedMoves(), 4);
}

TEST_F(GameFileTest, FileIs1702CharactersIn22CrLfLines) {
    EnterEmailGame(Game({0, 0}, 1));
    WriteEmailGameFile();
    const std::string text = ReadWholeFile(plat::Paths::EmailGameFile()).value();
    // 21 full lines of 78 characters and a last one of 64 make 1702. The 21 line breaks add two
    // bytes each and the closing zero byte adds one, 1745 in all.
    ASSERT_EQ(text.size(), 1702u + 21 * 2 + 1);
    EXPECT_EQ(text.back(), '\0');
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // The last line has no line break after it, so the loop misses it; the closing zero byte is
    // left out.
    lines.push_back(text.substr(start, text.size() - 1 - start));
    ASSERT_EQ(lines.size(), 22u);
    size_t characters = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), i + 1 < lines.size() ? 78u : 64u) << "line " << i;
        EXPECT_EQ(lines[i].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                             "0123456789()"),
                  std::string::npos);
        characters += lines[i].size();
    }
    EXPECT_EQ(characters, 1702u);
}

// The record layout and the file's own numbering are what other players'
// copies read: any change here breaks every game under way.
TEST_F(GameFileTest, RecordLayoutAndFileNumbering) {
    // The fields are set by hand to values that tell the offsets apart, not to a playable game:
    // seat 3 makes a move though it is out of play. Unpacking must still accept the record, so
    // this is not among the things it refuses.
    EmailGameRecord game = Game({0, 0}, 0);
    game.startBoard[1][1] = 4;
    game.startBoard[3][10] = 2;
    game.movesMade = 1;
    game.moveColumn[0] = 2;
    game.moveRow[0] = 9;
    game.moveSeat[0] = 3;
    game.lastMoveIndex[3] = 0;
    game.seatToMove = 2;
    const Bytes b = PackEmailGameRecord(game);
    // The fields follow one another: four addresses of 64 bytes from 4, four names of 64 from 260,
    // four chats of 84 from 516, the types at 852, the latest moves at 856 and the move count at
    // 860. Then come 100 bytes each for the columns, rows and seats of the moves from 864, the
    // seat to move at 1164, and the start board from 1168 to the end at 1268.
    ASSERT_EQ(b.size(), 1268u);
    EXPECT_EQ(b[0] | b[1] << 8, 256);
    EXPECT_EQ(b[2] | b[3] << 8, 1268);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), "player1@example.org");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4 + 64])), "player2@example.org");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4 + 128])), "NONE");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[516])), "NONE");
    // A two-player game: seats 3 and 4 are out of play.
    EXPECT_EQ(static_cast<int8_t>(b[852 + 2]), -1);
    EXPECT_EQ(static_cast<int8_t>(b[852 + 3]), -1);
    // Types, latest moves and the move count are stored as they are, without the offset of 3 used
    // further on.
    EXPECT_EQ(static_cast<int8_t>(b[856 + 2]), 0);  // seat 3's latest move
    EXPECT_EQ(b[860], 1);
    // Offset 3, rows counted from the bottom.
    EXPECT_EQ(static_cast<int8_t>(b[864]), 2 - 3);
    // Row 9 is the second from the bottom, 11 - 9 = 2, and is stored as -1. Read back, -1 + 3 = 2
    // and 11 - 2 gives row 9 again.
    EXPECT_EQ(static_cast<int8_t>(b[964]), (11 - 9) - 3);
    EXPECT_EQ(static_cast<int8_t>(b[1064]), 3 - 3);
    EXPECT_EQ(static_cast<int8_t>(b[864 + 1]), -3);  // an empty entry
    EXPECT_EQ(static_cast<int8_t>(b[1164]), 2 - 3);
    // The field turned a quarter clockwise: (c, r) is stored at (11 - r, c).
    EXPECT_EQ(static_cast<int8_t>(b[1168 + 10 * (10 - 1) + (1 - 1)]), 4 - 3);
    EXPECT_EQ(static_cast<int8_t>(b[1168 + 10 * (1 - 1) + (3 - 1)]), 2 - 3);

    std::string reason;
    const auto back = UnpackEmailGameRecord(b, &reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(back->moveColumn[0], 2);
    EXPECT_EQ(back->moveRow[0], 9);
    EXPECT_EQ(back->moveSeat[0], 3);
    EXPECT_EQ(back->seatToMove, 2);
    EXPECT_EQ(0, std::memcmp(back->startBoard, game.startBoard, sizeof game.startBoard));
}

struct CommandLineCase {
    const char* name;
    std::string line;
    std::string path;
};

// Found by the test framework when it prints a parameter, so a failure shows the case's name and
// not a dump of its bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// The path counts only when it is quoted and follows the program's name. One that is too long
// gives an empty result, not a shortened path that could name another file.
TEST_P(CommandLineTest, FindsTheQuotedFilePath) {
    EXPECT_EQ(ExtractAttachmentPath(GetParam().line), GetParam().path);
}

// The longest path accepted; one more character is refused.
const std::string k119(119, 'x');
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"UnquotedProgramQuotedFile", R"(/usr/games/vortle "/tmp/a b/turn.vtl")",
                        "/tmp/a b/turn.vtl"},
        CommandLineCase{"BothQuoted", R"("/usr/games/vortle" "/tmp/turn.vtl")", "/tmp/turn.vtl"},
        CommandLineCase{"UnquotedFile", R"("/usr/games/vortle" /tmp/turn.vtl)", ""},
        CommandLineCase{"ProgramOnly", R"("/usr/games/vortle")", ""},
        CommandLineCase{"Empty", "", ""},
        CommandLineCase{"Path119Characters", "\"vortle\" \"" + k119 + "\"", k119},
        CommandLineCase{"Path120CharactersRefused", "\"vortle\" \"" + k119 + "y\"", ""},
        CommandLineCase{"LongPathRefusedNotCut", "vortle \"" + std::string(300, 'z') + "\"", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFileTest, CtrlIShowsTheCommandLineAndTheAttachment) {
    Start();
    // Set after the start, so the program does not try to open this file while starting.
    plat::SetProcessCommandLine(R"("/usr/games/vortle" "/tmp/turn.vtl")");
    Key(plat::kCmdCommandLine);
    ASSERT_EQ(platform->messages.size(), 2u);
    EXPECT_EQ(platform->messages[0].text, R"("/usr/games/vortle" "/tmp/turn.vtl")");
    EXPECT_EQ(platform->messages[0].caption, "Vortle Command Line");
    EXPECT_EQ(platform->messages[1].text, "/tmp/turn.vtl");
    EXPECT_EQ(platform->messages[1].caption, "Attachment");

    // The list keeps growing otherwise, and the second round would count four boxes.
    platform->messages.clear();
    plat::SetProcessCommandLine(R"("/usr/games/vortle")");
    Key(plat::kCmdCommandLine);
    ASSERT_EQ(platform->messages.size(), 2u);
    EXPECT_EQ(platform->messages[1].text, "No Attachment!");
    EXPECT_EQ(platform->messages[1].caption, "Attachment");
}

// ---- Damaged and hostile files ----

// A three-human game after three moves, as the record bytes.
Bytes ValidRecord() {
    // Seats 1, 2 and 3 make moves 0, 1 and 2, and seat 1 is to move. The damaged cases rely on
    // these numbers: a latest move of 3, for instance, is the first that was not made.
    return PackEmailGameRecord(EmailTest::Game({0, 0, 0}, 3));
}

// Applies the change before armouring, so the text itself decodes and the refusal has to come from
// the record's contents. The zero byte ends the text as in a file the game writes.
std::string FromRecord(const std::function<void(Bytes&)>& change) {
    Bytes b = ValidRecord();
    change(b);
    return Armoured(b) + '\0';
}

struct DamagedCase {
    const char* name;
    // A function, so the file is built when its test runs. Building it needs the global game
    // state, which may not be constructed yet while this table is being initialised.
    std::function<std::string()> file;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// Move columns, move seats, the seat to move and the start cells are stored less 3, so 0xFD (-3)
// means 0, 2 means 5 and 8 means 11. Rows also count from the bottom, which swaps the ends: 8
// gives row 0 and 0xFD gives row 11. Types and latest moves have no offset, so 0xFE is -2 and 0xFF
// is -1, a seat out of play.
const DamagedCase kDamaged[] = {
    {"TypeAbove4", [] { return FromRecord([](Bytes& b) { b[852] = 5; }); }},
    {"TypeBelowMinus1", [] { return FromRecord([](Bytes& b) { b[853] = 0xFE; }); }},
    {"MoveColumn0", [] { return FromRecord([](Bytes& b) { b[864] = 0xFD; }); }},
    {"MoveColumn11", [] { return FromRecord([](Bytes& b) { b[865] = 8; }); }},
    {"MoveRow0", [] { return FromRecord([](Bytes& b) { b[964] = 8; }); }},
    {"MoveRow11", [] { return FromRecord([](Bytes& b) { b[966] = 0xFD; }); }},
    {"MoveSeat0", [] { return FromRecord([](Bytes& b) { b[1064] = 0xFD; }); }},
    {"MoveSeat5", [] { return FromRecord([](Bytes& b) { b[1065] = 2; }); }},
    {"MoveCountNegative", [] { return FromRecord([](Bytes& b) { SetInt32(b, 860, -1); }); }},
    {"MoveCount101", [] { return FromRecord([](Bytes& b) { SetInt32(b, 860, 101); }); }},
    {"LatestMoveNotMade", [] { return FromRecord([](Bytes& b) { b[856] = 3; }); }},
    {"LatestMoveBelowMinus1", [] { return FromRecord([](Bytes& b) { b[857] = 0xFE; }); }},
    {"SeatToMoveBelowMinus1", [] { return FromRecord([](Bytes& b) { SetInt32(b, 1164, -5); }); }},
    {"SeatToMove5", [] { return FromRecord([](Bytes& b) { SetInt32(b, 1164, 2); }); }},
    {"SeatToMoveHuge", [] { return FromRecord([](Bytes& b) { SetInt32(b, 1164, 0x7FFFFFFF); }); }},
    {"StartCellEmpty", [] { return FromRecord([](Bytes& b) { b[1168 + 37] = 0xFD; }); }},
    {"StartCellColour5", [] { return FromRecord([](Bytes& b) { b[1168 + 99] = 2; }); }},
    {"AddressUnterminated",
     [] { return FromRecord([](Bytes& b) { std::memset(&b[4], 'a', 64); }); }},
    {"NameUnterminated",
     [] { return FromRecord([](Bytes& b) { std::memset(&b[260 + 64], 'n', 64); }); }},
    {"ChatUnterminated",
     [] { return FromRecord([](Bytes& b) { std::memset(&b[516 + 84], 'c', 84); }); }},
    {"ControlCharacterInName",
     [] { return FromRecord([](Bytes& b) { SetText(b, 260, 64, "Bob\x07"); }); }},
    {"LineBreakInChat",
     [] { return FromRecord([](Bytes& b) { SetText(b, 516, 84, "hi\r\nBcc: x@y.z"); }); }},
    {"C1ControlInName",
     [] { return FromRecord([](Bytes& b) { SetText(b, 260, 64, "Bob\xC2\x85"); }); }},
    {"BrokenUtf8InAddress",
     [] { return FromRecord([](Bytes& b) { SetText(b, 4, 64, "a\xFF@example.org"); }); }},
    {"HumanWithoutAddress",
     [] { return FromRecord([](Bytes& b) { SetText(b, 4 + 64, 64, "nobody"); }); }},
    {"SeatOutOfPlayBetweenSeats", [] { return FromRecord([](Bytes& b) { b[853] = 0xFF; }); }},
    {"OneSeatInPlay", [] { return FromRecord([](Bytes& b) { b[853] = b[854] = 0xFF; }); }},
    // Move 1 names column 10, emptied when move 0 closed the first column.
    {"MoveOnEmptyCell", [] { return FromRecord([](Bytes& b) { b[865] = 10 - 3; }); }},
    {"ReplayTakesNothing",
     [] {
         // The board is one colour, so move 0 clears it. The second move is added by hand together
         // with its count and latest-move entry; the numbers agree with each other, and the fault
         // shows when the moves are played through.
         EmailGameRecord r = EmailTest::Game({0, 0}, 1, {}, "1111111111");
         r.moveColumn[1] = 1;
         r.moveRow[1] = 10;
         r.moveSeat[1] = 2;
         r.lastMoveIndex[2] = 1;
         r.movesMade = 2;
         return EmailGameFileText(r);
     }},
    {"RecordTooShort",
     [] {
         // Armoured again after the cut, so the text decodes and the length of 1267 bytes is what
         // is wrong.
         Bytes b = ValidRecord();
         b.pop_back();
         return Armoured(b);
     }},
    {"RecordTooLong",
     [] {
         Bytes b = ValidRecord();
         b.push_back(0);
         return Armoured(b);
     }},
    {"Truncated",
     [] {
         const std::string text = Armoured(ValidRecord());
         return text.substr(0, text.size() / 2);
     }},
    {"AlteredCharacter",
     [] {
         std::string text = Armoured(ValidRecord());
         // Picks a letter that differs from the one there, so the text is altered whatever the
         // record holds. With 78 characters and a line break to a line, index 800 is the first
         // character of the eleventh line, not part of a break.
         text[800] = text[800] == 'A' ? 'B' : 'A';
         return text;
     }},
    {"Empty", [] { return std::string(); }},
    {"NotArmour", [] { return std::string("Hello, this is not a game file.\n"); }},
    {"BinaryNoise", [] { return std::string("\x01\x02\xFF\xFE\x00\x7F", 6); }},
    {"LargerThan1MB",
     [] {
         std::string text = Armoured(ValidRecord());
         // The armour in front is valid, so the size is the reason to refuse the file.
         return text + std::string(1024 * 1024, ' ');
     }},
};

class DamagedFileTest : public EmailTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsRefusedWithoutTouchingTheGame) {
    // A game in play that a refused file must leave alone.
    EnterEmailGame(Game({0, 1}, 2, {"keep"}));
    MutableScreenState() = ScreenState::MainMenu;
    // Taken after the screen state is set and before the file is read, so a difference can come
    // only from the refused load.
    const std::string before = StateDigest();

    const std::filesystem::path path = home / "turn.vtl";
    std::ofstream(path, std::ios::binary) << GetParam().file();
    plat::SetProcessCommandLine(plat::BuildCommandLine({"/usr/games/vortle", path.string()}));
    ::testing::internal::CaptureStderr();
    const int loaded = ReadEmailGameAtStartup();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(StateDigest(), before);
    // Needed for the next check: on an empty text find() gives npos and size() - 1 wraps round to
    // the same value, so the comparison would pass.
    ASSERT_FALSE(err.empty());
    // The first line break is also the last character, so the report is exactly one line, even
    // when the file's texts hold line breaks.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFileTest, EveryDamagedFileBuildsOnAValidOne) {
    std::string reason;
    // If the undamaged record were refused, the cases built on it would pass for the wrong reason.
    EXPECT_TRUE(ReadEmailGameText(Armoured(ValidRecord()), &reason)) << reason;
}

TEST_F(GameFileTest, DamagedFileStartsAtTheMainMenu) {
    const std::filesystem::path path = home / "turn.vtl";
    // Goes through the program's whole start and not just the reader. The 7 lands in seat 1's
    // type, and the report must quote it.
    std::ofstream(path, std::ios::binary) << FromRecord([](Bytes& b) { b[852] = 7; });
    ::testing::internal::CaptureStderr();
    StartWith(path);
    Paint();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_NE(err.find("player type 7"), std::string::npos) << err;
}

TEST_F(GameFileTest, ANamedPipeOrAFolderIsNotWaitedOn) {
#ifdef _WIN32
    // No pipe can lie in a folder on Windows; a device's name stands for the device anywhere.
    const std::filesystem::path device = home / "NUL";
#else
    const std::filesystem::path device = home / "pipe.vtl";
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a reader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
#endif
    for (const auto& path : {device, home}) {
        plat::SetProcessCommandLine(plat::BuildCommandLine({"vortle", path.string()}));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ReadEmailGameAtStartup(), 0) << path;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a regular file"),
                  std::string::npos);
    }
}

// A game file read into the session and written again from its log is the same file, byte for
// byte: as created, in the middle of a game (moves still to be replayed here), at its end, from
// an older build (no identity), with computer seats.
TEST_F(GameFileTest, AGameReadAndWrittenAgainKeepsItsBytes) {
    struct Case {
        std::vector<int> types;
        int moves;
        std::uint64_t id;
    };
    // The ten moves of the last case clear all ten columns, so that game is at its end. An id of 0
    // stands for a game without identity, which gets turn number 0 below; the others get 3.
    const Case cases[] = {
        {{0, 0}, 0, 0x1234abcd5678ef01},
        {{0, 4, 0}, 1, 7},
        {{0, 0, 1, 2}, 6, 0x42},
        {{0, 3, 0, 0}, 9, 0},
        {{0, 0}, 10, 0xfedcba9876543210ULL},
    };
    for (const Case& c : cases) {
        // The third chat is given even when two seats play, so the text of a seat out of play has
        // to survive the trip too.
        EmailGameRecord game = Game(c.types, c.moves, {"Hi there", "NONE", "Bye"});
        game.gameId = c.id;
        game.turnNumber = c.id == 0 ? 0 : 3;
        const std::string sent = EmailGameFileText(game);
        const std::filesystem::path file = SaveGame(game);
        // Without this the session would still hold the game of the previous round, and the write
        // below could draw on it.
        ResetGameState();
        plat::SetProcessCommandLine(plat::BuildCommandLine({"/usr/games/vortle", file.string()}));
        ASSERT_EQ(ReadEmailGameAtStartup(), 1) << c.moves;
        // The log holds the whole game straight after loading, including moves that are still to
        // be replayed on the screen. Writing from a log of just the replayed moves would lose the
        // rest.
        EXPECT_EQ(static_cast<int>(gameState.session.Log().size()), c.moves);
        ASSERT_TRUE(WriteEmailGameFile());
        EXPECT_EQ(ReadWholeFile(plat::Paths::EmailGameFile()).value(), sent)
            << c.types.size() << " seats, " << c.moves << " moves";
        EXPECT_EQ(EmailGameFileText(EmailGameRecordFromState()), sent);
    }
}

TEST_F(GameFileTest, ResetClearsTheMoveListAndTheSeatTexts) {
    EnterEmailGame(Game({0, 0, 0}, 3, {"x", "y"}));
    MutableEmail().humanCount = 3;
    MutableEmail().cpuCount = 1;
    ResetEmailGame();
    const auto& s = gameState;
    for (int i = 0; i < 100; ++i) {
        // The bitwise or is zero only if all three fields are, so one check covers the entry.
        ASSERT_EQ(LoggedMoveAt(i).cell.column | LoggedMoveAt(i).cell.row | LoggedMoveAt(i).seat, 0);
    }
    // The reset goes to four seats, not back to the three of the game entered above.
    EXPECT_EQ(s.seats.playerCount, 4);
    EXPECT_EQ(s.email.emailSeatToMove, 0);
    EXPECT_EQ(LoggedMoves(), 0);
    for (int seat = 1; seat <= 4; ++seat) {
        // Names and chats return to the word NONE, while the addresses become empty.
        EXPECT_EQ(s.email.seatName[seat], "NONE");
        EXPECT_EQ(s.email.emailAddress[seat], "");
        EXPECT_EQ(s.email.chatText[seat], "NONE");
    }
}

}  // namespace
