// The words, recipients and attachments of the four mails, and the message
// boxes that report them, through the recording transport.

#include <cstdlib>
#include <string>
#include <vector>

#include "MailFixture.h"
#include "SessionAccess.h"
#include "board/Random.h"
#include "email/EmailPlay.h"
#include "mail/Mail.h"
#include "mail/MailText.h"
#include "mail/MailTransport.h"
#include "platform/Paths.h"
#include "screens/TopScores.h"
#include "state/GameState.h"
#include "storage/Publisher.h"
#include "storage/Scores.h"

namespace {

// Filters by the blind-copy flag and keeps the message's own order, so comparing the result with a
// literal list also checks the order of the recipients. Tests call it with both flags to show that
// an address is on one list and missing from the other.
std::vector<std::string> Addresses(const mail::Message& message, bool blind) {
    std::vector<std::string> out;
    for (const mail::Recipient& r : message.recipients) {
        if (r.blindCopy == blind)
            out.push_back(r.address);
    }
    return out;
}

// Follows the error text in the message boxes and in SendResult::text. The site name in it must
// match the publisherSiteName that the fixture's settings start with;
// HelpLineNamesTheConfiguredSite changes that setting and sees this line follow it.
const std::string kHelpLine =
    "\n\nGo to vortle.example for instructions to resolve this problem.\n";

// Fixture for tests that send. Those that only build a body, DrawTest and SummaryTest, derive from
// MailTest directly because nothing reaches a transport there.
class MailTextTest : public MailTest {
  protected:
    // A derived fixture that overrides SetUp again has to call this one, or recorder stays null
    // and the first use of it crashes.
    void SetUp() override {
        MailTest::SetUp();
        recorder = &mail::UseRecordingTransport();
    }
    // Borrowed, not owned: it points at the transport that UseRecordingTransport returns by
    // reference. Tests read the mails from sent and set result to choose the code that the next
    // send ends with.
    mail::RecordingTransport* recorder = nullptr;
};

TEST_F(MailTextTest, InvitationGoesToEveryHumanInSeatOrderWithTheWholeBody) {
    // One entry per seat, seat 1 first: 0 is a human and other values are computers. Here seats 1
    // and 3 get the mail, while the computer in seat 2 is still listed in the body, by name
    // instead of address.
    SeatPlayers({0, 1, 0});
    // ReportEmailMail turns the send result into 1 for sent and 0 for failed. ASSERT is used here
    // and on the count because the lines below index sent[0], which must exist.
    ASSERT_EQ(ReportEmailMail(SendNewGameMail()), 1);
    ASSERT_EQ(recorder->sent.size(), 1u);
    const mail::Message& m = recorder->sent[0].message;
    EXPECT_EQ(Addresses(m, false),
              (std::vector<std::string>{"player1@mail.example", "player3@mail.example"}));
    EXPECT_TRUE(Addresses(m, true).empty());
    EXPECT_EQ(m.subject, "New QIRO Vortle Email Game");
    EXPECT_TRUE(m.attachmentPath.empty());
    EXPECT_TRUE(m.attachmentName.empty());
    // Compared character for character, including the double spaces, the CRLF pairs and the single
    // space after the last line break.
    EXPECT_EQ(m.body,
              "A QIRO Vortle Email Challenge has been made.  The contestants in this game are: "
              "\r\n\r\n"
              "Player 1: player1@mail.example (Orange)\r\n"
              "Player 2: Computer 1 (Blue)\r\n"
              "Player 3: player3@mail.example (Purple)\r\n"
              "\r\nPC Users Please Note: You must run QIRO Vortle once before playing an email "
              "game.  If you do not have QIRO Vortle, you can get the fast download version at: "
              "https://vortle.example/pc/vt_fast.exe\r\n\r\n"
              "QIRO Kalivorn Users Please Note: To start or continue a QIRO Vortle Email Game on "
              "QIRO Kalivorn, please insert a game disc containing QIRO Vortle.   For information "
              "about where to obtain the QIRO Kalivorn version of QIRO Vortle, go to: "
              "https://vortle.example/\r\n\r\n\r\n ");
    // A game mail that goes out shows no message box. SendInScores differs: it confirms success
    // with one.
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(MailTextTest, TwoHumansAndTwoComputersMailTwoPlayersAndTheStatsCopy) {
    // The types 1 and 2 both count as computers, which leaves seats 2 and 4 as the humans.
    SeatPlayers({1, 0, 2, 0});
    // Set before both mails, so the empty blind list of the invitation shows that the summary
    // alone adds the stats copy.
    publisherSettings.statsMailbox = "stats@publisher.example";
    ASSERT_EQ(ReportEmailMail(SendNewGameMail()), 1);
    ASSERT_EQ(ReportEmailMail(SendGameSummaryMail()), 1);
    ASSERT_EQ(recorder->sent.size(), 2u);
    const std::vector<std::string> humans = {"player2@mail.example", "player4@mail.example"};
    EXPECT_EQ(Addresses(recorder->sent[0].message, false), humans);
    EXPECT_TRUE(Addresses(recorder->sent[0].message, true).empty());
    EXPECT_EQ(recorder->sent[1].message.subject, "QIRO Vortle Game Summary");
    EXPECT_EQ(Addresses(recorder->sent[1].message, false), humans);
    EXPECT_EQ(Addresses(recorder->sent[1].message, true),
              std::vector<std::string>{"stats@publisher.example"});
}

TEST_F(MailTextTest, WithoutAStatsMailboxTheSummaryHasNoBlindCopy) {
    SeatPlayers({0, 0});
    // Checks the starting point: if the fixture ever came with a stats mailbox, the test would
    // stop here instead of failing later for a less obvious reason.
    ASSERT_TRUE(publisherSettings.statsMailbox.empty());
    ASSERT_EQ(ReportEmailMail(SendGameSummaryMail()), 1);
    ASSERT_EQ(recorder->sent.size(), 1u);
    // Counts open and blind recipients together, so an extra one of either kind would show.
    EXPECT_EQ(recorder->sent[0].message.recipients.size(), 2u);
    EXPECT_TRUE(Addresses(recorder->sent[0].message, true).empty());
}

TEST_F(MailTextTest, OpeningTurnHasNoOpenerNoTipAndDrawsNothing) {
    SeatPlayers({0, 0, 0});
    // Two moves among three seats means seats 1 and 2 have played and seat 3 is about to move for
    // the first time. That selects the opening text; with two seats the same count gives seat 1
    // its second turn, as in LaterTurnDrawsTheOpenerThenTheTip.
    LogMovesMade(2);  // the third seat's first move
    // Has to exist before the send, since the recorded attachment bytes are compared with this
    // content.
    WriteFile(plat::Paths::EmailGameFile(), "the turn file");
    // A separate generator with the same seed supplies the value that the shared one must give
    // next. If the mail had drawn even one number, CosmeticRandom().Next() below would return the
    // second value of the sequence, not firstDraw.
    Random fresh(11);
    const std::uint64_t firstDraw = fresh.Next();
    CosmeticRandom().Seed(11);
    ASSERT_EQ(ReportEmailMail(SendKeptYourMoveMail(3)), 1);
    EXPECT_EQ(CosmeticRandom().Next(), firstDraw);
    ASSERT_EQ(recorder->sent.size(), 1u);
    const auto& sent = recorder->sent[0];
    EXPECT_EQ(Addresses(sent.message, false), std::vector<std::string>{"player3@mail.example"});
    EXPECT_EQ(sent.message.subject, "QIRO Vortle Email - It's your move :)");
    EXPECT_EQ(sent.message.attachmentPath, plat::Paths::EmailGameFile().string());
    EXPECT_EQ(sent.message.attachmentName, "turn.vtl");
    EXPECT_EQ(sent.attachmentBytes, "the turn file");
    EXPECT_EQ(sent.message.body,
              "An email game of QIRO Vortle has begun and it is your turn!!  "
              "Are you winning??  Are you losing??  It all can change with one move.\r\n\r\n"
              "PC users: Double Click on the Vortle Turn file attachment to continue the game "
              "and make your move.  If you do not have QIRO Vortle installed, you can get the "
              "Fast Download PC Version at: https://vortle.example/pc/vt_fast.exe\r\n\r\n"
              "QIRO Kalivorn users: Close this email and leave it in your \"In Box\".  After "
              "doing this, launch QIRO Vortle, choose \"Email Challenge,\" and follow the "
              "instructions.  For information about where to obtain the QIRO Kalivorn version of "
              "QIRO Vortle, go to: https://vortle.example/\r\n\r\n\r\n");
    // The turn file stays where the game wrote it.
    EXPECT_TRUE(std::filesystem::exists(plat::Paths::EmailGameFile()));
}

// Repeats the two draws on a second generator with the same seed and compares the mail with the
// body built from them. The order matters: if the tip were drawn first, the two numbers would
// change places and the body would differ whenever they are unequal.
TEST_F(MailTextTest, LaterTurnDrawsTheOpenerThenTheTip) {
    SeatPlayers({0, 0});
    LogMovesMade(2);
    for (const unsigned seed : {1u, 2u, 3u, 99u}) {
        Random draws(seed);
        // Below(7) + 1 gives 1 to 7, the numbers that kDraws covers.
        const int opener = draws.Below(7) + 1;
        const int tip = draws.Below(7) + 1;
        CosmeticRandom().Seed(seed);
        // Drops the mail of the previous seed, so that the count of 1 and sent[0] refer to this
        // round.
        recorder->sent.clear();
        ASSERT_EQ(ReportEmailMail(SendKeptYourMoveMail(1)), 1);
        ASSERT_EQ(recorder->sent.size(), 1u);
        EXPECT_EQ(recorder->sent[0].message.body, YourMoveBody(false, opener, tip)) << seed;
    }
}

// False selects the later-turn text, 4 the opener and 5 the tip. Compared with the opening mail,
// the sentences on where to get the game are gone and the tip stands after the instructions.
TEST_F(MailTextTest, LaterTurnBodyInFull) {
    EXPECT_EQ(YourMoveBody(false, 4, 5),
              "It's time again for you to make another QIRO Vortle Email move.  "
              "Are you winning??  Are you losing??  It all can change with one move.\r\n\r\n"
              "PC users: Double Click on the Vortle Turn file attachment to continue the game "
              "and make your move.\r\n\r\n"
              "QIRO Kalivorn users: Close this email and leave it in your \"In Box\".  After "
              "doing this, launch QIRO Vortle, choose \"Email Challenge,\" and follow the "
              "instructions.\r\n\r\n"
              "Check out the latest Level Mode and Practice Mode high scores online at: "
              "https://vortle.example/scores/top_scores.htm\r\n\r\n\r\n");
}

// One number serves as both opener and tip, so seven rows cover the seven texts of each kind.
// tipEnding starts with the last words before the tip, which also pins the line breaks between
// them.
struct Draw {
    int n;
    const char* opener;
    const char* tipEnding;
};
// Row 7 has an opener but no tip. Its body ends with four line breaks after the instructions,
// while the other rows have two before the tip and three after it, so merely deleting the tip's
// words would not produce this ending.
const Draw kDraws[] = {
    {1, "It's your turn in an email game of QIRO Vortle!!  ",
     "follow the instructions.\r\n\r\nYou can select any color for the next combo, but combos "
     "with your color are worth double!\r\n\r\n\r\n"},
    {2, "Once again, it's your turn in a QIRO Vortle Email Challenge.  ",
     "instructions.\r\n\r\nYou can knock out other players by removing all of the vortles of "
     "their color!\r\n\r\n\r\n"},
    {3, "It's your turn to be the QIRO Vortle Email Master!  ",
     "instructions.\r\n\r\nWatch out for Singles - They are twice as bad if they are your own "
     "color!!\r\n\r\n\r\n"},
    {4, "It's time again for you to make another QIRO Vortle Email move.  ",
     "instructions.\r\n\r\nDid you know that you can post your Level Mode and Practice Mode High "
     "Scores Online??  Check out the Top Scores Screen for more information.\r\n\r\n\r\n"},
    {5, "You're up in a QIRO Vortle Email Challenge!!  ",
     "instructions.\r\n\r\nCheck out the latest Level Mode and Practice Mode high scores online "
     "at: https://vortle.example/scores/top_scores.htm\r\n\r\n\r\n"},
    {6, "An email game of QIRO Vortle is underway and it's your turn!!  ",
     "instructions.\r\n\r\nPC users can download sound packs for Vortle which enabled you to "
     "hear sound effects during the game.  Sound Pack #1 is located at: "
     "https://vortle.example/pc/vt_pack1.exe\r\n\r\n\r\n"},
    {7, "It's your turn in a QIRO Vortle Email Challenge.  ", "instructions.\r\n\r\n\r\n\r\n"},
};

class DrawTest : public MailTest, public ::testing::WithParamInterface<Draw> {};

TEST_P(DrawTest, OpenerAndTipOfTheDraw) {
    const Draw& d = GetParam();
    const std::string body = YourMoveBody(false, d.n, d.n);
    // rfind with position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(body.rfind(d.opener, 0), 0u) << body;
    const std::string ending = d.tipEnding;
    // Guards the subtraction below: both sizes are unsigned, so a body shorter than the ending
    // would wrap to a huge position and make substr throw.
    ASSERT_GE(body.size(), ending.size());
    EXPECT_EQ(body.substr(body.size() - ending.size()), ending);
}

INSTANTIATE_TEST_SUITE_P(Mail, DrawTest, ::testing::ValuesIn(kDraws),
                         [](const ::testing::TestParamInfo<Draw>& info) {
                             // GoogleTest needs these suffixes to be unique and made of letters,
                             // digits or underscores; the row number gives Draw1 to Draw7.
                             return "Draw" + std::to_string(info.param.n);
                         });

// The scores are in seat order, the lines in the order of the standings and without their line
// ends. plural is true when the top score is shared, which turns "winner" into "winners".
struct Standings {
    const char* name;
    std::vector<int> scores;
    bool plural;
    std::vector<std::string> lines;
};

class SummaryTest : public MailTest, public ::testing::WithParamInterface<Standings> {};

TEST_P(SummaryTest, PlacesAndTheWinnersWord) {
    const Standings& st = GetParam();
    SeatPlayers(std::vector<int>(st.scores.size(), 0));
    // Seats everyone as a human first, then makes seat 2 a computer by hand. For a computer the
    // address field holds the name that the standings print. Each row therefore needs at least two
    // scores.
    MutableSeats().playerType[2] = 1;
    MutableEmail().emailAddress[2] = "Computer 1";
    // The score array is indexed by seat number from 1, so scores[0] belongs to player 1.
    for (std::size_t i = 0; i < st.scores.size(); ++i)
        LiveSeats().playerScore[i + 1] = st.scores[i];
    std::string standings;
    for (const std::string& line : st.lines)
        standings += line + "\r\n";
    EXPECT_EQ(GameSummaryBody(),
              std::string("This QIRO Vortle Email Challenge has been completed.  Congratulations "
                          "to the winner") +
                  (st.plural ? "s" : "") +
                  "!!\r\n\r\nWhether YOU won or lost, play another game and show others whether "
                  "it was luck, skill, or just a fluke.\r\n\r\n" +
                  standings +
                  "\r\nPlay another game, challenge more friends, and tell everyone you know "
                  "about this game.\r\nYou have the power to let people know about Vortle!\r\n"
                  "Vortle can make you famous too: Post your high scores online for everyone to "
                  "see!!\r\n\r\n ");
}

// A place is one more than the number of higher scores, and ties keep seat order. In TieForSecond,
// 500 is 1st, both 200s are 2nd with player 1 before player 4, and 50 has three scores above it,
// so it is 4th. NegativeScores would catch a ranking that starts its search for the best score at
// zero: -100 must still beat -300.
const Standings kStandings[] = {
    {"TieOnTop",
     {120, 300, 300},
     true,
     {"   1st: Player 2 (Blue) Computer 1 -> 300",
      "   1st: Player 3 (Purple) player3@mail.example -> 300",
      "   3rd: Player 1 (Orange) player1@mail.example -> 120"}},
    {"TieForSecond",
     {200, 50, 500, 200},
     false,
     {"   1st: Player 3 (Purple) player3@mail.example -> 500",
      "   2nd: Player 1 (Orange) player1@mail.example -> 200",
      "   2nd: Player 4 (Green) player4@mail.example -> 200",
      "   4th: Player 2 (Blue) Computer 1 -> 50"}},
    {"NegativeScores",
     {-300, -100},
     false,
     {"   1st: Player 2 (Blue) Computer 1 -> -100",
      "   2nd: Player 1 (Orange) player1@mail.example -> -300"}},
};

INSTANTIATE_TEST_SUITE_P(Mail, SummaryTest, ::testing::ValuesIn(kStandings),
                         [](const ::testing::TestParamInfo<Standings>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MailTextTest, ScoresGoToTheScoreMailboxWithTheScoresFile) {
    publisherSettings.scoreMailbox = "high@publisher.example";
    // The content is arbitrary; the test only checks that the same bytes arrive as the attachment.
    WriteFile(TopScoresPath(), "armoured scores");
    // Not wrapped in ReportEmailMail, because SendInScores shows its own message box, under its
    // own caption.
    ASSERT_EQ(SendInScores(), 1);
    ASSERT_EQ(recorder->sent.size(), 1u);
    const auto& sent = recorder->sent[0];
    EXPECT_EQ(Addresses(sent.message, false), std::vector<std::string>{"high@publisher.example"});
    EXPECT_EQ(sent.message.subject, "QIRO Vortle High Scores");
    EXPECT_EQ(sent.message.body,
              "Here are my top scores in Practice Mode and Level Mode. I hope they make the best "
              "of all-time.\r\n\r\nPlease post these scores online.\r\n\r\n ");
    EXPECT_EQ(sent.message.attachmentName, "scores.vsc");
    EXPECT_EQ(sent.attachmentBytes, "armoured scores");
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "Your scores have been successfully submitted for posting online!");
    EXPECT_EQ(platform->messages[0].caption, "QIRO Vortle High Scores");
}

// text leaves out the help line, which the test appends to each row.
struct Failure {
    const char* name;
    int code;
    // Takes no arguments, so the game mails need the small wrappers below, while SendInScores fits
    // as it is.
    bool (*send)();
    const char* text;
    const char* caption;
};

// Each mail as the screen that sends it reports it.
bool SendInvitation() {
    return ReportEmailMail(SendNewGameMail());
}
// Seat 1 is a human in the game that FailureTest sets up.
bool SendMoveToSeatOne() {
    return ReportEmailMail(SendKeptYourMoveMail(1));
}
bool SendSummary() {
    return ReportEmailMail(SendGameSummaryMail());
}

// Codes 2 and 24 give the same general text, the second standing for a code without an entry of
// its own, and both add the advice on the default mail program. The summary shares its "could not
// be started" prefix with the invitation.
const Failure kFailures[] = {
    {"GeneralFailure", 2, SendInvitation,
     "The QIRO Vortle Email Game could not be started.  Error Code 2: General Email Failure.\n\n"
     "Make sure your mail program is set as the Default Mail Program for Windows.",
     "QIRO Vortle Email"},
    {"UnknownCode24", 24, SendMoveToSeatOne,
     "The Vortle email move could not be sent.  Error Code 24: General Email Failure.\n\n"
     "Make sure your mail program is set as the Default Mail Program for Windows.",
     "QIRO Vortle Email"},
    {"LogonFailure", 3, SendSummary,
     "The QIRO Vortle Email Game could not be started.  Error Code 3: Mail Logon Failure.",
     "QIRO Vortle Email"},
    {"Network", 23, SendInScores,
     "Your scores could not be submitted online.  Error Code 23: Network Failure.",
     "QIRO Vortle High Scores"},
    {"Memory", 5, SendInScores,
     "Your scores could not be submitted online.  Error Code 5: Insufficent Memory - Try closing "
     "some other programs.",
     "QIRO Vortle High Scores"},
};

// Built on MailTextTest, since it sets the recorder's result to force each failure.
class FailureTest : public MailTextTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailureTest, ShowsPrefixCodeTableTextAndHelpLine) {
    const Failure& f = GetParam();
    SeatPlayers({0, 0});
    recorder->result = f.code;
    // A failed send returns 0 and must show exactly one box, whichever mail it was.
    EXPECT_EQ(f.send(), 0);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text, std::string(f.text) + kHelpLine);
    EXPECT_EQ(platform->messages[0].caption, f.caption);
}

INSTANTIATE_TEST_SUITE_P(Mail, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param.name);
                         });

// The mail library only says what happened; it shows nothing itself.
TEST_F(MailTextTest, AFailureComesBackAsCodeAndText) {
    SeatPlayers({0, 0});
    recorder->result = 14;
    // Called without ReportEmailMail, so the text arrives in the result and no box may appear.
    const mail::SendResult result = SendGameSummaryMail();
    EXPECT_FALSE(result.Sent());
    EXPECT_EQ(result.code, 14);
    EXPECT_EQ(result.text,
              "The QIRO Vortle Email Game could not be started.  Error Code 14: Unknown "
              "Recipient." +
                  kHelpLine);
    EXPECT_TRUE(platform->messages.empty());
    // The result stays in force until it is changed, so it goes back to 0 for the sending that
    // should succeed. A sent mail then carries an empty text.
    recorder->result = 0;
    const mail::SendResult sent = SendScoresMail();
    EXPECT_TRUE(sent.Sent());
    EXPECT_TRUE(sent.text.empty());
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(MailTextTest, HelpLineNamesTheConfiguredSite) {
    publisherSettings.publisherSiteName = "games.example.org";
    // The text is the prefix, the code, a colon and the table entry, followed by the help line.
    // The prefix brings its own trailing space: "P " and 14 give "P 14: Unknown Recipient."
    EXPECT_EQ(MailFailureText("P ", 14),
              "P 14: Unknown Recipient.\n\nGo to games.example.org for instructions to resolve "
              "this problem.\n");
}

TEST_F(MailTextTest, AFailedMoveKeepsTheTurnFileInUnsent) {
    SeatPlayers({0, 0});
    WriteFile(plat::Paths::EmailGameFile(), "move 7");
    recorder->result = 23;
    ASSERT_EQ(ReportEmailMail(SendKeptYourMoveMail(2)), 0);
    // The opposite of a successful send, which leaves the file in place: after a failure it is
    // gone from the game's path and its content is found under unsent.
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    const std::filesystem::path unsent = dataHome / "vortle" / "unsent";
    std::vector<std::filesystem::path> kept;
    // Lists the folder because the test does not assume a file name, only the extension. If the
    // folder does not exist, the iterator throws and the test fails.
    for (const auto& entry : std::filesystem::directory_iterator(unsent))
        kept.push_back(entry.path());
    // Exactly one file may be kept, and kept[0] below depends on it.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), "move 7");
    EXPECT_EQ(kept[0].extension(), ".vtl");
    // The player still sees the message as it always reads.
    ASSERT_EQ(platform->messages.size(), 1u);
    // Checks only the start of the text; FailureTest compares whole messages.
    EXPECT_EQ(platform->messages[0].text.rfind(
                  "The Vortle email move could not be sent.  Error Code 23: Network Failure.", 0),
              0u);
}

}  // namespace
