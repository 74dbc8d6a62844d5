// libFuzzer target for the e-mail game reader: the armour, the checks of the
// record and the replay. Any input must be read without a crash, an overrun
// or a change to the live game; a game it accepts must write and read back
// the same and enter the game state with every count in range. Inputs of
// 1268 bytes or more are also taken as a bare record, armoured here, so that
// the checks behind the armour's checksum are reached.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "armour/Armour.h"
#include "email/GameRecord.h"
#include "state/GameState.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

bool SameRecord(const EmailGameRecord& a, const EmailGameRecord& b) {
    for (int seat = 1; seat <= 4; ++seat) {
        if (a.emailAddress[seat] != b.emailAddress[seat] || a.seatName[seat] != b.seatName[seat] ||
            a.chatText[seat] != b.chatText[seat] || a.playerType[seat] != b.playerType[seat] ||
            a.lastMoveIndex[seat] != b.lastMoveIndex[seat])
            return false;
    }
    return a.movesMade == b.movesMade && a.seatToMove == b.seatToMove &&
           std::memcmp(a.moveColumn, b.moveColumn, sizeof a.moveColumn) == 0 &&
           std::memcmp(a.moveRow, b.moveRow, sizeof a.moveRow) == 0 &&
           std::memcmp(a.moveSeat, b.moveSeat, sizeof a.moveSeat) == 0 &&
           std::memcmp(a.startBoard, b.startBoard, sizeof a.startBoard) == 0;
}

// A live game the reader must leave alone: a marked board, a move made on it by seat 2 and a
// group selected.
GameSession MarkedSession() {
    Board b;
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r)
            b.board[c][r] = (c * 7 + r) % 4 + 1;
    GameSession session;
    session.Begin(ScoreMode::Email, GivenBoard(b));
    session.Take({1, 10}, 2);
    session.MarkGroupAt({5, 5});
    return session;
}

void MarkLiveGame() {
    ResetGameState();
    MutableSession() = MarkedSession();
    MutableEmail().lastMoveIndex[3] = 42;
}

bool LiveGameUntouched() {
    static const GameSession marked = MarkedSession();
    return gameState.session == marked && gameState.email.lastMoveIndex[3] == 42;
}

void Accepted(const EmailGameRecord& record) {
    const std::string text = EmailGameFileText(record);
    std::string reason;
    const auto again = ReadEmailGameText(text, &reason);
    Check(again && SameRecord(*again, record));

    EnterEmailGame(record);
    const auto& s = gameState;
    Check(s.seats.playerCount >= 2 && s.seats.playerCount <= 4);
    Check(s.session.MovesPlayed() <= static_cast<std::size_t>(record.movesMade));
    Check(s.session.Log().size() == static_cast<std::size_t>(record.movesMade));
    Check(s.email.replaySeat >= -1 && s.email.replaySeat <= 4);
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 12; ++r) {
            const bool border = c == 0 || c == 11 || r == 0 || r == 11;
            const int value = s.session.At(c, r);
            Check(border ? value == 0 : value >= 0 && value <= 4);
        }
}

void Try(std::string_view text) {
    MarkLiveGame();
    std::string reason;
    const auto record = ReadEmailGameText(text, &reason);
    Check(LiveGameUntouched());
    Check(record.has_value() == reason.empty());
    if (record)
        Accepted(*record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Try(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= kEmailRecordSize) {
        const std::string text = EncodeArmour(data, kEmailRecordSize);
        Try(text);
    }
    return 0;
}
