/*
 * Builds e-mail games, hands them to the program as files and reads back what it mails. A test
 * makes a record, saves it in the home, starts the program with that path and paints, then clicks
 * and inspects the recorded mails or the unsent folder. The game state, the platform and the mail
 * transport are global, so the helpers here put them back or replace them in a fixed order.
 */
#include "EmailFixture.h"

#include <cstring>
#include <fstream>

#include "board/Board.h"
#include "board/Scoring.h"
#include "email/GameFile.h"
#include "mail/Mail.h"
#include "platform/Paths.h"
#include "play/LiveGame.h"
#include "presentation/Layout.h"
#include "state/GameState.h"

void EmailTest::SetUp() {
    ModeTest::SetUp();
    mails = &mail::UseRecordingTransport();
}

void EmailTest::TearDown() {
    mail::SetTransport(nullptr);
    plat::SetProcessCommandLine("");
    ModeTest::TearDown();
}

// Plays the moves in the live session, so the caller's state is saved first and restored at the
// end. It takes at most four types, and columns needs ten digits. With types {0, 0} and two moves,
// seat 1 makes move 0, seat 2 makes move 1 and seat 1 is to move.
EmailGameRecord EmailTest::Game(const std::vector<int>& types, int moves,
                                const std::vector<std::string>& chats, const std::string& columns) {
    const GameStateParts saved = SavedGameState();
    EmailGameRecord r;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            r.startBoard[column][row] = columns[column - 1] - '0';
        }
    }
    auto& s = gameState;
    MutableSeats().playerCount = static_cast<int>(types.size());
    for (int seat = 1; seat <= 4; ++seat) {
        const bool inPlay = seat <= s.seats.playerCount;
        const int type = inPlay ? types[seat - 1] : -1;
        r.playerType[seat] = type;
        MutableSeats().playerType[seat] = type;
        r.emailAddress[seat] = !inPlay ? "NONE" : type == 0 ? Address(seat) : "Computer 1";
        r.seatName[seat] = r.emailAddress[seat];
        r.chatText[seat] = seat <= static_cast<int>(chats.size()) ? chats[seat - 1] : "NONE";
    }
    Board start;
    std::memcpy(start.board, r.startBoard, sizeof start.board);
    MutableSession().Begin(ScoreMode::Email, GivenBoard(start));
    int seat = 1;
    for (int i = 0; i < moves; ++i) {
        MutableSession().Take({1, 10}, seat);
        r.moveColumn[i] = 1;
        r.moveRow[i] = 10;
        r.moveSeat[i] = seat;
        r.lastMoveIndex[seat] = i;
        r.movesMade = i + 1;
        seat = NextSeatInPlay(seat);
    }
    r.seatToMove = seat;
    RestoreGameState(saved);
    return r;
}

std::filesystem::path EmailTest::SaveGame(const EmailGameRecord& record, const std::string& name) {
    const std::filesystem::path path = home / name;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << EmailGameFileText(record);
    return path;
}

void EmailTest::StartWith(const std::filesystem::path& path) {
    plat::SetProcessCommandLine(plat::BuildCommandLine({"/usr/games/vortle", path.string()}));
    Start(false);
}

void EmailTest::NewProcess() {
    // The window goes before the platform it runs on, and the global pointer is cleared before the
    // assignment below destroys the old platform.
    app.reset();
    plat::SetPlatform(nullptr);
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
    ResetGameState();
}

void EmailTest::Paint() {
    while (platform->DispatchPendingErase()) {
    }
}

void EmailTest::OpenEmailSetupScreen() {
    // Searches for the item by hit test on a two-pixel grid, so the tests need no coordinates from
    // the menu's layout.
    for (int y = 0; y < 350; y += 2) {
        for (int x = 0; x < 600; x += 2) {
            if (MenuItemAt({x, y}) == kMenuEmail) {
                Click(x, y);
                return;
            }
        }
    }
    FAIL() << "no e-mail item on the main menu";
}

void EmailTest::Type(const std::string& text) {
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from arriving as negative characters.
        Window().OnChar(static_cast<unsigned char>(c));
    }
}

std::optional<EmailGameRecord> EmailTest::Attached(const mail::RecordingTransport::Sent& sent) {
    std::string reason;
    return ReadEmailGameText(sent.attachmentBytes, &reason);
}

std::vector<std::string> EmailTest::Recipients(size_t mail) const {
    std::vector<std::string> out;
    for (const auto& r : mails->sent.at(mail).message.recipients) {
        out.push_back(r.address);
    }
    return out;
}

std::vector<std::filesystem::path> EmailTest::UnsentFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. The order of the files is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(UnsentTurnFolder(), ec)) {
        files.push_back(entry.path());
    }
    return files;
}
