// The MIME message, built with GMime: part of the mail module.

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

#include "mail/kit/KitParts.h"

namespace mail {

namespace {

// Drops one reference. GMime's containers take a reference of their own to what is added, so each
// local pointer can release its own at the end of its scope while the message tree lives on.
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

std::string DomainOf(const std::string& address) {
    const std::size_t at = address.rfind('@');
    if (at == std::string::npos || at + 1 >= address.size())
        return "localhost";
    return address.substr(at + 1);
}

}  // namespace

// Builds a tree and prints it once. Without an attachment the text part is the whole content; with
// one, a multipart/mixed holds the text first and the file second. The type and subtype matter
// only in the second case.
std::string BuildMime(const Message& message, const std::string& from,
                      const std::string& attachmentBytes, const std::string& type,
                      const std::string& subtype, MimeForm form) {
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

    // The name decides, not the bytes: an empty file that has a name still becomes a part.
    if (message.attachmentName.empty()) {
        g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(text.get()));
    } else {
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(text.get()));
        GPtr<GMimePart> part(g_mime_part_new_with_type(type.c_str(), subtype.c_str()));
        g_mime_part_set_filename(part.get(), message.attachmentName.c_str());
        GPtr<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(attachmentBytes.data(), attachmentBytes.size()));
        // DEFAULT declares the stream's bytes as not yet encoded. The base64 set on the part below
        // is applied when the message is printed; naming base64 here would make GMime decode the
        // raw file.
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
        // Over SMTP the recipients travel in the envelope that SmtpTransport fills, so the header
        // can go and blind copies stay hidden. With sendmail -t the program reads its recipients
        // from the headers, so Bcc must stay in that form.
        g_mime_format_options_add_hidden_header(options, "Bcc");
    } else {
        g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_UNIX);
    }
    // A C string is enough, because base64 leaves no zero bytes from the attachment. Should GMime
    // return null, the result is empty, which both SendmailTransport and SmtpTransport turn into
    // code 2.
    char* bytes = g_mime_object_to_string(GMIME_OBJECT(mime.get()), options);
    g_mime_format_options_free(options);
    std::string result = bytes ? bytes : "";
    g_free(bytes);
    return result;
}

}  // namespace mail
