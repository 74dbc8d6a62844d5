// Chat messages: offered when a move is confirmed, shown before the move of
// their writer is replayed.

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/Random.h"
#include "email/EmailPlay.h"
#include "email/GameRecord.h"
#include "platform/Platform.h"
#include "state/GameState.h"

namespace {

// Entry 0 is blank and AskChatMessage never picks it: it draws from 1 to 20, so a longer list
// needs the argument of its Below call raised too.
const char* const kSuggestions[21] = {
    "",
    "My score tells the entire story.",
    "Don't hate me because I am so good at this game :)",
    "This game is so cool!!",
    "If I don't win this game, I demand a rematch!",
    "Please set me up for a big combo.",
    "Feel free to take out singles of my color.",
    "The more we play, the better the chance you might actually win a game.",
    "It's not my fault that I am so good at this game.",
    "Don't count me out!",
    "It's only a matter of time until I win.",
    "The bigger the combo, the happier I'll be.",
    "Caution: Vortle Expert at work.",
    "It's tough to be so good!",
    "Are you talking to me?!",
    "I should be on the Vortle All-Star Team.",
    "I am the Vortle Master!",
    "All is fair in love and Vortle",
    "Don't forget the golden rule!",
    "Check out the QIRO Kalivorn Version of QIRO Vortle!",
    "Big Column Bonuses make me happy (hint, hint) :)",
};

// The message buffer holds 79 bytes and its NUL; the caption as many.
constexpr std::size_t kMaxChatBytes = 79;

// A message keeps its printable characters; line breaks and other control
// characters are dropped, as the file refuses them.
std::string Printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // In UTF-8 these controls take two bytes, so both must go: C2 85 vanishes whole, while C2
        // A9 is a printable sign whose bytes pass one by one through the branch below.
        if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            ++i;  // U+0080..U+009F
        } else if (b >= 0x20 && b != 0x7F) {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void AskChatMessage() {
    const int n = CosmeticRandom().Below(20) + 1;
    const plat::ChatResult result = plat::ThePlatform().ChatDialog(
        "Chat Message", "Enter the message you would like to send:", kSuggestions[n],
        "Do not send a chat message");
    // Control characters are dropped before the cut, so they don't use up any of the 79 bytes.
    // Declining stores the word NONE, which ShowChatFrom takes as no message.
    MutableEmail().myChatText =
        result.ok ? TextPrefix(Printable(result.text), kMaxChatBytes) : std::string("NONE");
}

void ShowChatFrom(int seat) {
    // IsSeat comes first because seat indexes the arrays in the tests after it. A seat with no
    // pieces of its colour left is out of the game, and an empty text counts as no message just as
    // NONE does.
    if (!IsSeat(seat) || gameState.session.Position().colourCount[seat] == 0 ||
        seat == gameState.email.savedSeatToMove || gameState.email.chatText[seat] == "NONE" ||
        gameState.email.chatText[seat].empty()) {
        return;
    }
    plat::ThePlatform().MessageBox(
        gameState.email.chatText[seat],
        TextPrefix("Message from " + gameState.email.seatName[seat], kMaxChatBytes));
}
