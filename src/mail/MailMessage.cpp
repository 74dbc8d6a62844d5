// The checks every real send makes and the MIME message it sends.

#include <gmime/gmime.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>

#include "mail/MailBackends.h"
#include "storage/FileStore.h"

namespace mail {

namespace {

struct GObjectUnref {
    void operator()(void* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

void InitGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct AttachmentKind {
    const char* extension;
    const char* type;
    const char* subtype;
};
constexpr AttachmentKind kAttachmentKinds[] = {
    {".vtl", "application", "x-vortle-email"},
    {".vsc", "application", "x-vortle-scores"},
};

const AttachmentKind* KindFor(const std::string& name) {
    for (const AttachmentKind& kind : kAttachmentKinds) {
        const std::string_view ext = kind.extension;
        if (name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return &kind;
    }
    return nullptr;
}

std::string DomainOf(const std::string& address) {
    const std::size_t at = address.rfind('@');
    if (at == std::string::npos || at + 1 >= address.size())
        return "localhost";
    return address.substr(at + 1);
}

}  // namespace

int PrepareMessage(const Message& message, std::string* attachmentBytes) {
    if (message.recipients.empty())
        return 25;
    for (const Recipient& recipient : message.recipients) {
        if (!IsPlainAddress(recipient.address))
            return 25;
    }
    attachmentBytes->clear();
    if (message.attachmentPath.empty())
        return 0;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(message.attachmentPath, ec);
    if (!std::filesystem::exists(status))
        return 11;
    if (!std::filesystem::is_regular_file(status))
        return 12;
    std::optional<std::string> bytes = ReadWholeFile(message.attachmentPath);
    if (!bytes)
        return 12;
    *attachmentBytes = std::move(*bytes);
    return 0;
}

std::string AttachmentType(const std::string& name) {
    const AttachmentKind* kind = KindFor(name);
    return kind ? std::string(kind->type) + "/" + kind->subtype : "application/octet-stream";
}

std::string BuildMimeMessage(const Message& message, const std::string& from,
                             const std::string& attachmentBytes, MimeForm form) {
    InitGMime();
    GPtr<GMimeMessage> mime(g_mime_message_new(TRUE));
    g_mime_message_add_mailbox(mime.get(), GMIME_ADDRESS_TYPE_FROM, nullptr, from.c_str());
    for (const Recipient& recipient : message.recipients) {
        g_mime_message_add_mailbox(
            mime.get(), recipient.blindCopy ? GMIME_ADDRESS_TYPE_BCC : GMIME_ADDRESS_TYPE_TO,
            nullptr, recipient.address.c_str());
    }
    g_mime_message_set_subject(mime.get(), message.subject.c_str(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(mime.get(), now);
    g_date_time_unref(now);
    char* id = g_mime_utils_generate_message_id(DomainOf(from).c_str());
    g_mime_message_set_message_id(mime.get(), id);
    g_free(id);

    // Quoted-printable keeps every line of the long paragraphs short enough
    // for any mail server, and gives the CR LF body back unchanged.
    GPtr<GMimeTextPart> text(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_text(text.get(), message.body.c_str());
    g_mime_text_part_set_charset(text.get(), "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(text.get()),
                                     GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);

    if (message.attachmentName.empty()) {
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(text.get()));
    } else {
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(text.get()));
        const AttachmentKind* kind = KindFor(message.attachmentName);
        GPtr<GMimePart> part(kind ? g_mime_part_new_with_type(kind->type, kind->subtype)
                                  : g_mime_part_new_with_type("application", "octet-stream"));
        g_mime_part_set_filename(part.get(), message.attachmentName.c_str());
        GPtr<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(attachmentBytes.data(), attachmentBytes.size()));
        GPtr<GMimeDataWrapper> content(
            g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
        g_mime_part_set_content(part.get(), content.get());
        g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(mixed.get()));
    }

    GMimeFormatOptions* options = g_mime_format_options_new();
    if (form == MimeForm::kSmtp) {
        g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
        g_mime_format_options_add_hidden_header(options, "Bcc");
    } else {
        g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_UNIX);
    }
    char* bytes = g_mime_object_to_string(GMIME_OBJECT(mime.get()), options);
    g_mime_format_options_free(options);
    std::string result = bytes ? bytes : "";
    g_free(bytes);
    return result;
}

std::vector<std::string> SplitCommand(const std::string& command) {
    std::vector<std::string> args;
    std::string current;
    for (const char c : command) {
        if (c == ' ' || c == '\t') {
            if (!current.empty())
                args.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        args.push_back(std::move(current));
    return args;
}

bool ProgramExists(const std::string& program) {
    if (program.empty())
        return false;
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest = path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

std::string TimeStampName() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char name[40];
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-%06ld", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<long>(now.tv_usec));
    return name;
}

}  // namespace mail
