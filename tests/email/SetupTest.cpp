/*
 * Plays the email set-up screen through clicks, typed characters and command keys, and checks the
 * resulting state, the pixels, the message boxes and the mails. SetupTest opens the screen and
 * clears the records, so what a test finds there comes from its own input. Tables of cases cover
 * the digit clicks and the address rules. The Start Game tests follow a game from the seat draw
 * through the invitation to the first turn file, with sends that succeed or fail. Where the seat
 * order matters, the random generator must be seeded just before that click.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>

#include "EmailFixture.h"
#include "board/Random.h"
#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "platform/Paths.h"
#include "presentation/Colours.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "versus/PlayerSetup.h"

namespace {

// The index is the number of humans, so kHumanDigit[3] chooses three. Entries 0 and 1 are fillers,
// as the screen starts at two humans.
constexpr plat::Point kHumanDigit[5] = {{}, {}, {360, 92}, {440, 92}, {520, 92}};
// Here the index is the number of computers, from 0 to 2, with no filler.
constexpr plat::Point kCpuDigit[3] = {{360, 132}, {440, 132}, {520, 132}};
// The areas the digits are drawn in, as left, top, right, bottom; each contains the click point of
// the same index.
constexpr plat::Rect kCpuDigitRect[3] = {
    {340, 115, 380, 150}, {420, 115, 460, 150}, {500, 115, 540, 150}};
// Indexed by address field, 1 to 4, with an unused entry 0. The rows are 35 pixels apart, as in
// the two tables of rectangles below.
constexpr plat::Point kLabel[5] = {{}, {100, 170}, {100, 205}, {100, 240}, {100, 275}};
constexpr plat::Rect kLabelRect[5] = {
    {}, {5, 155, 200, 185}, {5, 190, 200, 220}, {5, 225, 200, 255}, {5, 260, 200, 290}};
constexpr plat::Rect kAddressRect[5] = {
    {}, {220, 155, 565, 185}, {220, 190, 565, 220}, {220, 225, 565, 255}, {220, 260, 565, 290}};

class SetupTest : public EmailTest {
  protected:
    void Open() {
        Start();
        OpenEmailSetupScreen();
        // A failed ASSERT leaves just this function, not the test that called it.
        ASSERT_EQ(gameState.screenState, ScreenState::EmailSetup);
        // Drops what was recorded while opening, so that tests can compare the waits and count the
        // boxes exactly.
        platform->ClearRecords();
    }
    // This overload hides the base class's Click(x, y), so the call has to name EmailTest.
    void Click(plat::Point p) { EmailTest::Click(p.x, p.y); }
    // The click on the label starts the entry and Enter stores it. With an empty address the field
    // ends up empty.
    void EnterAddress(int field, const std::string& address) {
        Click(kLabel[field]);
        Type(address);
        Key(plat::kCmdEnter);
    }
    ::testing::AssertionResult Drawn(const std::string& text, plat::Rect rect, unsigned align,
                                     plat::FontHandle font, plat::Colour colour) {
        // The expected picture is made by drawing the same text with the same font, colour and
        // alignment, so a wrong colour or leftover pixels in the rectangle count as a difference,
        // not just wrong words.
        return Shows(rect,
                     [&] {
                         Screen().DrawText(text, rect, align,
                                           {font, colour, plat::BkMode::Transparent, plat::kBlack});
                     })
               << " for \"" << text << "\"";
    }
    // Draws the screen again from the state, which shows whether a change was stored or merely
    // painted in place.
    void Repaint() { Window().OnEraseBkgnd(); }
};

// The clicks are made in order on a fresh screen, which starts with two humans and no computer;
// the two counts are those expected after the last click.
struct DigitCase {
    const char* name;
    std::vector<plat::Point> clicks;
    int humans;
    int computers;
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes,
// so it must stay in the same namespace as the type.
void PrintTo(const DigitCase& c, std::ostream* os) {
    *os << c.name;
}

class DigitRuleTest : public SetupTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(DigitRuleTest, CountsFollowTheDigitRules) {
    Open();
    for (const plat::Point p : GetParam().clicks) {
        Click(p);
    }
    EXPECT_EQ(gameState.email.humanCount, GetParam().humans);
    EXPECT_EQ(gameState.email.cpuCount, GetParam().computers);
}

// Humans and computers together never pass four. Two computers and then three humans lowers the
// computers to 1, and going back to two humans leaves them at 1. A click that would pass four is
// ignored, not rounded down: three humans and then computer digit 2 stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Clicks, DigitRuleTest,
    ::testing::Values(
        DigitCase{"ThreeHumansCapComputersAtOne", {kCpuDigit[2], kHumanDigit[3]}, 3, 1},
        DigitCase{"FourHumansClearComputers", {kCpuDigit[1], kHumanDigit[4]}, 4, 0},
        DigitCase{"FourHumansRefuseComputers", {kHumanDigit[4], kCpuDigit[1], kCpuDigit[2]}, 4, 0},
        DigitCase{"ThreeHumansRefuseTwoComputers", {kHumanDigit[3], kCpuDigit[2]}, 3, 0},
        DigitCase{
            "BackToTwoHumansKeepsComputers", {kCpuDigit[2], kHumanDigit[3], kHumanDigit[2]}, 2, 1},
        DigitCase{"ComputerDigitZero", {kCpuDigit[2], kCpuDigit[0]}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, FourHumansGreyTheComputerDigits) {
    Open();
    // Chosen first, so that the change to four humans has a computer to take away.
    Click(kCpuDigit[1]);
    Click(kHumanDigit[4]);
    // Redrawn in place at once, and the same after a repaint.
    EXPECT_TRUE(Drawn("1", kCpuDigitRect[1], plat::kTextCenter, mediumFont, kDarkGrey));
    EXPECT_TRUE(Drawn("2", {340, 75, 380, 110}, plat::kTextCenter, mediumFont, kRed));
    Repaint();
    // White marks the chosen digit: the computer count fell back to 0. Red is a human digit that
    // can be chosen, and dark grey one that cannot.
    EXPECT_TRUE(Drawn("0", kCpuDigitRect[0], plat::kTextCenter, mediumFont, kWhite));
    EXPECT_TRUE(Drawn("1", kCpuDigitRect[1], plat::kTextCenter, mediumFont, kDarkGrey));
    EXPECT_TRUE(Drawn("2", kCpuDigitRect[2], plat::kTextCenter, mediumFont, kDarkGrey));
    EXPECT_TRUE(Drawn("4", {500, 75, 540, 110}, plat::kTextCenter, mediumFont, kWhite));
    EXPECT_TRUE(Drawn("2", {340, 75, 380, 110}, plat::kTextCenter, mediumFont, kRed));
    EXPECT_TRUE(Drawn("Email Address 4:", kLabelRect[4], plat::kTextRight, smallFont, kMagenta));
    EXPECT_EQ(gameState.seats.playerCount, 4);
}

TEST_F(SetupTest, ThreeHumansGreyTheFourthAddressAndTheSecondComputer) {
    Open();
    Click(kHumanDigit[3]);
    Repaint();
    // With three humans there is room for one computer, so digit 1 stays green, open to choice,
    // while 2 is grey.
    EXPECT_TRUE(Drawn("1", kCpuDigitRect[1], plat::kTextCenter, mediumFont, kGreen));
    EXPECT_TRUE(Drawn("2", kCpuDigitRect[2], plat::kTextCenter, mediumFont, kDarkGrey));
    EXPECT_TRUE(Drawn("Email Address 3:", kLabelRect[3], plat::kTextRight, smallFont, kMagenta));
    EXPECT_TRUE(Drawn("Email Address 4:", kLabelRect[4], plat::kTextRight, smallFont, kDarkGrey));
    // The fourth address cannot be typed.
    Click(kLabel[4]);
    EXPECT_FALSE(gameState.entry.textEntryActive);
}

TEST_F(SetupTest, TypingAnAddressAnimatesThePromptThenEntersIt) {
    Open();
    Click(kLabel[1]);
    // The whole list of waits must match: 22 of 50, then five of 150, and nothing before or after.
    std::vector<int> expected(22, 50);
    expected.insert(expected.end(), 5, 150);
    EXPECT_EQ(platform->waits, expected);
    EXPECT_TRUE(Drawn("Type the email address now!           ", kAddressRect[1], plat::kTextLeft,
                      smallFont, kWhite));
    EXPECT_EQ(gameState.entry.textEntryPurpose, 6);

    Type("ann@exy");
    // Character 8 is a backspace. It takes away the "y", so "ann@ex" and "ample.org" join to the
    // address expected below.
    Window().OnChar(8);
    Type("ample.org");
    // The prompt is gone; the address stands alone in its field.
    EXPECT_TRUE(Drawn("ann@example.org", kAddressRect[1], plat::kTextLeft, smallFont, kWhite));
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.email.emailAddress[1], "ann@example.org");
    EXPECT_FALSE(gameState.entry.textEntryActive);
}

TEST_F(SetupTest, AnAddressStopsAt51Characters) {
    Open();
    // The nine characters past the limit are dropped without ending the entry; Enter still stores
    // the first 51.
    EnterAddress(1, std::string(60, 'a'));
    EXPECT_EQ(gameState.email.emailAddress[1], std::string(51, 'a'));
}

TEST_F(SetupTest, ChoosingAnotherFieldWithoutTypingEmptiesTheFirst) {
    Open();
    EnterAddress(2, "bob@example.org");
    Click(kLabel[2]);
    Click(kLabel[1]);
    EXPECT_EQ(gameState.email.emailAddress[2], "");
    EXPECT_EQ(gameState.email.addressField, 1);
}

struct AddressCase {
    const char* name;
    const char* address;
    bool accepted;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// The rule is a plain function of the text, so no screen or mail fixture is needed.
class AddressRuleTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressRuleTest, FollowsTheSetUpRule) {
    EXPECT_EQ(EmailAddressAccepted(GetParam().address), GetParam().accepted);
}

// The dot has to come after the at sign: "a.b@example" has one, but before it, and is refused.
INSTANTIATE_TEST_SUITE_P(Addresses, AddressRuleTest,
                         ::testing::Values(AddressCase{"Plain", "ann@example.org", true},
                                           AddressCase{"DotLaterAfterAt", "a.b@mail.example", true},
                                           AddressCase{"Blank", "ann @example.org", false},
                                           AddressCase{"NoAt", "ann.example.org", false},
                                           AddressCase{"DotOnlyBeforeAt", "a.b@example", false},
                                           AddressCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, AnInvalidAddressStopsTheGameBeforeAnyMail) {
    Open();
    EnterAddress(1, "ann@example.org");
    EnterAddress(2, "bob at example.org");
    Click(kStartGame);
    ASSERT_EQ(platform->messages.size(), 1u);
    // The fixed sentence comes first, then a line for the wrong field with the text as typed.
    // Field 1 is valid and is not named.
    EXPECT_EQ(platform->messages[0].text,
              "At least one email address was invalid - please fix and try again\n"
              "\nEmail Address 2 is not a mail address: bob at example.org");
    EXPECT_EQ(platform->messages[0].caption, "QIRO Vortle Email");
    EXPECT_TRUE(mails->sent.empty());
    EXPECT_EQ(gameState.screenState, ScreenState::EmailSetup);
}

// A seed for which the seat draw of two humans and a computer puts the
// computer in seat 1.
unsigned SeedWithComputerFirst() {
    // Tries seeds upwards until the draw gives seat 1 colour 3, the computer's when two humans
    // come before it. The search itself changes the counts, the seats and the generator, so a
    // caller has to seed again with the result to repeat the draw.
    for (unsigned seed = 1;; ++seed) {
        GameRandom().Seed(seed);
        MutableEmail().humanCount = 2;
        MutableEmail().cpuCount = 1;
        AssignEmailSeats();
        if (gameState.seats.seatColour[1] == 3) {
            return seed;
        }
    }
}

TEST_F(SetupTest, AComputerInSeatOneMovesBeforeTheFirstMail) {
    Open();
    EnterAddress(1, "ann@example.org");
    EnterAddress(2, "bob@example.org");
    Click(kCpuDigit[1]);
    const unsigned seed = SeedWithComputerFirst();
    // Seeded after the search and right before the click, so that Start Game makes the draw that
    // was found. Random numbers used in between would change the seats.
    GameRandom().Seed(seed);
    Click(kStartGame);

    const auto& s = gameState;
    // A type of 1 or more is a computer. Asserted first, because the checks below take seats 2 and
    // 3 to be the humans.
    ASSERT_GE(s.seats.playerType[1], 1);
    // The invitation goes to both humans without an attachment; the turn goes to seat 2 alone,
    // with the game file.
    ASSERT_EQ(mails->sent.size(), 2u);
    EXPECT_EQ(mails->sent[0].message.subject, "New QIRO Vortle Email Game");
    // Addresses are looked up by seat, as the draw decides which typed address sits where.
    EXPECT_EQ(Recipients(0),
              (std::vector<std::string>{s.email.emailAddress[2], s.email.emailAddress[3]}));
    EXPECT_EQ(mails->sent[0].message.attachmentName, "");

    const auto& move = mails->sent[1];
    EXPECT_EQ(move.message.subject, "QIRO Vortle Email - It's your move :)");
    EXPECT_EQ(Recipients(1), std::vector<std::string>{s.email.emailAddress[2]});
    EXPECT_EQ(move.message.attachmentName, "turn.vtl");
    const auto game = Attached(move);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->movesMade, 1);
    // The log counts from 0 and seats from 1: the computer in seat 1 made move 0, and seat 2 is
    // next.
    EXPECT_EQ(game->moveSeat[0], 1);
    EXPECT_EQ(game->lastMoveIndex[1], 0);
    EXPECT_EQ(game->seatToMove, 2);
    EXPECT_EQ(game->emailAddress[1], "Computer 1");
    // The file holds the board from before the computer's move, with the move in the log, so the
    // recipient's game can show it being played.
    EXPECT_EQ(
        0, std::memcmp(game->startBoard, s.session.StartPosition().board, sizeof game->startBoard));

    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "You have successfully started a QIRO Vortle Email Game.  Please watch your email "
              "for your next move.");
    EXPECT_EQ(s.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    EXPECT_TRUE(UnsentFiles().empty());

    // Seat 2 opens the attachment: the name entry, then the computer's move is
    // shown and the board is the one the creator saw.
    int boardAfterComputer[12][12];
    // The board and the address are copied here because NewProcess() starts over from fresh state,
    // and s refers to the live one.
    std::memcpy(boardAfterComputer, LiveBoard().board, sizeof boardAfterComputer);
    const std::string address = s.email.emailAddress[2];
    const std::filesystem::path path = home / "turn.vtl";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // StartWith() opens it.
    std::ofstream(path, std::ios::binary) << move.attachmentBytes;
    NewProcess();
    StartWith(path);
    Paint();
    EXPECT_EQ(gameState.screenState, ScreenState::EmailNameEntry);
    EXPECT_EQ(gameState.email.emailSeatToMove, 2);
    Type("Bob");
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.screenState, ScreenState::EmailTurn);
    EXPECT_EQ(gameState.email.seatName[2], "Bob");
    EXPECT_EQ(gameState.email.emailAddress[2], address);
    EXPECT_EQ(0, std::memcmp(LiveBoard().board, boardAfterComputer, sizeof boardAfterComputer));
}

// The invitation goes out, the "your move" mail fails.
class FailSecondMail : public mail::Transport {
  public:
    int calls = 0;
    // The count goes up before the comparison: call 1 gives 0, call 2 gives 23, and later calls
    // succeed again.
    mail::Delivery Send(const mail::Message&) override { return ++calls == 2 ? 23 : 0; }
};

TEST_F(SetupTest, AFailedFirstMoveMailKeepsTheTurnFile) {
    Open();
    EnterAddress(1, "ann@example.org");
    EnterAddress(2, "bob@example.org");
    // Set after the screen is open, so the count starts with the mails of this Start Game.
    mail::SetTransport(std::make_unique<FailSecondMail>());
    ::testing::internal::CaptureStderr();
    Click(kStartGame);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(gameState.screenState, ScreenState::EmailSetup);
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    const auto kept = UnsentFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The path of the kept file is written to the error stream as well as shown in the box.
    EXPECT_NE(err.find(kept[0].string()), std::string::npos) << err;
    std::ifstream in(kept[0], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    // The kept file must be a whole game that can be opened again, not merely exist.
    EXPECT_TRUE(ReadEmailGameText(text, &reason)) << reason;
    // The last box says where the move is kept.
    ASSERT_FALSE(platform->messages.empty());
    EXPECT_EQ(platform->messages.back().text,
              "Your move has been kept in the file\n" + kept[0].string() +
                  "\n\nOpen that file with QIRO Vortle to try sending the move again.");
}

TEST_F(SetupTest, AFailedInvitationCreatesNoGame) {
    Open();
    EnterAddress(1, "ann@example.org");
    EnterAddress(2, "bob@example.org");
    mails->result = 14;
    Click(kStartGame);
    // The invitation is tried once. Its failure ends the start before a turn file is written, so
    // there is nothing to keep either.
    EXPECT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(gameState.screenState, ScreenState::EmailSetup);
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    EXPECT_TRUE(UnsentFiles().empty());
}

// Typed as a keyboard gives them: one character at a time, by code point.
void TypeCharacters(CMainWindow& window, const std::string& utf8) {
    // Turns UTF-8 into code points and needs well-formed text, as it reads the following bytes the
    // lead byte announces. For "ö", bytes C3 B6, more is 1, the mask 1F leaves 3, and 3 * 64 + 36
    // hex gives F6, sent as one character.
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        unsigned cp = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        window.OnChar(cp);
        i += 1 + more;
    }
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> addresses;  // fields 1 to 3; three humans
    std::string named;                   // the lines that name the wrong fields
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedAddressTest : public SetupTest, public ::testing::WithParamInterface<RefusedCase> {};

// The set-up refuses what the transports would refuse, before any mail, and
// says which field is wrong.
TEST_P(RefusedAddressTest, NamesTheWrongFieldAndMailsNothing) {
    Open();
    // Three humans open field 3, so all three addresses can be typed.
    Click(kHumanDigit[3]);
    for (int field = 1; field <= 3; ++field) {
        Click(kLabel[field]);
        TypeCharacters(Window(), GetParam().addresses[field - 1]);
        Key(plat::kCmdEnter);
        // The entry takes the text unchanged, even beyond ASCII; the refusal comes at Start Game.
        EXPECT_EQ(gameState.email.emailAddress[field], GetParam().addresses[field - 1]);
    }
    Click(kStartGame);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(
        platform->messages[0].text,
        "At least one email address was invalid - please fix and try again\n" + GetParam().named);
    EXPECT_TRUE(mails->sent.empty());
    EXPECT_EQ(gameState.screenState, ScreenState::EmailSetup);
}

// The last case has two wrong fields: one box names both, in field order, and tells an empty field
// from a malformed address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RefusedAddressTest,
    ::testing::Values(RefusedCase{"LettersBeyondAscii",
                                  {"ann@example.org", "jörg@exämple.de", "cy@example.org"},
                                  "\nEmail Address 2 is not a mail address: jörg@exämple.de"},
                      RefusedCase{"TwoAtSigns",
                                  {"ann@example.org", "bob@example.org", "a@@b.example"},
                                  "\nEmail Address 3 is not a mail address: a@@b.example"},
                      RefusedCase{"LeadingDash",
                                  {"-oQ/tmp/x@example.org", "bob@example.org", "cy@example.org"},
                                  "\nEmail Address 1 is not a mail address: -oQ/tmp/x@example.org"},
                      RefusedCase{"AngleBracket",
                                  {"ann@example.org", "b<b@example.org", "cy@example.org"},
                                  "\nEmail Address 2 is not a mail address: b<b@example.org"},
                      RefusedCase{
                          "EmptyAndNoDot",
                          {"", "bob@example", "cy@example.org"},
                          "\nEmail Address 1 is empty.\nEmail Address 2 is not a mail address: "
                          "bob@example"}),
    [](const auto& info) { return std::string(info.param.name); });

// A Start Game that fails after the seats were drawn leaves the fields as
// typed (no "Computer 1", no address in a greyed field), on screen too, and
// the next try starts the game.
TEST_F(SetupTest, AfterAFailedStartTheFieldsShowWhatWasTypedAndARetryWorks) {
    Open();
    EnterAddress(1, "ann@example.org");
    EnterAddress(2, "bob@example.org");
    Click(kCpuDigit[1]);
    // With the computer in seat 1 the humans move to seats 2 and 3, so without restoring, field 1
    // would read "Computer 1" and field 3 would hold an address.
    GameRandom().Seed(SeedWithComputerFirst());
    mails->result = 14;
    Click(kStartGame);
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(gameState.email.emailAddress[1], "ann@example.org");
    EXPECT_EQ(gameState.email.emailAddress[2], "bob@example.org");
    EXPECT_EQ(gameState.email.emailAddress[3], "");
    Repaint();
    EXPECT_TRUE(Drawn("ann@example.org", kAddressRect[1], plat::kTextLeft, smallFont, kWhite));
    EXPECT_TRUE(Drawn("bob@example.org", kAddressRect[2], plat::kTextLeft, smallFont, kWhite));
    // Two humans use fields 1 and 2, so the third must show nothing at all.
    EXPECT_TRUE(IsBlack(kAddressRect[3]));

    mails->result = 0;
    Click(kStartGame);
    // One failed invitation, then the second try's invitation and its turn mail.
    ASSERT_EQ(mails->sent.size(), 3u);
    std::vector<std::string> invited = Recipients(1);
    // The generator is not seeded again for the retry, so the seat order, and with it the order of
    // recipients, is open.
    std::sort(invited.begin(), invited.end());
    EXPECT_EQ(invited, (std::vector<std::string>{"ann@example.org", "bob@example.org"}));
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

// The prompt and the first key clear the whole field: nothing of a long
// address typed there before is left at its right.
TEST_F(SetupTest, ThePromptClearsTheWholeField) {
    Open();
    // The longest address allowed, in a wide letter, covers as much of the field as typing can.
    // Drawn() compares the whole rectangle, so a remnant right of the shorter text would fail.
    EnterAddress(1, std::string(51, 'W'));
    Click(kLabel[1]);
    EXPECT_TRUE(Drawn("Type the email address now!           ", kAddressRect[1], plat::kTextLeft,
                      smallFont, kWhite));
    Type("x");
    EXPECT_TRUE(Drawn("x", kAddressRect[1], plat::kTextLeft, smallFont, kWhite));
}

TEST_F(SetupTest, ExitCommitsTheAddressAndReturnsToTheMenu) {
    Open();
    Click(kLabel[1]);
    Type("ann@example.org");
    // Leaves by the Exit button with the entry still open and no Enter pressed: the click itself
    // has to store the text and end the entry.
    Click({400, 317});
    EXPECT_EQ(gameState.email.emailAddress[1], "ann@example.org");
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(gameState.entry.textEntryActive);
}

}  // namespace
