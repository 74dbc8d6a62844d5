#include "MailFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "mail/MailSettings.h"
#include "mail/MailTransport.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/Publisher.h"

void MailTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vortle-mail-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so pattern is copied to root only after
    // this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    home = root / "home";
    dataHome = home / ".local" / "share";
    configHome = home / ".config";
    binDir = root / "bin";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(binDir);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    std::filesystem::create_directories(root / "run");
    const char* path = std::getenv("PATH");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    savedPath_ = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", (binDir.string() + ":" + savedPath_).c_str(), 1);
    ResetGameState();
    publisherSettings = PublisherSettings{};
    mail::settings = mail::MailSettings{};
    mail::SetTransport(nullptr);
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
}

void MailTest::TearDown() {
    mail::SetTransport(nullptr);
    ::setenv("PATH", savedPath_.c_str(), 1);
    // Cleared before the reset so the global pointer never refers to a destroyed platform.
    plat::SetPlatform(nullptr);
    platform.reset();
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(root, ec);
}

void MailTest::SeatPlayers(const std::vector<int>& types) {
    auto& s = gameState;
    MutableSeats().playerCount = static_cast<int>(types.size());
    int computers = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        if (seat > s.seats.playerCount) {
            MutableSeats().playerType[seat] = -1;
            continue;
        }
        MutableSeats().playerType[seat] = types[seat - 1];
        MutableEmail().emailAddress[seat] = s.seats.playerType[seat] == 0
                                                ? "player" + std::to_string(seat) + "@mail.example"
                                                : "Computer " + std::to_string(++computers);
        MutableEmail().seatName[seat] = gameState.email.emailAddress[seat];
    }
}

std::filesystem::path MailTest::WriteScript(const std::string& name, const std::string& body) {
    const std::filesystem::path path = binDir / name;
    // The stream is a temporary that closes inside WriteFile, so the script is complete before it
    // is made executable.
    WriteFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string MailTest::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void MailTest::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

mail::SendResult SendKeptYourMoveMail(int seat) {
    return SendYourMoveMail(seat, KeepUnsentCopy(plat::Paths::EmailGameFile()));
}
