// A mail through Simple MAPI to the stand-in mail program, loaded with the real LoadLibrary:
// MAPISendMailW (modern mail programs) takes the texts whole; MAPISendMail (a program without
// the wide call: the narrow-only stand-in) takes them in the ANSI code page, 1252 in the tests'
// prefix, where a letter the page lacks arrives as '?'.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "TemporaryFolder.h"
#include "mail/MailBackends.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Paths.h"
#include "platform/System.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of the first string field `key` in a line of the stand-in's record (it escapes
// only quotes, backslashes and control characters, as \u00XX).
std::string Field(std::string_view json, std::string_view key) {
    const std::string start = "\"" + std::string(key) + "\":\"";
    std::size_t at = json.find(start);
    if (at == std::string_view::npos)
        return "(no " + std::string(key) + ")";
    std::string out;
    for (at += start.size(); at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            out += json[at];
        } else if (json[++at] == 'u') {
            out += static_cast<char>(std::stoi(std::string(json.substr(at + 1, 4)), nullptr, 16));
            at += 4;
        } else {
            out += json[at];
        }
    }
    return out;
}

// The characters of a UTF-8 text.
std::size_t Characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

struct SendCase {
    const char* standIn;  // its folder in the build, beside bin/
    const char* call;     // the entry point that took the mail
    std::string subject;  // as the mail program reads them
    std::string body;
    std::string fileName;
};

void PrintTo(const SendCase& c, std::ostream* out) {
    *out << c.call;
}

// The texts sent: letters of the code page (ë, ß, ó, the euro sign, the dash) and two it
// lacks (Ł, ź).
const std::string kSubject = "Zo\xc3\xab's move \xe2\x80\x93 5 \xe2\x82\xac";
const std::string kBody =
    "Hi Zo\xc3\xab,\r\nfrom Stra\xc3\x9f"
    "e to \xc5\x81\xc3\xb3"
    "d\xc5\xba.\r\n ";
const std::string kFileName =
    "Stra\xc3\x9f"
    "e \xc5\x81\xc3\xb3"
    "d\xc5\xba.vtl";

const SendCase kCases[] = {
    {"stand-in", "MAPISendMailW", kSubject, kBody, kFileName},
    {"stand-in-narrow", "MAPISendMail", kSubject,
     "Hi Zo\xc3\xab,\r\nfrom Stra\xc3\x9f"
     "e to ?\xc3\xb3"
     "d?.\r\n ",
     "Stra\xc3\x9f"
     "e ?\xc3\xb3"
     "d?.vtl"},
};

class MapiTransportTest : public ::testing::TestWithParam<SendCase> {
  protected:
    void SetUp() override {
        record = MakeTemporaryFolder("vortle-mapi");
        ASSERT_FALSE(record.empty());
        ASSERT_EQ(_putenv(("VORTLE_MAPI_RECORD=" + record.string()).c_str()), 0);
        platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
        plat::SetPlatform(platform.get());
    }
    void TearDown() override {
        plat::SetPlatform(nullptr);
        _putenv("VORTLE_MAPI_RECORD=");
        std::error_code ec;
        fs::remove_all(record, ec);
    }

    fs::path record;
    std::unique_ptr<plat::HeadlessPlatform> platform;
};

TEST_P(MapiTransportTest, TheTextsArriveAsTheMailProgramReadsThem) {
    const SendCase& c = GetParam();
    plat::System& system = plat::TheSystem();
    // Loaded first from its folder, the stand-in is the MAPI32.DLL that the send loads by name.
    const fs::path dll =
        system.ExecutableFile().parent_path().parent_path() / c.standIn / "mapi32.dll";
    std::string error;
    const plat::Module standIn = system.LoadModule(dll, &error);
    ASSERT_NE(standIn, nullptr) << dll << ": " << error;

    // In a folder named beyond ASCII, as a player's profile may be ("C:\\Users\\Zoë"): the
    // game hands the path on in UTF-8.
    const fs::path folder = record / fs::path(u8"Zo\u00eb");
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path turn = folder / "turn.vtl";
    std::ofstream(turn, std::ios::binary) << "the turn's bytes";
    mail::Message message;
    message.recipients = {{"zoe@example.org", false}};
    message.subject = kSubject;
    message.body = kBody;
    message.attachmentPath = plat::PathText(turn);
    message.attachmentName = kFileName;
    const mail::Delivery delivery = mail::TransportFor({})->Send(message);
    system.UnloadModule(standIn);
    EXPECT_EQ(delivery.code, 0);

    std::ifstream calls(record / "calls.jsonl");
    std::string logon, send, logoff;
    std::getline(calls, logon);
    std::getline(calls, send);
    std::getline(calls, logoff);
    ASSERT_EQ(Field(logon, "call"), "MAPILogon")
        << "not the stand-in's record: does Wine load the native MAPI32.DLL (mapi32=n,b)?";
    EXPECT_EQ(Field(logoff, "call"), "MAPILogoff");
    ASSERT_EQ(Field(send, "call"), c.call) << send;
    EXPECT_NE(send.find("\"codePage\":1252,"), std::string::npos) << send;
    EXPECT_EQ(Field(send, "subject"), c.subject);
    EXPECT_EQ(Field(send, "body"), c.body);
    EXPECT_EQ(Field(send, "name"), "zoe@example.org");
    const std::string_view file = std::string_view(send).substr(send.find("\"files\":["));
    EXPECT_EQ(Field(file, "name"), c.fileName);
    // The attachment at the body's last character, counted in characters.
    EXPECT_NE(file.find("\"position\":" + std::to_string(Characters(kBody) - 1) + ","),
              std::string_view::npos)
        << file;
    EXPECT_EQ(ReadFile(record / Field(file, "kept")), "the turn's bytes");
}

INSTANTIATE_TEST_SUITE_P(Sends, MapiTransportTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SendCase>& info) {
                             return std::string(info.param.call);
                         });

}  // namespace
