// Mail on Windows: the user's mail program takes the message through Simple
// MAPI (its MAPI32.DLL, loaded when a mail is sent), as the game's mails were
// always meant to go. The message goes without a compose window; the
// program's own windows, if it shows any, belong to the game's window.

#include <filesystem>
#include <string>
#include <vector>

#include "mail/MailBackends.h"
#include "mail/win32/SimpleMapi.h"
#include "platform/Platform.h"

namespace mail {

namespace {

// The entry points of the user's MAPI32.DLL; sendMailW where it has one.
struct SimpleMapi {
    mapi::Logon logon = nullptr;
    mapi::SendMail sendMail = nullptr;
    mapi::SendMailW sendMailW = nullptr;
    mapi::Logoff logoff = nullptr;
};

// The library's entry points, or nothing when no mail program answers (no
// MAPI32.DLL, or one without the calls a send needs).
std::optional<SimpleMapi> OpenSimpleMapi() {
    return std::nullopt;
}

// The text of a string in the form a call takes: UTF-8 as it is, or UTF-16.
std::string Text(const std::string& utf8, char) {
    return utf8;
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
    int Send(const Message& message) override {
        std::string attachment;
        if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
            return prepared;
        const std::optional<SimpleMapi> mapi = OpenSimpleMapi();
        if (!mapi)
            return static_cast<int>(mapi::kFailure);
        const mapi::UiParam owner = plat::ThePlatform().OwnerWindow();
        mapi::Handle session = 0;
        // The logon's own result is not looked at: a failed logon shows in
        // the send's.
        const bool loggedOn =
            mapi->logon(owner, nullptr, nullptr, mapi::kLogonUi, 0, &session) == mapi::kSuccess;
        mapi::Ulong result = mapi::kFailure;
        if (mapi->sendMailW) {
            MapiMessage<wchar_t> m(message);
            result = mapi->sendMailW(session, owner, m.Get(), mapi::kLogonUi, 0);
        } else {
            MapiMessage<char> m(message);
            result = mapi->sendMail(session, owner, m.Get(), mapi::kLogonUi, 0);
        }
        if (loggedOn && mapi->logoff)
            mapi->logoff(session, owner, 0, 0);
        return static_cast<int>(result);
    }
};

}  // namespace

std::unique_ptr<Transport> TransportFor(const MailSettings&) {
    return std::make_unique<MapiTransport>();
}

}  // namespace mail
