// The credits: fourteen timed pages, still or with spinning pieces in place
// of the letter o, which the player can stop with Escape.

#include "screens/Credits.h"

#include <algorithm>
#include <vector>

#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "presentation/LetterGap.h"
#include "presentation/MenuPainting.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Publisher.h"

using namespace screens;

namespace {

struct PageSpec {
    const char* stillRole;
    // The animated role line with its letters o; each is drawn as two blanks
    // with a piece spinning into them.
    const char* animatedRole;
    plat::Colour stillColour;
    plat::Colour animatedColour;
    const char* names;
    int stillWaitMs;
    int animatedWaitMs;
    int pieceColour;
};

const PageSpec kPages[kCreditPages] = {
    {"Original Concept and Game Design", "Original Concept and Game Design", plat::Rgb(255, 128, 0),
     plat::Rgb(255, 104, 0), "The Vortle Team", 1500, 1500, 1},
    {"Programming by", "Programming by", plat::Rgb(255, 0, 255), plat::Rgb(128, 0, 128),
     "The Vortle Programmers", 1500, 1500, 3},
    {"Producer", "Producer", plat::Rgb(0, 255, 0), plat::Rgb(0, 255, 0), "Vortle Production", 1500,
     1500, 4},
    {"Sound Effects Pack #1", "Sound Effects Pack #1", plat::Rgb(255, 255, 255),
     plat::Rgb(255, 255, 255), "The Vortle Sound Desk", 2500, 2500, 5},
    {"Special Thanks", "Special Thanks", plat::Rgb(128, 128, 255), plat::Rgb(128, 128, 255),
     "Design\nArt\nSound", 1500, 2000, 2},
    {"Special Thanks", "Special Thanks", plat::Rgb(255, 0, 0), plat::Rgb(255, 0, 0),
     "Level Design\nBoard Layouts\nPuzzle Testing", 1500, 2000, 1},
    {"Special Thanks", "Special Thanks", plat::Rgb(255, 255, 0), plat::Rgb(255, 255, 0),
     "Computer Players\nDemo Lessons\nTutorial Texts", 1500, 2000, 6},
    {"Special Thanks", "Special Thanks", plat::Rgb(100, 255, 100), plat::Rgb(100, 255, 100),
     "Email Play\nChat Messages\nTop Scores", 1500, 2000, 4},
    {"Special Thanks", "Special Thanks", plat::Rgb(255, 255, 255), plat::Rgb(255, 255, 255),
     "Artwork\nFonts\nSpinning Pieces", 1500, 2000, 5},
    {"Special Thanks", "Special Thanks", plat::Rgb(0, 128, 255), plat::Rgb(0, 128, 255),
     "Quality Assurance\nPlaytesters\nBug Hunters", 1500, 2000, 2},
    {"Special Thanks", "Special Thanks", plat::Rgb(255, 104, 0), plat::Rgb(255, 104, 0),
     "Linux Port\nDesktop Integration\nPackaging", 1500, 2000, 1},
    {"Special Thanks", "Special Thanks", plat::Rgb(91, 173, 95), plat::Rgb(91, 173, 95),
     "Documentation\nTranslations\nSupport", 1500, 2000, 4},
    {"Special Thanks", "Special Thanks", plat::Rgb(0, 255, 255), plat::Rgb(0, 255, 255),
     "Family\nFriends\nFans", 1500, 2000, 2},
    {"Saved the best for last", "Saved the Best for Last", plat::Rgb(255, 0, 255),
     plat::Rgb(255, 0, 255), "You, the Player\n\n", 1500, 2000, 3},
};

constexpr plat::Rect kHeadingRect{20, 15, 575, 115};
constexpr plat::Rect kRoleRect{20, 135, 575, 180};
constexpr plat::Rect kNamesRect{20, 190, 575, 375};
constexpr plat::Rect kAddressRect{20, 260, 575, 335};
constexpr int kAddressPage = 3;
constexpr int kFullPieceFrames = 43;   // a capital O: the piece grows to full size
constexpr int kSmallPieceFrames = 20;  // a small o: it stops at a smaller size

bool creditsStopped = false;

// A piece standing for a letter o, how many steps it spins and the frame it
// rests at.
struct Piece {
    int x;
    int y;
    int frames;
    int restFrame;
};

// What one page drew, so that the next page can take it away again.
struct DrawnPage {
    bool any = false;
    std::string roleLine;
    std::string names;
    plat::FontHandle font = 0;
    bool address = false;
    std::vector<Piece> pieces;
    int pieceColour = 0;
};

// Every o and O replaced by two blanks.
std::string WithoutOs(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == 'o' || c == 'O') {
            out += "  ";
        } else {
            out += c;
        }
    }
    return out;
}

// The pieces of the blanks that stand for the o's in centred text, each in
// the gap its blanks leave in the rendered line; a capital O grows to full
// size at most, a small o to the size its 20 steps reach.
void PlacePieces(const std::string& original, plat::Rect rect, plat::FontHandle font,
                 std::vector<Piece>& pieces) {
    const int lineHeight = Screen().MeasureText("Ag", font).y;
    int top = rect.top;
    size_t start = 0;
    while (start <= original.size()) {
        size_t end = original.find('\n', start);
        if (end == std::string::npos) {
            end = original.size();
        }
        const std::string line = original.substr(start, end - start);
        const std::string drawn = WithoutOs(line);
        const plat::Rect lineRect{rect.left, top, rect.right, top + lineHeight};
        size_t at = 0;
        for (char c : line) {
            if (c == 'o' || c == 'O') {
                const bool capital = c == 'O';
                const int frames = capital ? kFullPieceFrames : kSmallPieceFrames;
                const GapPiece piece = PieceInGap(drawn, lineRect, plat::kTextCenter, font, at,
                                                  capital ? "O" : "o", 44 - frames);
                pieces.push_back({piece.at.x, piece.at.y, frames, piece.restFrame});
                at += 2;
            } else {
                at += 1;
            }
        }
        top += lineHeight;
        start = end + 1;
    }
}

// The page's texts go in black, as far as their rectangles reach (the
// glyphs of a large font reach a little below their line), and so do its
// pieces.
void ErasePage(const DrawnPage& page) {
    if (!page.any) {
        return;
    }
    Screen().FillRect(kRoleRect, plat::kBlack);
    Screen().FillRect(kNamesRect, plat::kBlack);
    if (page.address) {
        Screen().FillRect(kAddressRect, plat::kBlack);
    }
    for (const Piece& piece : page.pieces) {
        DrawFrameAt(piece.x, piece.y, page.pieceColour, 0, -1);
    }
}

DrawnPage DrawPage(int number, bool animated) {
    const PageSpec& spec = kPages[number];
    const CreditPage text = CreditPageText(number, animated);
    DrawnPage page;
    page.any = true;
    page.roleLine = text.roleLine;
    page.names = text.names;
    page.font = animated ? largeFont : mediumFont;
    page.address = number == kAddressPage;
    page.pieceColour = spec.pieceColour;

    const plat::Colour colour = animated ? spec.animatedColour : spec.stillColour;
    TextOnBlack("QIRO Vortle Staff", kHeadingRect, plat::kTextCenter, hugeFont, kOrange);
    TextOnBlack(page.roleLine, kRoleRect, plat::kTextCenter, page.font, colour);
    TextOnBlack(page.names, kNamesRect, plat::kTextCenter, page.font, colour);
    if (page.address) {
        TextOnBlack(publisherSettings.soundPackUrl, kAddressRect, plat::kTextCenter, mediumFont,
                    colour);
    }
    if (animated) {
        PlacePieces(spec.animatedRole, kRoleRect, page.font, page.pieces);
        PlacePieces(spec.names, kNamesRect, page.font, page.pieces);
    }
    return page;
}

// The pieces of a page spin into their places together.
void SpinPieces(const DrawnPage& page, int number) {
    int steps = 0;
    for (const Piece& piece : page.pieces) {
        steps = std::max(steps, piece.frames);
    }
    const int stepMs = number == 0 ? 12 : 7 + number % 6;
    for (int frame = 1; frame <= steps; ++frame) {
        for (const Piece& piece : page.pieces) {
            if (frame <= piece.frames) {
                DrawFrameAt(piece.x, piece.y, page.pieceColour,
                            GrowStepFrame(frame, piece.restFrame), 1);
            }
        }
        plat::ThePlatform().Sleep(stepMs);
    }
}

void BackToMenu() {
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

}  // namespace

CreditPage CreditPageText(int page, bool animated) {
    if (page < 0 || page >= kCreditPages) {
        return {};
    }
    const PageSpec& spec = kPages[page];
    if (!animated) {
        return {spec.stillRole, spec.names};
    }
    return {WithoutOs(spec.animatedRole), WithoutOs(spec.names)};
}

void CreditsEscape() {
    creditsStopped = true;
}

void RunCredits() {
    plat::Platform& platform = plat::ThePlatform();
    ClearScreen();
    creditsStopped = false;

    DrawnPage shown;
    for (int page = 0; page <= kCreditPages && !creditsStopped; ++page) {
        if (page < kCreditPages) {
            // Anything but the still setting runs animated, so that a
            // hand-edited value cannot stall the credits.
            const bool animated = gameState.options.creditsAnimated != 1;
            ErasePage(shown);
            shown = DrawPage(page, animated);
            if (animated) {
                SpinPieces(shown, page);
            }
            const PageSpec& spec = kPages[page];
            platform.Sleep(animated ? spec.animatedWaitMs : spec.stillWaitMs);
        } else {
            BackToMenu();
        }
        // One waiting message is handled per page; Escape among them stops
        // the credits. A window closed meanwhile ends them at once.
        platform.PeekAndDispatchOne();
        if (!platform.WindowExists()) {
            return;
        }
        if (creditsStopped) {
            BackToMenu();
        }
    }
}

namespace {

// A repaint while the credits run leaves a black screen for the next page.
void CreditsRepaint() {
    ClearScreen();
    MutableView().hotItem = 0;
}

}  // namespace

const ScreenRecord creditsScreen{
    .state = ScreenState::Credits,
    .escape = CreditsEscape,
    .repaint = CreditsRepaint,
    .hover = [](plat::Point) { ReassertCursor(); },
};
