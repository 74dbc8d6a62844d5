#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mail/Mail.h"
#include "platform/HeadlessPlatform.h"

// The "your move" mail as the game sends it: the turn file is copied to the
// unsent folder first (KeepUnsentCopy), then mailed.
mail::SendResult SendKeptYourMoveMail(int seat);

// A private home for each mail test (HOME and the XDG folders in a fresh
// temporary folder), the game state, the mail and publisher settings at
// their defaults, and a headless platform that records the message boxes.
// PATH starts as a private bin folder (for fake programs) before the
// system's folders.
class MailTest : public ::testing::Test {
  public:
    static std::string ReadFile(const std::filesystem::path& path);

  protected:
    void SetUp() override;
    void TearDown() override;

    // Seats 1..types.size() with these player types (0 human, 1..4
    // computer); humans get "player<seat>@mail.example", computers
    // "Computer 1"/"Computer 2"; the names are the addresses.
    void SeatPlayers(const std::vector<int>& types);

    // Writes an executable shell script into the private bin folder.
    std::filesystem::path WriteScript(const std::string& name, const std::string& body);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path dataHome;
    std::filesystem::path configHome;
    std::filesystem::path binDir;
    std::unique_ptr<plat::HeadlessPlatform> platform;

  private:
    std::string savedPath_;
};
