// A whole e-mail game between two players on one machine, each with a home
// of his own, through a real SMTP server: the game is created on the set-up
// screen, every "your move" mail is taken from the server, its attachment
// saved in the receiver's home and opened as the program opens a file named
// on its command line, until no player's colour is left and the summary
// arrives. A referee of the test's own checks every board, turn and score.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EmailFixture.h"
#include "SmtpServer.h"
#include "app/Config.h"
#include "email/GameRecord.h"
#include "mail/MailSettings.h"
#include "mail/MailText.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Publisher.h"

namespace {

namespace fs = std::filesystem;

// Every move takes a piece: a game never has more than 100 moves.
constexpr int kMaxMoves = 100;

constexpr plat::Point kComputerDigit[3] = {{360, 132}, {440, 132}, {520, 132}};
constexpr plat::Point kAddressLabel[3] = {{}, {100, 170}, {100, 205}};

const char kYourMoveSubject[] = "QIRO Vortle Email - It's your move :)";
const char kSummarySubject[] = "QIRO Vortle Game Summary";
const char kChatPrompt[] = "Enter the message you would like to send:";

// One line of the summary's ranking: "   1st: Player 2 (Orange) someone@example.org -> 120".
struct RankLine {
    int seat = 0;
    std::string colour, address;
    int score = 0;
};

std::optional<RankLine> ParseRankLine(std::string_view text) {
    constexpr std::string_view kPlaces[] = {"1st", "2nd", "3rd", "4th"};
    constexpr std::string_view kPlayer = ": Player ";
    auto digits = [](std::string_view d) {
        return !d.empty() &&
               std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (text.size() < 6 || text.substr(0, 3) != "   " ||
        std::find(std::begin(kPlaces), std::end(kPlaces), text.substr(3, 3)) == std::end(kPlaces))
        return std::nullopt;
    text.remove_prefix(6);
    if (text.substr(0, kPlayer.size()) != kPlayer)
        return std::nullopt;
    text.remove_prefix(kPlayer.size());
    if (text.size() < 3 || !digits(text.substr(0, 1)) || text.substr(1, 2) != " (")
        return std::nullopt;
    RankLine line;
    line.seat = text[0] - '0';
    if (line.seat < 1 || line.seat > 4)
        return std::nullopt;
    text.remove_prefix(3);
    const size_t close = text.find(") ");
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    line.colour = std::string(text.substr(0, close));
    for (char c : line.colour) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return std::nullopt;
    }
    text.remove_prefix(close + 2);
    const size_t arrow = text.rfind(" -> ");
    if (arrow == std::string_view::npos || arrow == 0)
        return std::nullopt;
    line.address = std::string(text.substr(0, arrow));
    std::string_view score = text.substr(arrow + 4);
    const bool negative = !score.empty() && score[0] == '-';
    if (negative)
        score.remove_prefix(1);
    if (!digits(score))
        return std::nullopt;
    line.score = std::stoi(std::string(score)) * (negative ? -1 : 1);
    return line;
}
const char kMoveSent[] =
    "You have successfully completed your move.  Press Escape to go to the Main Menu";
const char kLastHuman[] =
    "Since you are the last human player remaining, please complete each of your turns until "
    "the game is finished.";
const char kCompleted[] =
    "This email game has been completed.  The final game summary and Vortle Awards will come via "
    "email";
const char* const kSeatColours[] = {"", "Orange", "Blue", "Purple", "Green"};

using Board = int[12][12];

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The cells of the group at a cell (empty when it holds no piece).
std::vector<Cell> GroupAt(const Board& board, Cell at) {
    const int value = board[at.column][at.row];
    std::vector<Cell> group;
    if (value < 1 || value > 4) {
        return group;
    }
    bool seen[12][12] = {};
    std::vector<Cell> open = {at};
    seen[at.column][at.row] = true;
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        group.push_back(c);
        const Cell next[] = {{c.column - 1, c.row},
                             {c.column + 1, c.row},
                             {c.column, c.row - 1},
                             {c.column, c.row + 1}};
        for (const Cell n : next) {
            if (n.column >= 1 && n.column <= 10 && n.row >= 1 && n.row <= 10 &&
                !seen[n.column][n.row] && board[n.column][n.row] == value) {
                seen[n.column][n.row] = true;
                open.push_back(n);
            }
        }
    }
    return group;
}

// The move this test makes: the first cell (columns from the left, rows from
// the bottom) of the largest group.
Cell ChooseMove(const Board& board) {
    Cell best;
    size_t bestSize = 0;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 10; row >= 1; --row) {
            const size_t size = GroupAt(board, {column, row}).size();
            if (size > bestSize) {
                bestSize = size;
                best = {column, row};
            }
        }
    }
    return best;
}

bool ColourOnBoard(const Board& board, int colour) {
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            if (board[column][row] == colour) {
                return true;
            }
        }
    }
    return false;
}

struct PlayedMove {
    Cell cell;
    int seat = 0;
    bool operator==(const PlayedMove&) const = default;
};

// The rules of a seated game written out again for the check: the board, the
// turn order and the points of every seat, from the start board and the moves.
class Referee {
  public:
    Referee(const Board& start, int players) : players_(players) {
        std::memcpy(board_, start, sizeof board_);
    }

    ::testing::AssertionResult Play(const PlayedMove& move) {
        if (move.seat != next_) {
            return ::testing::AssertionFailure()
                   << "seat " << move.seat << " moved where seat " << next_ << " was to move";
        }
        const std::vector<Cell> group = GroupAt(board_, move.cell);
        if (group.empty()) {
            return ::testing::AssertionFailure()
                   << "no piece at (" << move.cell.column << "," << move.cell.row << ")";
        }
        const int colour = board_[move.cell.column][move.cell.row];
        for (const Cell c : group) {
            board_[c.column][c.row] = 0;
        }
        int emptied = 0;
        int kept[12][12] = {};
        int columns = 0;
        for (int column = 1; column <= 10; ++column) {
            std::vector<int> pile;  // bottom first
            bool had = false;
            for (int row = 10; row >= 1; --row) {
                had = had || board_[column][row] != 0;
                if (board_[column][row] != 0) {
                    pile.push_back(board_[column][row]);
                }
            }
            for (const Cell c : group) {
                had = had || c.column == column;
            }
            if (pile.empty()) {
                emptied += had ? 1 : 0;
                continue;
            }
            ++columns;
            for (size_t i = 0; i < pile.size(); ++i) {
                kept[columns][10 - static_cast<int>(i)] = pile[i];
            }
        }
        std::memcpy(board_, kept, sizeof board_);
        const int n = static_cast<int>(group.size());
        const bool own = colour == move.seat;
        const int taken = n == 1 ? -(own ? 200 : 100) : 4 * (n * n - n - 1) * (own ? 2 : 1);
        score_[move.seat] += taken + 25 * emptied * (emptied + 1) / 2;
        next_ = NextInPlay(move.seat);
        return ::testing::AssertionSuccess();
    }

    bool InPlay(int seat) const { return ColourOnBoard(board_, seat); }
    int NextInPlay(int seat) const {
        bool any = false;
        for (int s = 1; s <= players_; ++s) {
            any = any || InPlay(s);
        }
        if (!any) {
            return -1;
        }
        do {
            seat = seat % players_ + 1;
        } while (!InPlay(seat));
        return seat;
    }
    // The game ends when no seat's colour is left; pieces of a colour
    // nobody owns may stay on the board.
    bool Over() const { return NextInPlay(1) == -1; }
    int Next() const { return next_; }
    int Score(int seat) const { return score_[seat]; }
    bool SameBoard(const Board& board) const {
        for (int column = 1; column <= 10; ++column) {
            for (int row = 1; row <= 10; ++row) {
                if (board[column][row] != board_[column][row]) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    Board board_ = {};
    int score_[5] = {};
    int players_;
    int next_ = 1;
};

// The board as it was before each removal: the game plays the combo sound
// while the group taken is marked.
class RemovalWatcher : public plat::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    void PlaySound(std::string_view fileName, bool wait) override {
        if (fileName.rfind("combo", 0) == 0) {
            Removal r;
            for (int column = 1; column <= 10; ++column) {
                for (int row = 1; row <= 10; ++row) {
                    int value = LiveBoard().board[column][row];
                    if (value > 4) {
                        value -= 4;
                        if (r.cell.column == 0) {
                            r.cell = {column, row};
                        }
                    }
                    r.before[column][row] = value;
                }
            }
            removals.push_back(r);
        }
        HeadlessPlatform::PlaySound(fileName, wait);
    }
    struct Removal {
        Board before = {};
        Cell cell;  // a cell of the group taken
    };
    std::vector<Removal> removals;
};

struct Player {
    std::string address;
    std::string name;      // UTF-8
    std::u32string typed;  // the name as typed, a character a key
    fs::path home;
    bool hasMoved = false;
    // The chat message the other player sent with his latest move, with the
    // caption it must show under.
    std::optional<plat::HeadlessPlatform::MessageShown> chatDue;
};

std::string FirstLine(const std::string& body) {
    return body.substr(0, body.find("\r\n"));
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Two players and the computers; the seed of the game's random draws
// (the deal, the seats, the strategies, the mails' openers) makes a game in
// which a computer sits first, the last human plays out against the computers
// on screen, knocks himself out, and the computers end the game silently.
struct LineUp {
    const char* name;
    int computers;
    unsigned seed;
};

void PrintTo(const LineUp& l, std::ostream* os) {
    *os << l.name;
}

class MailGameTest : public EmailTest, public ::testing::WithParamInterface<LineUp> {
  protected:
    void SetUp() override {
        EmailTest::SetUp();
        // GMime starts once a process, before the test seeds the game.
        testmail::ParseMail("");
        mail::SetTransport(nullptr);  // the transport vortle.toml names
        server = std::make_unique<testmail::SmtpServer>(home / "smtp");
        ASSERT_TRUE(server->Start()) << server->Error();
        players[0] = {"ann@example.org", "Ann", U"Ann", home / "ann", false, {}};
        players[1] = {"bob@example.org", "Björn", U"Björn", home / "bob", false, {}};
        for (const Player& p : players) {
            fs::create_directories(p.home / "config" / "vortle");
            std::ofstream(p.home / "config" / "vortle" / "vortle.toml")
                << "[mail]\ntransport = \"smtp\"\nsmtp_url = \"" << server->Url() << "\"\nfrom = \""
                << p.address << "\"\n";
        }
    }
    void TearDown() override {
        app.reset();
        server.reset();
        mail::settings = mail::MailSettings{};
        publisherSettings = PublisherSettings{};
        EmailTest::TearDown();
    }

    // The player's own machine: his home in the environment, a fresh process
    // state and window, and his configuration applied as at start-up.
    void BecomePlayer(const Player& p) {
        app.reset();
        plat::SetPlatform(nullptr);
        ::setenv("HOME", p.home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (p.home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (p.home / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (p.home / "run").c_str(), 1);
        fs::create_directories(p.home / "run");
        fs::permissions(p.home / "run", fs::perms::owner_all);
        ResetGameState();
        auto watching = std::make_unique<RemovalWatcher>(plat::Paths::ResourceDir());
        watcher = watching.get();
        plat::SetPlatform(watching.get());
        platform = std::move(watching);
        std::string error;
        ApplyConfig(LoadConfig(plat::Paths::ConfigFile(), &error));
        EXPECT_EQ(error, "");
        ASSERT_EQ(mail::settings.smtpUrl, server->Url());
    }

    Player& PlayerAt(const std::string& address) {
        for (Player& p : players) {
            if (p.address == address) {
                return p;
            }
        }
        ADD_FAILURE() << "mail to a stranger: " << address;
        return players[0];
    }
    Player& Other(const Player& p) { return &p == &players[0] ? players[1] : players[0]; }

    std::vector<std::string> Shown(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < platform->messages.size(); ++i) {
            out.push_back(platform->messages[i].text);
        }
        return out;
    }

    // The next mail in the order of arrival.
    testmail::SmtpServer::Received TakeMail() {
        const auto received = server->Messages();
        EXPECT_GT(received.size(), taken) << "no mail";
        return received.size() > taken ? received[taken++] : testmail::SmtpServer::Received{};
    }

    // Ann sets up a game of Ann, Bob and one computer and starts it.
    void CreateGame();
    // The checks of a "your move" mail; returns the game it carries.
    std::optional<EmailGameRecord> CheckYourMove(const testmail::SmtpServer::Received& mail,
                                                 const Player& sender);
    // The receiver's turn, started from the saved attachment: the opening,
    // his move (and, as the last human, every move up to the end); at the
    // end the moves this process made go to the referee.
    void PlayTurn(Player& p, const fs::path& file, int turn);
    // Selects the group at the cell and confirms it with the send picture.
    void MakeMove(Player& p, int turn);

    std::unique_ptr<testmail::SmtpServer> server;
    Player players[2];
    RemovalWatcher* watcher = nullptr;
    size_t taken = 0;
    // The move list as the files carried it so far, and the start board.
    std::vector<PlayedMove> history;
    std::optional<Referee> referee;
    EmailGameRecord firstGame;
    // Moves made by the test in the current process: (index, move).
    std::vector<std::pair<int, PlayedMove>> clicked;
    int movesMade = 0;
    int computers = GetParam().computers;
    int seats = 0;
    // What the game went through, so that a change of its course that leaves
    // a path out is noticed.
    int chatsShown = 0;
    int chatsDeclined = 0;
    int computerMovesOnScreen = 0;
    int silentMovesAtTheEnd = 0;
    bool lastHumanNotice = false;
};

void MailGameTest::CreateGame() {
    Player& ann = players[0];
    BecomePlayer(ann);
    Start();
    SeedRandom(GetParam().seed);
    OpenEmailSetupScreen();
    ASSERT_EQ(gameState.screenState, ScreenState::EmailSetup);
    Click(kComputerDigit[computers]);
    for (int field = 1; field <= 2; ++field) {
        Click(kAddressLabel[field]);
        Type(players[field - 1].address);
        Key(plat::kCmdEnter);
    }
    ASSERT_EQ(gameState.email.humanCount, 2);
    ASSERT_EQ(gameState.email.cpuCount, computers);
    Click(kStartGame);
    ASSERT_EQ(Shown(0), std::vector<std::string>{
                            "You have successfully started a QIRO Vortle Email Game.  Please "
                            "watch your email for your next move."});
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    ASSERT_EQ(server->Messages().size(), 2u);
    const std::string invitationBody = NewGameBody();

    // The invitation: to both players, naming every seat.
    const auto invitation = TakeMail();
    const testmail::ParsedMail m = testmail::ParseMail(invitation.data);
    ASSERT_TRUE(m.parsed);
    EXPECT_EQ(m.subject, "New QIRO Vortle Email Game");
    EXPECT_EQ(m.from, ann.address);
    EXPECT_EQ(invitation.mailFrom, ann.address);
    const std::vector<std::string> both = {ann.address, players[1].address};
    EXPECT_EQ(Sorted(invitation.rcptTos), both);
    EXPECT_EQ(Sorted(m.to), both);
    EXPECT_EQ(m.attachmentCount, 0);
    EXPECT_EQ(FirstLine(m.body),
              "A QIRO Vortle Email Challenge has been made.  The contestants in this game are: ");
    EXPECT_EQ(m.body, invitationBody);
    seats = 2 + computers;
    std::set<std::string> names;
    for (int seat = 1; seat <= seats; ++seat) {
        const std::string name = gameState.email.emailAddress[seat];
        names.insert(name);
        EXPECT_NE(m.body.find("Player " + std::to_string(seat) + ": " + name + " (" +
                              kSeatColours[seat] + ")\r\n"),
                  std::string::npos)
            << m.body;
    }
    std::set<std::string> expected = {players[0].address, players[1].address};
    for (int computer = 1; computer <= computers; ++computer) {
        expected.insert("Computer " + std::to_string(computer));
    }
    EXPECT_EQ(names, expected);
}

std::optional<EmailGameRecord> MailGameTest::CheckYourMove(
    const testmail::SmtpServer::Received& received, const Player& sender) {
    const testmail::ParsedMail m = testmail::ParseMail(received.data);
    EXPECT_TRUE(m.parsed);
    EXPECT_EQ(m.subject, kYourMoveSubject);
    EXPECT_EQ(m.from, sender.address);
    EXPECT_EQ(received.mailFrom, sender.address);
    EXPECT_EQ(m.to.size(), 1u);
    EXPECT_EQ(received.rcptTos, m.to);
    EXPECT_EQ(m.attachmentCount, 1);
    EXPECT_EQ(m.attachmentName, "turn.vtl");
    EXPECT_EQ(m.attachmentType, "application/x-vortle-email");
    EXPECT_EQ(m.attachmentEncoding, "base64");
    EXPECT_FALSE(m.date.empty());
    EXPECT_FALSE(m.messageId.empty());
    std::string reason;
    std::optional<EmailGameRecord> game = ReadEmailGameText(m.attachmentBytes, &reason);
    if (!game) {
        ADD_FAILURE() << "the attachment is refused: " << reason;
        return game;
    }
    if (!referee) {
        firstGame = *game;
        referee.emplace(game->startBoard, seats);
    }
    EXPECT_EQ(0, std::memcmp(game->startBoard, firstGame.startBoard, sizeof game->startBoard));
    // The list goes on from the one the previous file carried, with the
    // moves this test made at their places.
    EXPECT_GE(game->movesMade, static_cast<int>(history.size()));
    for (int i = 0; i < game->movesMade; ++i) {
        const PlayedMove move{{game->moveColumn[i], game->moveRow[i]}, game->moveSeat[i]};
        if (i < static_cast<int>(history.size())) {
            EXPECT_EQ(move, history[i]) << "move " << i << " changed";
        } else {
            EXPECT_TRUE(referee->Play(move)) << "move " << i;
            history.push_back(move);
        }
    }
    for (const auto& [index, move] : clicked) {
        const bool listed = index < static_cast<int>(history.size());
        EXPECT_TRUE(listed && history[index] == move) << "the move made at index " << index;
    }
    // Mailed to the seat the turn order gives.
    EXPECT_EQ(game->seatToMove, referee->Next());
    const int seat = game->seatToMove;
    EXPECT_GE(seat, 1);
    EXPECT_LE(seat, seats);
    if (seat >= 1 && seat <= seats) {
        EXPECT_EQ(game->playerType[seat], 0);
        EXPECT_EQ(m.to, std::vector<std::string>{game->emailAddress[seat]});
    }
    // The opening form while a seat has not moved yet, then one of the
    // openers and tips the game draws.
    const bool opening = game->movesMade < seats;
    std::set<std::string> bodies;
    for (int opener = 1; opener <= kMailDrawCount; ++opener) {
        for (int tip = 1; tip <= kMailDrawCount; ++tip) {
            bodies.insert(opening ? YourMoveBody(true, 0, 0) : YourMoveBody(false, opener, tip));
        }
    }
    EXPECT_EQ(bodies.count(m.body), 1u) << m.body;
    const std::string first = FirstLine(m.body);
    const std::string moveLine =
        "Are you winning??  Are you losing??  It all can change with one move.";
    EXPECT_TRUE(first.ends_with(moveLine)) << first;
    EXPECT_EQ(first.starts_with("An email game of QIRO Vortle has begun and it is your turn!!  "),
              opening)
        << first;
    return game;
}

void MailGameTest::MakeMove(Player& p, int turn) {
    const int seat = gameState.email.emailSeatToMove;
    int humansIn = 0;
    for (int s = 1; s <= seats; ++s) {
        humansIn += gameState.seats.playerType[s] == 0 && ColourOnBoard(LiveBoard().board, s);
    }
    const Cell cell = ChooseMove(LiveBoard().board);
    const size_t size = GroupAt(LiveBoard().board, cell).size();
    const bool chat = humansIn >= 2;
    std::optional<plat::HeadlessPlatform::MessageShown> message;
    if (chat && movesMade % 3 != 2) {
        message = plat::HeadlessPlatform::MessageShown{
            p.name + " says: move " + std::to_string(movesMade + 1) + " is mine",
            "Message from " + p.name};
        platform->chatAnswers.push_back({true, message->text});
    } else if (chat) {
        platform->chatAnswers.push_back({false, ""});
        ++chatsDeclined;
    }
    const size_t promptsBefore = platform->chatPrompts.size();
    clicked.push_back({LoggedMoves(), {cell, seat}});

    ClickCell(cell.column, cell.row);
    EXPECT_EQ(LiveBoard().selectionSize, static_cast<int>(size));
    EXPECT_EQ(gameState.view.sendButtonHot, 1);
    ClickSend();
    ++movesMade;
    p.hasMoved = true;

    // The chat is offered while two humans are in, and only then.
    EXPECT_EQ(platform->chatPrompts.size() - promptsBefore, chat ? 1u : 0u) << "turn " << turn;
    if (chat) {
        EXPECT_EQ(platform->chatPrompts.back(), kChatPrompt);
        EXPECT_TRUE(platform->chatAnswers.empty());
        Other(p).chatDue = message;
    }
}

void MailGameTest::PlayTurn(Player& p, const fs::path& file, int turn) {
    BecomePlayer(p);
    StartWith(file);
    ASSERT_EQ(gameState.screenState, ScreenState::EmailOpened);
    ASSERT_EQ(gameState.options.soundOn, 1);
    SeedRandom(GetParam().seed + static_cast<unsigned>(turn));
    Paint();
    const int seat = gameState.email.emailSeatToMove;
    ASSERT_EQ(gameState.email.emailAddress[seat], p.address);
    // A player's first turn asks for his name.
    EXPECT_EQ(gameState.screenState == ScreenState::EmailNameEntry, !p.hasMoved);
    if (gameState.screenState == ScreenState::EmailNameEntry) {
        for (const char32_t c : p.typed) {
            Window().OnChar(static_cast<unsigned>(c));
        }
        Key(plat::kCmdEnter);
        Paint();
    }
    ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    EXPECT_EQ(gameState.email.seatName[seat], p.name);

    // The other player's chat came as a message box before his move.
    std::vector<plat::HeadlessPlatform::MessageShown> due;
    if (p.chatDue) {
        due.push_back(*p.chatDue);
    }
    p.chatDue.reset();
    ASSERT_EQ(platform->messages.size(), due.size()) << "turn " << turn;
    chatsShown += static_cast<int>(due.size());
    for (size_t i = 0; i < due.size(); ++i) {
        EXPECT_EQ(platform->messages[i].text, due[i].text);
        EXPECT_EQ(platform->messages[i].caption, due[i].caption);
    }
    // Every move the file carries is on the board and in the scores.
    EXPECT_TRUE(referee->SameBoard(LiveBoard().board)) << "turn " << turn;
    for (int s = 1; s <= seats; ++s) {
        EXPECT_EQ(LiveSeats().playerScore[s], referee->Score(s)) << "seat " << s;
    }

    const size_t shownBefore = platform->messages.size();
    watcher->removals.clear();
    clicked.clear();
    MakeMove(p, turn);
    // The last human plays every turn here until the game ends.
    while (gameState.screenState == ScreenState::EmailTurn && movesMade < kMaxMoves) {
        MakeMove(p, turn);
    }
    const std::vector<std::string> shown = Shown(shownBefore);
    if (gameState.screenState == ScreenState::EmailMoveSent) {
        EXPECT_EQ(shown, std::vector<std::string>{kMoveSent});
        Key(plat::kCmdEscape);
        EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
        return;
    }
    ASSERT_EQ(gameState.screenState, ScreenState::MainMenu) << "turn " << turn;
    // The game is over. The moves of this process: those with a sound (the
    // player's and the computer's on screen) in order, then the computer's
    // silent moves after the player's last, which only the list holds.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), kCompleted);
    const auto notices = std::count(shown.begin(), shown.end(), std::string(kLastHuman));
    EXPECT_LE(notices, 1);
    lastHumanNotice = notices == 1;
    size_t mine = 0;
    for (const RemovalWatcher::Removal& r : watcher->removals) {
        ASSERT_TRUE(referee->SameBoard(r.before)) << "before move " << history.size();
        const int mover = referee->Next();
        if (mover == seat) {
            ASSERT_LT(mine, clicked.size());
            const std::vector<Cell> group = GroupAt(r.before, clicked[mine].second.cell);
            EXPECT_NE(std::find(group.begin(), group.end(), r.cell), group.end());
            ++mine;
        } else {
            ++computerMovesOnScreen;
        }
        const PlayedMove move{r.cell, mover};
        ASSERT_TRUE(referee->Play(move));
        history.push_back(move);
    }
    EXPECT_EQ(mine, clicked.size());
    for (int i = clicked.back().first + 1; i < LoggedMoves(); ++i) {
        const PlayedMove move{{LoggedMoveAt(i).cell.column, LoggedMoveAt(i).cell.row},
                              LoggedMoveAt(i).seat};
        EXPECT_NE(gameState.seats.playerType[move.seat], 0);
        ASSERT_TRUE(referee->Play(move));
        history.push_back(move);
        ++silentMovesAtTheEnd;
    }
    EXPECT_TRUE(referee->Over());
}

TEST_P(MailGameTest, AWholeGameByMailThroughARealServer) {
    CreateGame();
    ASSERT_FALSE(HasFatalFailure());
    const Player* sender = &players[0];
    int turn = 0;
    for (; turn < kMaxMoves; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const auto received = TakeMail();
        ASSERT_FALSE(received.data.empty());
        const testmail::ParsedMail m = testmail::ParseMail(received.data);
        if (m.subject == kSummarySubject) {
            break;
        }
        const auto game = CheckYourMove(received, *sender);
        ASSERT_TRUE(game);
        ASSERT_FALSE(HasFailure());
        Player& receiver = PlayerAt(m.to.front());
        const fs::path file = receiver.home / "Downloads" / "turn.vtl";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << m.attachmentBytes;
        PlayTurn(receiver, file, turn);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(server->Messages().size(), taken + 1) << "one mail a turn";
        sender = &receiver;
    }
    ASSERT_LT(turn, kMaxMoves) << "no summary";
    EXPECT_EQ(server->Messages().size(), taken) << "nothing after the summary";
    EXPECT_TRUE(players[0].hasMoved && players[1].hasMoved);

    // The summary: to both players, from the last to move, with the points
    // the moves earn.
    const auto received = server->Messages().at(taken - 1);
    const testmail::ParsedMail m = testmail::ParseMail(received.data);
    EXPECT_EQ(m.from, sender->address);
    const std::vector<std::string> both = {players[0].address, players[1].address};
    EXPECT_EQ(Sorted(received.rcptTos), both);
    EXPECT_EQ(Sorted(m.to), both);
    EXPECT_EQ(m.attachmentCount, 0);
    ASSERT_TRUE(referee);
    ASSERT_TRUE(referee->Over());
    std::vector<int> ranking;
    for (int seat = 1; seat <= seats; ++seat) {
        ranking.push_back(seat);
    }
    std::stable_sort(ranking.begin(), ranking.end(),
                     [&](int a, int b) { return referee->Score(a) > referee->Score(b); });
    const bool tie = referee->Score(ranking[0]) == referee->Score(ranking[1]);
    EXPECT_EQ(FirstLine(m.body),
              std::string("This QIRO Vortle Email Challenge has been completed.  Congratulations "
                          "to the winner") +
                  (tie ? "s" : "") + "!!");
    std::map<int, int> scores;
    std::vector<int> order;
    size_t start = 0;
    while (start < m.body.size()) {
        size_t end = m.body.find("\r\n", start);
        if (end == std::string::npos) {
            end = m.body.size();
        }
        if (const auto line = ParseRankLine(std::string_view(m.body).substr(start, end - start))) {
            scores[line->seat] = line->score;
            order.push_back(line->seat);
            EXPECT_EQ(line->colour, kSeatColours[line->seat]);
            EXPECT_EQ(line->address, firstGame.emailAddress[line->seat]);
        }
        start = end + 2;
    }
    ASSERT_EQ(scores.size(), static_cast<size_t>(seats)) << m.body;
    for (int seat = 1; seat <= seats; ++seat) {
        EXPECT_EQ(scores[seat], referee->Score(seat)) << "seat " << seat;
    }
    EXPECT_EQ(order, ranking);

    // The paths this game was chosen for.
    EXPECT_GE(firstGame.movesMade, 1) << "no computer sits first any more";
    EXPECT_GT(chatsShown, 0);
    EXPECT_GT(chatsDeclined, 0);
    EXPECT_TRUE(lastHumanNotice) << "no play-out";
    EXPECT_GT(computerMovesOnScreen, 0);
    EXPECT_GT(silentMovesAtTheEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, MailGameTest,
                         ::testing::Values(LineUp{"TwoHumansOneComputer", 1, 17},
                                           LineUp{"TwoHumansTwoComputers", 2, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
