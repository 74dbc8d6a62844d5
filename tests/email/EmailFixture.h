#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "email/GameRecord.h"
#include "mail/MailTransport.h"

// Keeps every message box (Yes/No boxes too), also the ones shown while the
// game starts, which the fixture's start forgets.
class KeepingPlatform : public plat::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    void MessageBox(std::string_view text, std::string_view caption) override {
        shown.push_back({std::string(text), std::string(caption)});
        HeadlessPlatform::MessageBox(text, caption);
    }
    bool AskYesNo(std::string_view text, std::string_view caption) override {
        shown.push_back({std::string(text), std::string(caption)});
        return HeadlessPlatform::AskYesNo(text, caption);
    }
    std::vector<MessageShown> shown;
};

// The set-up screen's "Start Game" button.
constexpr plat::Point kStartGame{120, 317};

// E-mail play through the main window on the headless platform, with every
// mail kept by a recording transport and the files in the test's own home.
class EmailTest : public ModeTest {
  protected:
    void SetUp() override;
    void TearDown() override;

  public:
    // A game as a file carries it: `types` gives the seats in play (0 human,
    // 1..4 computer). The start board is made of whole columns, `columns`
    // giving their colours left to right; `moves` moves are then made at the
    // bottom-left cell (each takes the leftmost column) by the seats in turn
    // order, and the seat that follows is to move. `chats` by seat, "NONE"
    // when missing.
    static EmailGameRecord Game(const std::vector<int>& types, int moves = 0,
                                const std::vector<std::string>& chats = {},
                                const std::string& columns = "1234123412");
    static std::string Address(int seat) {
        return "player" + std::to_string(seat) + "@example.org";
    }

  protected:
    // Writes the file into the home and returns its path.
    std::filesystem::path SaveGame(const EmailGameRecord& record,
                                   const std::string& name = "turn.vtl");
    // The program started with the path on its command line, stopped before
    // its first paint.
    void StartWith(const std::filesystem::path& path);
    // Another run of the program on this machine: a fresh process state and
    // window, the same home and mail recorder.
    void NewProcess();
    // Runs the pending paints: the title hold, then the game's own.
    void Paint();

    void OpenEmailSetupScreen();
    void ClickSend() { Click(470, 140); }
    void Type(const std::string& text);

    // The game a mail carried, read back.
    static std::optional<EmailGameRecord> Attached(const mail::RecordingTransport::Sent& sent);
    std::vector<std::string> Recipients(size_t mail) const;
    std::vector<std::filesystem::path> UnsentFiles() const;

    mail::RecordingTransport* mails = nullptr;
};
