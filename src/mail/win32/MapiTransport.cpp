// Mail on Windows: the user's mail program takes the message through Simple
// MAPI (its MAPI32.DLL, loaded when a mail is sent), as the game's mails were
// always meant to go. The message goes without a compose window; the
// program's own windows, if it shows any, belong to the game's window.
//
// When no mail program answers (no MAPI32.DLL, or one that says no client is
// set up), the send fails as any other, and the player gets the browser
// edition's way, which suits webmail: the attachment copied to the outbox in
// the data folder and shown selected in Explorer, and a mailto: link with the
// recipients, the subject and the body, and a line asking to attach the file.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "mail/MailBackends.h"
#include "mail/win32/MailtoLink.h"
#include "mail/win32/SimpleMapi.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/System.h"

namespace mail {

namespace {

// The entry points of the user's MAPI32.DLL, loaded for one send and let go
// after it; sendMailW where it has one.
class SimpleMapi {
  public:
    SimpleMapi() : module_(plat::TheSystem().LoadModule("MAPI32.DLL", nullptr)) {
        if (!module_)
            return;
        plat::System& system = plat::TheSystem();
        logon = reinterpret_cast<mapi::Logon>(system.FindSymbol(module_, mapi::kLogonName));
        sendMail =
            reinterpret_cast<mapi::SendMail>(system.FindSymbol(module_, mapi::kSendMailName));
        sendMailW =
            reinterpret_cast<mapi::SendMailW>(system.FindSymbol(module_, mapi::kSendMailWName));
        logoff = reinterpret_cast<mapi::Logoff>(system.FindSymbol(module_, mapi::kLogoffName));
    }
    ~SimpleMapi() { plat::TheSystem().UnloadModule(module_); }
    SimpleMapi(const SimpleMapi&) = delete;
    SimpleMapi& operator=(const SimpleMapi&) = delete;

    // Whether a mail program answers: the library and the calls a send needs.
    bool Answers() const { return module_ && logon && (sendMail || sendMailW); }

    mapi::Logon logon = nullptr;
    mapi::SendMail sendMail = nullptr;
    mapi::SendMailW sendMailW = nullptr;
    mapi::Logoff logoff = nullptr;

  private:
    plat::Module module_;
};

// The results that say no mail program is set up to take the mail.
bool NoMailProgram(mapi::Ulong result) {
    return result == mapi::kFailure || result == mapi::kNotSupported;
}

constexpr char kAttachLine[] = "\r\n\r\nPlease attach the file %s that is shown in Explorer.\r\n";

// The browser edition's way: the attachment where the player can pick it
// up, and the player's mail program (or webmail) through a mailto: link.
void OfferByHand(const Message& message) {
    plat::System& system = plat::TheSystem();
    std::string endLine;
    if (!message.attachmentPath.empty()) {
        namespace fs = std::filesystem;
        const fs::path folder = plat::Paths::DataFile("outbox") / TimeStampName();
        const fs::path copy = folder / fs::path(std::u8string(message.attachmentName.begin(),
                                                              message.attachmentName.end()));
        std::error_code ec;
        plat::Paths::MakePrivateDir(folder);
        if (fs::copy_file(message.AttachmentFile(), copy, fs::copy_options::overwrite_existing,
                          ec)) {
            const std::u8string where = copy.u8string();
            plat::Program explorer(
                {"explorer.exe", "/select," + std::string(where.begin(), where.end())});
            explorer.detach = true;
            system.RunProgram(explorer);
        }
        char line[256];
        std::snprintf(line, sizeof line, kAttachLine, message.attachmentName.c_str());
        endLine = line;
    }
    system.OpenWebPage(MailtoLink(message, endLine));
}

// The text of a string in the form a call takes: MAPISendMail reads the
// system's ANSI code page, MAPISendMailW UTF-16.
std::string Text(const std::string& utf8, char) {
    return plat::InAnsiCodePage(utf8);
}
std::wstring Text(const std::string& utf8, wchar_t) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// One message laid out as Simple MAPI reads it, its strings kept alive
// beside the structures that point into them.
template <typename Char>
class MapiMessage {
  public:
    using String = std::basic_string<Char>;

    explicit MapiMessage(const Message& message) {
        subject_ = Text(message.subject, Char{});
        body_ = Text(message.body, Char{});
        for (const Recipient& r : message.recipients)
            names_.push_back(Text(r.address, Char{}));
        // The mail system resolves each plain address given as its name.
        for (std::size_t i = 0; i < message.recipients.size(); ++i) {
            recipients_.push_back(
                mapi::RecipDesc<Char>{0, message.recipients[i].blindCopy ? mapi::kBcc : mapi::kTo,
                                      names_[i].data(), nullptr, 0, nullptr});
        }
        data_ = mapi::Message<Char>{};
        data_.lpszSubject = subject_.data();
        data_.lpszNoteText = body_.data();
        data_.nRecipCount = static_cast<mapi::Ulong>(recipients_.size());
        data_.lpRecips = recipients_.empty() ? nullptr : recipients_.data();
        if (!message.attachmentPath.empty()) {
            path_ = Text(message.attachmentPath, Char{});
            fileName_ = Text(message.attachmentName, Char{});
            // The attachment takes the place of the body's last character.
            file_ =
                mapi::FileDesc<Char>{0,
                                     0,
                                     static_cast<mapi::Ulong>(body_.empty() ? 0 : body_.size() - 1),
                                     path_.data(),
                                     fileName_.data(),
                                     nullptr};
            data_.nFileCount = 1;
            data_.lpFiles = &file_;
        }
    }
    MapiMessage(const MapiMessage&) = delete;
    MapiMessage& operator=(const MapiMessage&) = delete;

    mapi::Message<Char>* Get() { return &data_; }

  private:
    String subject_, body_, path_, fileName_;
    std::vector<String> names_;
    std::vector<mapi::RecipDesc<Char>> recipients_;
    mapi::FileDesc<Char> file_{};
    mapi::Message<Char> data_{};
};

class MapiTransport : public Transport {
  public:
    Delivery Send(const Message& message) override {
        std::string attachment;
        if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
            return prepared;
        const mapi::Ulong result = SendThroughMapi(message);
        if (NoMailProgram(result))
            OfferByHand(message);
        return static_cast<int>(result);
    }

  private:
    static mapi::Ulong SendThroughMapi(const Message& message) {
        const SimpleMapi mapi;
        if (!mapi.Answers())
            return mapi::kFailure;
        const mapi::UiParam owner = plat::ThePlatform().OwnerWindow();
        mapi::Handle session = 0;
        // The logon's own result is not looked at: a failed logon shows in
        // the send's.
        const bool loggedOn =
            mapi.logon(owner, nullptr, nullptr, mapi::kLogonUi, 0, &session) == mapi::kSuccess;
        mapi::Ulong result = mapi::kFailure;
        if (mapi.sendMailW) {
            MapiMessage<wchar_t> m(message);
            result = mapi.sendMailW(session, owner, m.Get(), mapi::kLogonUi, 0);
        } else {
            MapiMessage<char> m(message);
            result = mapi.sendMail(session, owner, m.Get(), mapi::kLogonUi, 0);
        }
        if (loggedOn && mapi.logoff)
            mapi.logoff(session, owner, 0, 0);
        return result;
    }
};

}  // namespace

std::unique_ptr<Transport> TransportFor(const MailSettings&) {
    return std::make_unique<MapiTransport>();
}

}  // namespace mail
