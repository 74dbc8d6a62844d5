#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The e-mail game as it travels: one 1268-byte record in the text armour.
// Building and reading the record, checking a received one as a whole, and
// putting an accepted one into the game state. No files and no drawing here.

inline constexpr std::size_t kEmailRecordSize = 1268;
inline constexpr int kEmailFormatWord = 256;

// One e-mail game in the game's own numbering (seats 1..4, columns and rows
// 1..10, colours 1..4); index 0 of the seat arrays is unused.
struct EmailGameRecord {
    std::string emailAddress[5];
    std::string seatName[5];
    std::string chatText[5];
    int playerType[5] = {0, -1, -1, -1, -1};
    int lastMoveIndex[5] = {0, -1, -1, -1, -1};
    int movesMade = 0;
    int moveColumn[100] = {};
    int moveRow[100] = {};
    int moveSeat[100] = {};
    int seatToMove = 0;
    int startBoard[12][12] = {};
    // Which game this is (random, never 0) and which of its turns: 1 for the
    // file written when the game was created, one more at each hand-over.
    // Both 0 in a file from a build that did not write them.
    std::uint64_t gameId = 0;
    std::uint32_t turnNumber = 0;
};

// The record of the game in gameState: the live session's start board and
// log (the move list), the seat to move, the seats and their latest moves.
// What EnterEmailGame puts in writes back as the same record.
EmailGameRecord EmailGameRecordFromState();

// The 1268 bytes of a record, in the file's numbering.
std::vector<std::uint8_t> PackEmailGameRecord(const EmailGameRecord& record);

// The armoured text of a record as the file holds it: CR LF line ends and a
// closing NUL byte.
std::string EmailGameFileText(const EmailGameRecord& record);

// Reads an armoured game file and checks it as a whole: the record's size,
// every field's range, the texts, and a replay of the move list in a session
// of its own in which every move takes a piece. Returns nothing, with a
// one-line reason, for a damaged file. The live game state is never changed.
std::optional<EmailGameRecord> ReadEmailGameText(std::string_view text, std::string* reason);

// The same checks for the 1268 record bytes alone.
std::optional<EmailGameRecord> UnpackEmailGameRecord(const std::vector<std::uint8_t>& bytes,
                                                     std::string* reason);

// Puts an accepted game into gameState as the start-up reader does: seats,
// texts, a session on the start board with the move list queued in its log,
// the counts of players, and the silent replay up to the local player's
// previous move.
void EnterEmailGame(const EmailGameRecord& record);

// The longest start of a UTF-8 text that fits in maxBytes without cutting a
// character.
std::string TextPrefix(std::string_view text, std::size_t maxBytes);

// A new game identity: random, never 0.
std::uint64_t NewEmailGameId();

// A game identity as players see it: 16 hexadecimal digits.
std::string EmailGameIdText(std::uint64_t id);

// The game's own address rule: no blank, an '@', and a '.' after the first
// '@'.
bool EmailAddressAccepted(std::string_view address);
