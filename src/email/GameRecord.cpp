#include "email/GameRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "armour/Armour.h"
#include "board/Board.h"
#include "board/Scoring.h"
#include "play/LiveGame.h"
#include "session/GameSession.h"
#include "state/GameState.h"

// The game file format.
//
// The record, little-endian, offsets in bytes:
//      0  2        format word, 256        2  2   record size, 1268
//      4  4 x 64   address of seats 1..4 (NUL-terminated, rest of the slot zero)
//    260  4 x 64   name of seats 1..4      516  4 x 84   chat text of seats 1..4
//    852  4 x 1    player type (signed)    856  4 x 1    latest move index (signed)
//    860  4        moves made (signed)
//    864  100      move columns           964  100      move rows
//   1064  100      move seats (signed bytes)
//   1164  4        seat to move (signed)
//   1168  100      start board: byte 10 (c - 1) + (r - 1) holds field cell (c, r)
//
// The game's identity and the turn's number live in the spare end of the
// address slot of seat 1. An address is at most 51 bytes, so bytes 52..63 of
// its slot (offsets 56..67) were always zero in the files of older builds,
// which stop reading a text at its NUL and so never look at them:
//     56  8        game identity, unsigned, little-endian; 0: none
//     64  4        turn number, unsigned, little-endian
// The record keeps its size and every other field its place: files of older
// builds read as games without an identity, and older builds read ours.
// They are read only when the address of seat 1 ends within 51 bytes.
//
// The file's own numbering. The move list, the seat to move and the start
// board are stored converted; nothing else is:
//   - columns, rows, seats, the seat to move and every field cell are lowered
//     by kFileOffset (3);
//   - a move's row is then counted from the bottom edge of the field: stored
//     row = (11 - row) - 3;
//   - the 10 x 10 start board is turned a quarter turn clockwise: the cell at
//     column c, row r is stored at column 11 - r, row c (the left column
//     becomes the top row).
// A reader adds the offset back, counts rows from the top again and turns
// the field back a quarter turn anticlockwise.

namespace {

constexpr int kFileOffset = 3;

constexpr std::size_t kAddressAt = 4;
constexpr std::size_t kNameAt = 260;
constexpr std::size_t kChatAt = 516;
constexpr std::size_t kNameSlot = 64;
constexpr std::size_t kChatSlot = 84;
constexpr std::size_t kTypeAt = 852;
constexpr std::size_t kLastMoveAt = 856;
constexpr std::size_t kMovesMadeAt = 860;
constexpr std::size_t kColumnsAt = 864;
constexpr std::size_t kRowsAt = 964;
constexpr std::size_t kSeatsAt = 1064;
constexpr std::size_t kSeatToMoveAt = 1164;
constexpr std::size_t kBoardAt = 1168;
constexpr std::size_t kAddressMaxBytes = 51;
constexpr std::size_t kGameIdAt = kAddressAt + kAddressMaxBytes + 1;  // 56
constexpr std::size_t kTurnNumberAt = kGameIdAt + 8;                  // 64

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::int32_t GetInt32(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

std::uint64_t GetUnsigned(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
    }
    return value;
}

int GetSigned(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::int8_t>(in[at]);
}

void PutText(std::vector<std::uint8_t>& out, std::size_t at, std::size_t slot,
             const std::string& text) {
    const std::string fits = TextPrefix(text, slot - 1);
    std::memcpy(out.data() + at, fits.data(), fits.size());
}

int Field(int column, int row) {
    return 10 * (column - 1) + (row - 1);
}

// A text slot holds printable UTF-8 ended by a NUL inside the slot.
bool ReadText(const std::vector<std::uint8_t>& in, std::size_t at, std::size_t slot,
              std::string* text) {
    const std::uint8_t* begin = in.data() + at;
    const void* nul = std::memchr(begin, 0, slot);
    if (!nul) {
        return false;
    }
    const std::size_t length = static_cast<const std::uint8_t*>(nul) - begin;
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t b = begin[i];
        std::uint32_t cp = 0;
        int more = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            more = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            more = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            more = 3;
        } else {
            return false;
        }
        if (more > 0 && i + static_cast<std::size_t>(more) >= length) {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            const std::uint8_t c = begin[i + k];
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        const std::uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            return false;  // control characters
        }
        i += 1 + more;
    }
    text->assign(reinterpret_cast<const char*>(begin), length);
    return true;
}

bool Fail(std::string* reason, const std::string& why) {
    if (reason) {
        *reason = why;
    }
    return false;
}

// The start board of a record as a board origin.
BoardOrigin StartBoardOf(const EmailGameRecord& r) {
    Board b;
    std::memcpy(b.board, r.startBoard, sizeof b.board);
    return GivenBoard(b);
}

// The moves of a record, in order.
std::vector<LoggedMove> MovesOf(const EmailGameRecord& r) {
    std::vector<LoggedMove> moves;
    for (int i = 0; i < r.movesMade && i < 100; ++i) {
        moves.push_back({{r.moveColumn[i], r.moveRow[i]}, r.moveSeat[i]});
    }
    return moves;
}

// Every recorded move, in order from the start board, must take a piece. The moves are tried
// out in a session of their own.
bool ReplayTakesPieces(const EmailGameRecord& r, std::string* reason) {
    GameSession check;
    check.Begin(ScoreMode::Email, StartBoardOf(r));
    for (int i = 0; i < r.movesMade; ++i) {
        const int value = check.At(r.moveColumn[i], r.moveRow[i]);
        if (value < 1 || value > 4) {
            return Fail(reason, "move " + std::to_string(i) + " takes no piece");
        }
        check.Take({r.moveColumn[i], r.moveRow[i]}, r.moveSeat[i]);
    }
    return true;
}

bool CheckRecord(const EmailGameRecord& r, std::string* reason) {
    int inPlay = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        const int type = r.playerType[seat];
        if (type < -1 || type > 4) {
            return Fail(reason, "seat " + std::to_string(seat) + " has player type " +
                                    std::to_string(type));
        }
        if (type != -1) {
            // Turns go round seats 1 to the number in play: a seat out of play
            // among them would be handed the game (and mailed).
            if (inPlay != seat - 1) {
                return Fail(reason, "seat " + std::to_string(seat) +
                                        " is in play after a seat out of play");
            }
            ++inPlay;
        }
        if (type == 0 && !EmailAddressAccepted(r.emailAddress[seat])) {
            return Fail(reason, "seat " + std::to_string(seat) + " has no valid mail address");
        }
    }
    if (inPlay < 2) {
        return Fail(reason, "fewer than two seats in play");
    }
    if (r.movesMade < 0 || r.movesMade > 100) {
        return Fail(reason, "move count " + std::to_string(r.movesMade) + " outside the list");
    }
    for (int seat = 1; seat <= 4; ++seat) {
        if (r.lastMoveIndex[seat] < -1 || r.lastMoveIndex[seat] >= r.movesMade) {
            return Fail(reason,
                        "latest move of seat " + std::to_string(seat) + " outside the move list");
        }
    }
    if (r.seatToMove < -1 || r.seatToMove > 4) {
        return Fail(reason, "seat to move " + std::to_string(r.seatToMove));
    }
    for (int i = 0; i < r.movesMade; ++i) {
        if (r.moveColumn[i] < 1 || r.moveColumn[i] > 10 || r.moveRow[i] < 1 || r.moveRow[i] > 10 ||
            r.moveSeat[i] < 1 || r.moveSeat[i] > 4) {
            return Fail(reason, "move " + std::to_string(i) + " is out of range");
        }
    }
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            const int v = r.startBoard[column][row];
            if (v < 1 || v > 4) {
                return Fail(reason, "the start board holds " + std::to_string(v));
            }
        }
    }
    return ReplayTakesPieces(r, reason);
}

// The seat texts and types and the latest moves, which the game state's
// e-mail part and a record name alike (the game state keeps the seat types
// with the seats).
template <class From, class To>
void CopySeats(const From& from, const int (&fromTypes)[5], To& to, int (&toTypes)[5]) {
    for (int seat = 1; seat <= 4; ++seat) {
        to.emailAddress[seat] = from.emailAddress[seat];
        to.seatName[seat] = from.seatName[seat];
        to.chatText[seat] = from.chatText[seat];
        toTypes[seat] = fromTypes[seat];
        to.lastMoveIndex[seat] = from.lastMoveIndex[seat];
    }
}

}  // namespace

std::string TextPrefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return std::string(text.substr(0, n));
}

std::uint64_t NewEmailGameId() {
    std::random_device device;
    std::uint64_t id = 0;
    while (id == 0) {
        id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    return id;
}

std::string EmailGameIdText(std::uint64_t id) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}

bool EmailAddressAccepted(std::string_view address) {
    if (address.find(' ') != std::string_view::npos) {
        return false;
    }
    const std::size_t at = address.find('@');
    return at != std::string_view::npos && address.find('.', at + 1) != std::string_view::npos;
}

EmailGameRecord EmailGameRecordFromState() {
    EmailGameRecord r;
    CopySeats(gameState.email, gameState.seats.playerType, r, r.playerType);
    // The move list is the session's log; the entries after the last move stay empty.
    const std::vector<LoggedMove>& log = gameState.session.Log();
    r.movesMade = static_cast<int>(log.size());
    for (std::size_t i = 0; i < log.size() && i < 100; ++i) {
        r.moveColumn[i] = log[i].cell.column;
        r.moveRow[i] = log[i].cell.row;
        r.moveSeat[i] = log[i].seat;
    }
    r.seatToMove = gameState.email.savedSeatToMove;
    std::memcpy(r.startBoard, gameState.session.StartPosition().board, sizeof r.startBoard);
    r.gameId = gameState.email.emailGameId;
    r.turnNumber = static_cast<std::uint32_t>(gameState.email.emailTurnNumber);
    return r;
}

std::vector<std::uint8_t> PackEmailGameRecord(const EmailGameRecord& r) {
    std::vector<std::uint8_t> out(kEmailRecordSize, 0);
    PutWord(out, 0, kEmailFormatWord, 2);
    PutWord(out, 2, kEmailRecordSize, 2);
    for (int seat = 1; seat <= 4; ++seat) {
        const std::size_t i = static_cast<std::size_t>(seat - 1);
        PutText(out, kAddressAt + kNameSlot * i, kNameSlot, r.emailAddress[seat]);
        PutText(out, kNameAt + kNameSlot * i, kNameSlot, r.seatName[seat]);
        PutText(out, kChatAt + kChatSlot * i, kChatSlot, r.chatText[seat]);
        out[kTypeAt + i] = static_cast<std::uint8_t>(r.playerType[seat]);
        out[kLastMoveAt + i] = static_cast<std::uint8_t>(r.lastMoveIndex[seat]);
    }
    if (r.gameId != 0) {
        // The address of seat 1 leaves its slot's end to the identity.
        std::fill(out.begin() + kAddressAt, out.begin() + kAddressAt + kNameSlot, 0);
        PutText(out, kAddressAt, kAddressMaxBytes + 1, r.emailAddress[1]);
        PutWord(out, kGameIdAt, r.gameId, 8);
        PutWord(out, kTurnNumberAt, r.turnNumber, 4);
    }
    PutWord(out, kMovesMadeAt, static_cast<std::uint32_t>(r.movesMade), 4);
    for (int i = 0; i < 100; ++i) {
        out[kColumnsAt + i] = static_cast<std::uint8_t>(r.moveColumn[i] - kFileOffset);
        out[kRowsAt + i] = static_cast<std::uint8_t>((11 - r.moveRow[i]) - kFileOffset);
        out[kSeatsAt + i] = static_cast<std::uint8_t>(r.moveSeat[i] - kFileOffset);
    }
    PutWord(out, kSeatToMoveAt, static_cast<std::uint32_t>(r.seatToMove - kFileOffset), 4);
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            // A quarter turn clockwise: (c, r) goes to (11 - r, c).
            out[kBoardAt + Field(11 - row, column)] =
                static_cast<std::uint8_t>(r.startBoard[column][row] - kFileOffset);
        }
    }
    return out;
}

std::string EmailGameFileText(const EmailGameRecord& record) {
    const std::vector<std::uint8_t> bytes = PackEmailGameRecord(record);
    std::string text;
    for (const char c : EncodeArmour(bytes.data(), bytes.size())) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    text += '\0';
    return text;
}

std::optional<EmailGameRecord> UnpackEmailGameRecord(const std::vector<std::uint8_t>& in,
                                                     std::string* reason) {
    if (in.size() != kEmailRecordSize) {
        Fail(reason, "the record has " + std::to_string(in.size()) + " bytes, not 1268");
        return std::nullopt;
    }
    EmailGameRecord r;
    for (int seat = 1; seat <= 4; ++seat) {
        const std::size_t i = static_cast<std::size_t>(seat - 1);
        if (!ReadText(in, kAddressAt + kNameSlot * i, kNameSlot, &r.emailAddress[seat]) ||
            !ReadText(in, kNameAt + kNameSlot * i, kNameSlot, &r.seatName[seat]) ||
            !ReadText(in, kChatAt + kChatSlot * i, kChatSlot, &r.chatText[seat])) {
            Fail(reason, "a text of seat " + std::to_string(seat) +
                             " is unterminated or holds control characters");
            return std::nullopt;
        }
        r.playerType[seat] = GetSigned(in, kTypeAt + i);
        r.lastMoveIndex[seat] = GetSigned(in, kLastMoveAt + i);
    }
    if (r.emailAddress[1].size() <= kAddressMaxBytes) {
        r.gameId = GetUnsigned(in, kGameIdAt, 8);
        r.turnNumber = static_cast<std::uint32_t>(GetUnsigned(in, kTurnNumberAt, 4));
    }
    r.movesMade = GetInt32(in, kMovesMadeAt);
    for (int i = 0; i < 100; ++i) {
        r.moveColumn[i] = GetSigned(in, kColumnsAt + i) + kFileOffset;
        r.moveRow[i] = 11 - (GetSigned(in, kRowsAt + i) + kFileOffset);
        r.moveSeat[i] = GetSigned(in, kSeatsAt + i) + kFileOffset;
    }
    // Widened so that a stored value near the top of the range cannot overflow.
    const std::int64_t seatToMove =
        static_cast<std::int64_t>(GetInt32(in, kSeatToMoveAt)) + kFileOffset;
    r.seatToMove = seatToMove > 4 ? 5 : static_cast<int>(seatToMove);
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            // The quarter turn back: (c, r) was stored at (11 - r, c).
            r.startBoard[column][row] =
                GetSigned(in, kBoardAt + Field(11 - row, column)) + kFileOffset;
        }
    }
    if (!CheckRecord(r, reason)) {
        return std::nullopt;
    }
    // Entries after the last move are empty.
    for (int i = r.movesMade; i < 100; ++i) {
        r.moveColumn[i] = r.moveRow[i] = r.moveSeat[i] = 0;
    }
    return r;
}

std::optional<EmailGameRecord> ReadEmailGameText(std::string_view text, std::string* reason) {
    const auto bytes = DecodeArmour(text);
    if (!bytes) {
        Fail(reason, "the armoured text does not decode");
        return std::nullopt;
    }
    return UnpackEmailGameRecord(*bytes, reason);
}

void EnterEmailGame(const EmailGameRecord& r) {
    CopySeats(r, r.playerType, MutableEmail(), MutableSeats().playerType);
    MutableEmail().savedSeatToMove = r.seatToMove;
    MutableEmail().emailGameId = r.gameId;
    MutableEmail().emailTurnNumber =
        static_cast<int>(std::min<std::uint32_t>(r.turnNumber, 0x7FFFFFFF));
    MutableEmail().chatNotMailedSeat = 0;
    MutableSession().Begin(ScoreMode::Email, StartBoardOf(r));
    MutableSession().QueueMoves(MovesOf(r));

    MutableSeats().playerCount = 0;
    MutableEmail().humanCount = 0;
    MutableEmail().cpuCount = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        MutableSeats().seatColour[seat] = seat;
        if (gameState.seats.playerType[seat] != -1) {
            ++MutableSeats().playerCount;
            ++(gameState.seats.playerType[seat] == 0 ? MutableEmail().humanCount
                                                     : MutableEmail().cpuCount);
        }
    }
    MutableEmail().emailSeatToMove = gameState.email.savedSeatToMove;
    MutableEmail().replaySeat = 1;
    if (r.movesMade >= gameState.seats.playerCount) {
        ReplayMoves();
    }
    MutableEmail().emailTurnBegun = false;
}
