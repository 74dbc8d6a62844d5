// The four mails: their recipients, subjects, bodies, attachments and the
// words that report a failure.

#include "mail/Mail.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "board/Random.h"
#include "mail/MailBackends.h"
#include "mail/MailText.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "state/GameState.h"
#include "storage/FileStore.h"
#include "storage/Publisher.h"
#include "storage/Scores.h"

namespace {

namespace fs = std::filesystem;

// The first words of each mail's failure text.
constexpr char kGameStartFailure[] =
    "The QIRO Vortle Email Game could not be started.  Error Code ";
// Each prefix ends in "Error Code " because MailFailureText puts the number straight after it and
// then the table text, which starts with a colon: code 6 reads "... Error Code 6: Access Denied."
constexpr char kYourMoveFailure[] = "The Vortle email move could not be sent.  Error Code ";
constexpr char kScoresFailure[] = "Your scores could not be submitted online.  Error Code ";

// Pairs a delivery code with the words that follow its number; MailFailureText is the reader.
struct FailureEntry {
    int code;
    const char* text;
};
// Codes without a row, such as the 2 that Send starts from, get kGeneralFailure instead. Each code
// has one row; with two, the lookup would take the later one.
constexpr FailureEntry kFailureTexts[] = {
    {1, ": Process Aborted by User."},
    {3, ": Mail Logon Failure."},
    {4, ": Disk Full - Please free some hard disk space."},
    {5, ": Insufficent Memory - Try closing some other programs."},
    {6, ": Access Denied."},
    {8, ": Too Many Mail Sessions."},
    {9, ": Too Many Files."},
    {10, ": Too Many Recipients."},
    {11, ": Attachment Not Found."},
    {12, ": Attachment Could Not Be Opened."},
    {13, ": Attachment Write Failure."},
    {14, ": Unknown Recipient."},
    {15, ": Invalid Recipient Type."},
    {16, ": No Message Error."},
    {17, ": Invalid Message Error."},
    {18, ": Text too long."},
    {19, ": Invalid Mail Session."},
    {20, ": Type Not Supported."},
    {21, ": Ambiguous Recipient."},
    {22, ": Message Currently in Use."},
    {23, ": Network Failure."},
    {25, ": Invalid Recipients."},
};
constexpr char kGeneralFailure[] =
    ": General Email Failure.\n\nMake sure your mail program is set as the Default Mail Program "
    "for Windows.";

// Indexed by seat number, so entry 0 is only a filler that keeps seat 1 at index 1.
constexpr const char* kSeatWords[5] = {"", "Orange", "Blue", "Purple", "Green"};
// Indexed by finishing place, 1 to 4. GameSummaryBody ranks at most four seats, so a place never
// runs past the last label.
constexpr const char* kPlaceLabels[5] = {"", "   1st: ", "   2nd: ", "   3rd: ", "   4th: "};

// YourMoveBody picks from these by a number that starts at 1, so opener 1 is entry 0. The array
// takes its size from kMailDrawCount, the same bound the random draw uses; raising that count
// without adding texts would leave null entries.
constexpr const char* kOpeners[kMailDrawCount] = {
    "It's your turn in an email game of QIRO Vortle!!  ",
    "Once again, it's your turn in a QIRO Vortle Email Challenge.  ",
    "It's your turn to be the QIRO Vortle Email Master!  ",
    "It's time again for you to make another QIRO Vortle Email move.  ",
    "You're up in a QIRO Vortle Email Challenge!!  ",
    "An email game of QIRO Vortle is underway and it's your turn!!  ",
    "It's your turn in a QIRO Vortle Email Challenge.  ",
};

// Returns the closing text of a later-turn mail. Every branch ends in blank lines, so the body
// closes the same way with or without a tip.
std::string YourMoveTip(int tip) {
    const PublisherSettings& p = publisherSettings;
    switch (tip) {
        case 1:
            return "You can select any color for the next combo, but combos with your color are "
                   "worth double!\r\n\r\n\r\n";
        case 2:
            return "You can knock out other players by removing all of the vortles of their "
                   "color!\r\n\r\n\r\n";
        case 3:
            return "Watch out for Singles - They are twice as bad if they are your own "
                   "color!!\r\n\r\n\r\n";
        case 4:
            return "Did you know that you can post your Level Mode and Practice Mode High Scores "
                   "Online??  "
                   "Check out the Top Scores Screen for more information.\r\n\r\n\r\n";
        case 5:
            return "Check out the latest Level Mode and Practice Mode high scores online at: " +
                   p.topScoresPageUrl + "\r\n\r\n\r\n";
        case 6:
            return "PC users can download sound packs for Vortle which enabled you to hear sound "
                   "effects during the game."
                   "  Sound Pack #1 is located at: " +
                   p.soundPackUrl + "\r\n\r\n\r\n";
        // Six numbers have a tip but the draw goes up to 7, so a 7 lands here and the mail carries
        // no tip. The 0 that stands for "not drawn" ends here too.
        default:
            return "\r\n\r\n";
    }
}

// The number (1 to 7) of an opener or a tip of the "your move" mail, from the cosmetic engine.
int RandomTextNumber() {
    // The + 1 moves the draw from a zero-based range to the numbering that YourMoveBody and
    // YourMoveTip expect.
    return CosmeticRandom().Below(kMailDrawCount) + 1;
}

// Every human seat's address, in seat order.
std::vector<mail::Recipient> HumanRecipients() {
    std::vector<mail::Recipient> recipients;
    for (int seat = 1; seat <= 4; ++seat) {
        if (gameState.seats.playerType[seat] == 0)
            recipients.push_back({gameState.email.emailAddress[seat], false});
    }
    return recipients;
}

// The one way out for all four mails: delivers the message, then turns a failure into the text for
// the player. failurePrefix is used only when the delivery fails.
mail::SendResult Send(const mail::Message& message, const char* failurePrefix) {
    mail::SendResult result;
    // The transport may wait long for a server or a program: it works on a
    // thread of its own while the window stays live.
    mail::Delivery delivery(2);
    // The work writes to the local delivery through a reference, so this relies on RunBusy
    // returning only once the work is done. Starting delivery at 2 means that it counts as a
    // general failure until Deliver's answer replaces it.
    plat::ThePlatform().RunBusy([&message, &delivery] { delivery = mail::Deliver(message); });
    result.code = delivery.code;
    if (!result.Sent()) {
        result.text = MailFailureText(failurePrefix, result.code);
        // The written text stays as it is; what really happened follows.
        if (!delivery.happened.empty())
            result.text += "\n" + delivery.happened + "\n";
    }
    return result;
}

}  // namespace

// Only names the folder. KeepUnsentCopy creates it when a turn has to be kept, and
// SendYourMoveMail removes it again once it is empty.
std::filesystem::path UnsentTurnFolder() {
    return plat::Paths::DataDir() / "unsent";
}

// Copies the turn file into the unsent folder under a name of its own and returns the copy's path.
// An empty path means that nothing was kept, with the reason in errno, so each failing branch has
// to leave a meaningful errno behind.
fs::path KeepUnsentCopy(const fs::path& turnFile) {
    const std::optional<std::string> bytes = ReadWholeFile(turnFile);
    if (!bytes) {
        errno = ENOENT;
        return {};
    }
    const fs::path folder = UnsentTurnFolder();
    // Cleared first so that the test below can tell an error set by MakePrivateDir from a leftover
    // one.
    errno = 0;
    if (plat::Paths::DataDir().empty() || !plat::Paths::MakePrivateDir(folder)) {
        // An empty data folder path skips MakePrivateDir and leaves errno at 0, which would read
        // as "no error"; it is reported as ENOTDIR as well.
        if (errno == 0 || errno == ENOENT)
            errno = ENOTDIR;  // something else where the folder goes
        return {};
    }
    RemoveStaleTemporariesIn(folder);
    const std::string stamp = TimeStampName();
    // Turns kept under the same time stamp get a counter: the first is stamp-turn.vtl, the next
    // stamp-1-turn.vtl, up to stamp-99-turn.vtl. An earlier unsent turn is thus passed over, not
    // replaced.
    for (int n = 0; n < 100; ++n) {
        const std::string name = n == 0 ? stamp : stamp + "-" + std::to_string(n);
        const fs::path kept = folder / (name + "-turn.vtl");
        std::error_code ec;
        // symlink_status does not follow links, so even a link that points nowhere counts as a
        // taken name.
        if (fs::exists(fs::symlink_status(kept, ec)))
            continue;
        // The first free name is the only one tried: if the save fails, the empty path goes back
        // at once, with errno as the save left it.
        return SaveFileAtomically(kept, *bytes) ? kept : fs::path();
    }
    // Reached only when all hundred names are taken.
    errno = EEXIST;
    return {};
}

// Builds prefix, number, reason and the pointer to the publisher's site, in that order. The text
// ends in a line feed, so the "\n" that Send puts before its own detail makes a blank line between
// the two.
std::string MailFailureText(const std::string& prefix, int code) {
    const char* text = kGeneralFailure;
    for (const FailureEntry& entry : kFailureTexts) {
        if (entry.code == code)
            text = entry.text;
    }
    return prefix + std::to_string(code) + text + "\n\nGo to " +
           publisherSettings.publisherSiteName + " for instructions to resolve this problem.\n";
}

// The invitation text. It reads seat names and the player count from gameState, so the seats must
// be set up before the mail is built. Lines end in CR LF, as in the other bodies.
std::string NewGameBody() {
    const PublisherSettings& p = publisherSettings;
    std::string body =
        "A QIRO Vortle Email Challenge has been made.  The contestants in this game are: "
        "\r\n\r\n";
    // Seats 1 and 2 always play; 3 and 4 when the game has them.
    for (int seat = 1; seat <= std::clamp(gameState.seats.playerCount, 2, 4); ++seat) {
        body += "Player " + std::to_string(seat) + ": " + gameState.email.seatName[seat] + " (" +
                kSeatWords[seat] + ")\r\n";
    }
    body +=
        "\r\nPC Users Please Note: You must run QIRO Vortle once before playing an email game.  ";
    body += "If you do not have QIRO Vortle, you can get the fast download version at: " +
            p.fastDownloadUrl + "\r\n\r\n";
    body +=
        "QIRO Kalivorn Users Please Note: To start or continue a QIRO Vortle Email Game on QIRO "
        "Kalivorn, please insert a game disc ";
    body +=
        "containing QIRO Vortle.   For information about where to obtain the QIRO Kalivorn "
        "version of QIRO Vortle, go to: ";
    body += p.publisherSiteUrl + "\r\n\r\n";
    body += "\r\n ";
    return body;
}

// With openingTurn set, opener and tip are ignored and the longer text with the download and site
// addresses is used, as the receiver may not have the game yet. Otherwise opener chooses the first
// sentence and tip the last.
std::string YourMoveBody(bool openingTurn, int opener, int tip) {
    const PublisherSettings& p = publisherSettings;
    std::string body;
    if (openingTurn) {
        body = "An email game of QIRO Vortle has begun and it is your turn!!  ";
    } else {
        // The clamp keeps the index inside the table for any number: 0 gives the first opener, and
        // one above the count gives the last.
        body = kOpeners[std::clamp(opener, 1, kMailDrawCount) - 1];
    }
    body += "Are you winning??  Are you losing??  It all can change with one move.\r\n\r\n";
    if (openingTurn) {
        body +=
            "PC users: Double Click on the Vortle Turn file attachment to continue the game and "
            "make your move.  ";
        body +=
            "If you do not have QIRO Vortle installed, you can get the Fast Download PC Version "
            "at: " +
            p.fastDownloadUrl + "\r\n\r\n";
    } else {
        body +=
            "PC users: Double Click on the Vortle Turn file attachment to continue the game and "
            "make your move.";
        body += "\r\n\r\n";
    }
    body +=
        "QIRO Kalivorn users: Close this email and leave it in your \"In Box\".  After doing "
        "this, launch QIRO Vortle, ";
    body += "choose \"Email Challenge,\" and follow the instructions.";
    if (openingTurn) {
        body +=
            "  For information about where to obtain the QIRO Kalivorn version of QIRO Vortle, "
            "go to: " +
            p.publisherSiteUrl + "\r\n\r\n\r\n";
    } else {
        body += "\r\n\r\n" + YourMoveTip(tip);
    }
    return body;
}

// Ranks the seats by the session's scores, so it has to run while the finished game is still in
// gameState.session.
std::string GameSummaryBody() {
    const int count = std::clamp(gameState.seats.playerCount, 0, 4);
    std::vector<int> order;
    for (int seat = 1; seat <= count; ++seat)
        order.push_back(seat);
    // Highest score first. The stable sort leaves seats with equal scores in seat order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return gameState.session.Seats().playerScore[a] > gameState.session.Seats().playerScore[b];
    });

    std::string body =
        "This QIRO Vortle Email Challenge has been completed.  Congratulations to "
        "the winner";
    // The order is sorted, so comparing the first two is enough to find a shared win and write
    // "winners". The size test comes first because order may hold fewer than two seats.
    if (order.size() >= 2 && gameState.session.Seats().playerScore[order[0]] ==
                                 gameState.session.Seats().playerScore[order[1]])
        body += "s";
    body += "!!\r\n";
    body +=
        "\r\nWhether YOU won or lost, play another game and show others whether it was luck, "
        "skill, or just a fluke.\r\n\r\n";
    for (const int seat : order) {
        // A place is one more than the number of seats with a strictly higher score, so ties share
        // a place and the next one is skipped: scores 40, 55 and 55 for seats 1 to 3 put seats 2
        // and 3 in 1st and seat 1 in 3rd.
        int place = 1;
        for (const int other : order) {
            if (gameState.session.Seats().playerScore[other] >
                gameState.session.Seats().playerScore[seat])
                ++place;
        }
        body += std::string(kPlaceLabels[place]) + "Player " + std::to_string(seat) + " (" +
                kSeatWords[seat] + ") " + gameState.email.emailAddress[seat] + " -> " +
                std::to_string(gameState.session.Seats().playerScore[seat]) + "\r\n";
    }
    // The chat typed with the move that ended the others' part of the game
    // reaches them here, as no "your move" mail carried it.
    const int chatSeat = gameState.email.chatNotMailedSeat;
    // IsSeat has to come first, as it guards the array index. "NONE" and an empty string both
    // count as no chat.
    if (IsSeat(chatSeat) && gameState.email.chatText[chatSeat] != "NONE" &&
        !gameState.email.chatText[chatSeat].empty()) {
        body += "\r\nThe last message, from " + gameState.email.seatName[chatSeat] + ": " +
                gameState.email.chatText[chatSeat] + "\r\n";
    }
    body +=
        "\r\nPlay another game, challenge more friends, and tell everyone you know about this "
        "game.\r\nYou have the power to let people know about Vortle!\r\n";
    body +=
        "Vortle can make you famous too: Post your high scores online for everyone to see!!\r\n";
    body += "\r\n ";
    return body;
}

std::string ScoresBody() {
    return "Here are my top scores in Practice Mode and Level Mode. I hope they make the best of "
           "all-time.\r\n\r\nPlease post these scores online."
           "\r\n\r\n ";
}

mail::Message NewGameMessage() {
    return {HumanRecipients(), "New QIRO Vortle Email Game", NewGameBody(), "", ""};
}

mail::Message YourMoveMessage(int seat, int opener, int tip) {
    // A number that is not a seat gives an empty address instead of reading outside the array;
    // IsPlainAddress refuses an empty one.
    const std::string address = IsSeat(seat) ? gameState.email.emailAddress[seat] : std::string();
    // The game is still opening while the log has fewer moves than there are players. With three
    // players, mails sent at 1 or 2 logged moves use the opening text, and from 3 on the ordinary
    // one.
    const bool opening =
        static_cast<int>(gameState.session.Log().size()) < gameState.seats.playerCount;
    return {{{address, false}},
            "QIRO Vortle Email - It's your move :)",
            YourMoveBody(opening, opener, tip),
            plat::PathText(plat::Paths::EmailGameFile()),
            "turn.vtl"};
}

// Players are listed openly, while the statistics mailbox is added as a blind copy, so it stays
// out of the recipients that the players see.
mail::Message GameSummaryMessage() {
    mail::Message message{HumanRecipients(), "QIRO Vortle Game Summary", GameSummaryBody(), "", ""};
    // Only a configured statistics mailbox gets a copy of the players'
    // addresses and scores.
    if (!publisherSettings.statsMailbox.empty())
        message.recipients.push_back({publisherSettings.statsMailbox, true});
    return message;
}

// Attaches the top-scores file from its place on disk under the fixed name scores.vsc, so that
// file has to be written before this mail is sent.
mail::Message ScoresMessage() {
    return {{{publisherSettings.scoreMailbox, false}},
            "QIRO Vortle High Scores",
            ScoresBody(),
            plat::PathText(TopScoresPath()),
            "scores.vsc"};
}

mail::SendResult SendNewGameMail() {
    return Send(NewGameMessage(), kGameStartFailure);
}

// kept is the second copy of the turn file, as KeepUnsentCopy returns it, or empty when there is
// none. The result decides which copy survives: after a success the kept one goes, after a failure
// the working one goes, but only if a kept one exists.
mail::SendResult SendYourMoveMail(int seat, const fs::path& kept) {
    int opener = 0;
    int tip = 0;
    // The same test as in YourMoveMessage, the other way round: an opening mail uses neither
    // number, so none is drawn and both stay 0.
    if (static_cast<int>(gameState.session.Log().size()) >= gameState.seats.playerCount) {
        opener = RandomTextNumber();
        tip = RandomTextNumber();
    }
    const mail::Message message = YourMoveMessage(seat, opener, tip);
    const fs::path turnFile = message.AttachmentFile();
    mail::SendResult result = Send(message, kYourMoveFailure);
    std::error_code ec;
    if (result.Sent()) {
        if (!kept.empty()) {
            fs::remove(kept, ec);
            fs::remove(kept.parent_path(), ec);  // only when no other turn waits there
        }
        return result;
    }
    // Without a second copy the working turn file is the only record of the move, so it is left in
    // place and keptTurnFile stays unset.
    if (kept.empty()) {
        std::fprintf(stderr, "vortle: the move could not be mailed; its turn file stays at %s\n",
                     plat::PrintableName(turnFile).c_str());
        return result;
    }
    // The move now lives in the kept copy alone. An error in removing the working file is ignored,
    // as the move is already preserved.
    fs::remove(turnFile, ec);
    std::fprintf(stderr, "vortle: the move that could not be mailed is kept in %s\n",
                 plat::PrintableName(kept).c_str());
    // Tells the caller where the move can be found, since it is no longer at the usual turn file
    // path.
    result.keptTurnFile = kept;
    return result;
}

mail::SendResult SendGameSummaryMail() {
    return Send(GameSummaryMessage(), kGameStartFailure);
}

mail::SendResult SendScoresMail() {
    return Send(ScoresMessage(), kScoresFailure);
}
