/*
 * Runs a Python mail server as a child process, hands back the mails it stored, and takes a raw
 * mail apart with GMime. Start spawns the child, reads its port through a pipe and tries that port
 * with one connection; Stop ends and reaps the child, and the destructor calls it too. The message
 * folder links the two processes: Messages pairs each .eml file there with the .json file of the
 * same name, which holds the envelope. pid_ alone tells whether a child is held. ParseMail uses
 * none of this state and can take the data of a Received as it is.
 */
#include "SmtpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmime/gmime.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

extern char** environ;

namespace testmail {

namespace fs = std::filesystem;

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kStopTimeoutMs = 5000;

// A file that cannot be opened reads as an empty string, so Messages gets an empty envelope when
// the .json file is missing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the server's first line ("PORT <n>") within the time limit.
int ReadPort(int fd, std::string* error) {
    std::string line;
    int waitedMs = 0;
    while (line.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 250);
        if (ready < 0 && errno != EINTR) {
            *error = "poll failed";
            return 0;
        }
        // Only polls that bring nothing count towards the limit, 80 of them at 250 ms each. An
        // interrupted poll counts as a full one.
        if (ready <= 0) {
            waitedMs += 250;
            if (waitedMs >= kStartTimeoutMs) {
                *error = "the server did not report its port in time";
                return 0;
            }
            continue;
        }
        char chunk[128];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // Zero is the end of the pipe, which comes once no process holds the write end. Start must
        // therefore close its own copy before calling this, or a child that dies early would look
        // like a slow one.
        if (n <= 0) {
            *error = "the server ended before listening (see server.log)";
            return 0;
        }
        line.append(chunk, static_cast<std::size_t>(n));
    }
    if (line.rfind("PORT ", 0) != 0) {
        *error = "unexpected first line: " + line;
        return 0;
    }
    // "PORT 2525" gives 2525, as the prefix is five characters long. Text that is no number gives
    // 0, which Start treats as a failure.
    return std::atoi(line.c_str() + 5);
}

// Opens one connection to the loopback address and closes it without sending a byte, so the server
// sees a session with no commands in it.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The quoted texts of a piece of JSON, in order (the envelope holds plain
// addresses only, without escapes).
std::vector<std::string> JsonTexts(const std::string& json) {
    std::vector<std::string> texts;
    std::size_t open = json.find('"');
    while (open != std::string::npos) {
        const std::size_t close = json.find('"', open + 1);
        if (close == std::string::npos)
            break;
        texts.push_back(json.substr(open + 1, close - open - 1));
        // The search goes on behind the closing quote, otherwise that quote would open the next
        // text. Keys are returned like values: {"a": "b"} gives a and b. A text without a closing
        // quote ends the search and is dropped.
        open = json.find('"', close + 1);
    }
    return texts;
}

}  // namespace

SmtpServer::SmtpServer(fs::path folder) : folder_(std::move(folder)) {}

SmtpServer::SmtpServer(fs::path folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

SmtpServer::~SmtpServer() {
    Stop();
}

bool SmtpServer::Start() {
    // A second call while a child is held changes nothing; a new server needs Stop first.
    if (Running())
        return true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::vector<std::string> args = {"/usr/bin/python3", VORTLE_SMTP_SINK, folder_.string()};
    if (!options_.user.empty()) {
        args.insert(args.end(), {"--user", options_.user, "--password", options_.password});
    }
    for (const std::string& refused : options_.refusedRecipients)
        args.insert(args.end(), {"--refuse", refused});
    if (options_.sizeLimit > 0)
        args.insert(args.end(), {"--size-limit", std::to_string(options_.sizeLimit)});
    if (!options_.stall.empty())
        args.insert(args.end(), {"--stall", options_.stall});
    // argv points into the strings of args, so it is built after the last insert: growing args
    // could move the strings and leave the pointers dangling. args must also live until
    // posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // Both ends are close-on-exec, so the child keeps only the copy that adddup2 makes on its
    // descriptor 1.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    const std::string log = (folder_ / "server.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Appending keeps the log of earlier starts in the same folder.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        // posix_spawn may leave any value in pid_ when it fails, and Running and Stop would take a
        // positive one for a child.
        pid_ = -1;
        ::close(out[0]);
        error_ = "cannot start /usr/bin/python3";
        return false;
    }
    port_ = ReadPort(out[0], &error_);
    ::close(out[0]);
    // A reported port is not enough: the connection shows that the server is listening before a
    // test uses Url.
    if (port_ <= 0 || !Accepts(port_)) {
        // A text that is already there, such as the one from ReadPort, is kept because it says
        // more. This one covers a port that was read but refuses the connection.
        if (error_.empty())
            error_ = "the server does not accept connections";
        // The child may still be running here, so it is ended and reaped before the failure is
        // returned.
        Stop();
        return false;
    }
    return true;
}

void SmtpServer::Stop() {
    // This makes a second call harmless, and it keeps kill from getting -1, which would signal
    // every process the user may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // waitpid returns 0 while the child still runs; its pid or an error ends the loop. After about
    // 100 naps of 50 ms the child is killed, and the blocking wait then reaps it so that no zombie
    // stays.
    for (int waitedMs = 0; ::waitpid(pid_, &status, WNOHANG) == 0; waitedMs += 50) {
        if (waitedMs >= kStopTimeoutMs) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        ::poll(nullptr, 0, 50);
    }
    // port_ keeps its value, so Url still names the port of the stopped server.
    pid_ = -1;
}

std::string SmtpServer::Url() const {
    return "smtp://127.0.0.1:" + std::to_string(port_);
}

std::vector<SmtpServer::Received> SmtpServer::Messages() const {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that is missing gives an empty list instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        if (entry.path().extension() == ".eml")
            files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting by path gives arrival order as long as the server's
    // file names ascend.
    std::sort(files.begin(), files.end());
    std::vector<Received> received;
    for (const fs::path& file : files) {
        fs::path envelopeFile = file;
        envelopeFile.replace_extension(".json");
        const std::string envelope = ReadAll(envelopeFile);
        Received r;
        const std::size_t rcpt = envelope.find("\"rcpt_tos\"");
        // The part before "rcpt_tos" holds a key and then its value, so the sender is the second
        // text, head[1]. Without that key, substr takes the whole envelope.
        const std::vector<std::string> head = JsonTexts(envelope.substr(0, rcpt));
        if (head.size() >= 2)
            r.mailFrom = head[1];
        // The key with its two quotes is 10 characters long; skipping it keeps the key itself out
        // of the recipients.
        if (rcpt != std::string::npos)
            r.rcptTos = JsonTexts(envelope.substr(rcpt + 10));
        r.data = ReadAll(file);
        r.file = file;
        received.push_back(std::move(r));
    }
    return received;
}

namespace {

std::vector<std::string> Addresses(InternetAddressList* list) {
    std::vector<std::string> out;
    if (!list)
        return out;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        // Only single mailboxes are taken; a group entry and its members are left out.
        if (INTERNET_ADDRESS_IS_MAILBOX(a))
            out.push_back(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
    }
    return out;
}

std::string TypeOf(GMimeObject* object) {
    char* type = g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object));
    std::string text = type ? type : "";
    // GMime allocates this string for the caller, unlike the content type it was made from, which
    // stays with the object.
    g_free(type);
    return text;
}

std::string Decoded(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GMimeStream* stream = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(content, stream);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    // The byte array belongs to the stream, so its bytes are copied out before the stream is
    // released. Giving the length keeps zero bytes in binary attachments.
    std::string out(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_object_unref(stream);
    return out;
}

// Fills the body fields from one part. A part that is not text sets bodyType only, and the charset
// and body stay empty.
void ReadTextPart(GMimeObject* object, ParsedMail* mail) {
    mail->bodyType = TypeOf(object);
    if (GMIME_IS_TEXT_PART(object)) {
        const char* charset = g_mime_text_part_get_charset(GMIME_TEXT_PART(object));
        mail->bodyCharset = charset ? charset : "";
        char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
        mail->body = text ? text : "";
        g_free(text);
    }
}

}  // namespace

ParsedMail ParseMail(const std::string& bytes) {
    g_mime_init();
    ParsedMail mail;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    // The caller gets the defaults, with parsed still false.
    if (!message)
        return mail;
    mail.parsed = true;
    const std::vector<std::string> from = Addresses(g_mime_message_get_from(message));
    mail.from = from.empty() ? "" : from.front();
    mail.to = Addresses(g_mime_message_get_to(message));
    mail.bcc = Addresses(g_mime_message_get_bcc(message));
    const char* subject = g_mime_message_get_subject(message);
    mail.subject = subject ? subject : "";
    const char* date = g_mime_object_get_header(GMIME_OBJECT(message), "Date");
    mail.date = date ? date : "";
    const char* id = g_mime_message_get_message_id(message);
    mail.messageId = id ? id : "";
    GMimeObject* top = g_mime_message_get_mime_part(message);
    mail.topType = TypeOf(top);
    if (GMIME_IS_MULTIPART(top)) {
        GMimeMultipart* parts = GMIME_MULTIPART(top);
        for (int i = 0; i < g_mime_multipart_get_count(parts); ++i) {
            GMimeObject* part = g_mime_multipart_get_part(parts, i);
            // The first part counts as the body and later ones as attachments. Each attachment
            // overwrites the fields of the one before: a body with two attachments gives a count
            // of 2 and the data of the second. A nested multipart after the first part is not
            // counted.
            if (i == 0) {
                ReadTextPart(part, &mail);
            } else if (GMIME_IS_PART(part)) {
                ++mail.attachmentCount;
                const char* name = g_mime_part_get_filename(GMIME_PART(part));
                mail.attachmentName = name ? name : "";
                mail.attachmentType = TypeOf(part);
                mail.attachmentEncoding = g_mime_content_encoding_to_string(
                    g_mime_part_get_content_encoding(GMIME_PART(part)));
                mail.attachmentBytes = Decoded(GMIME_PART(part));
            }
        }
    } else {
        ReadTextPart(top, &mail);
    }
    // The message owns the parts and the header strings read above, so it is released only after
    // all of them were copied into mail.
    g_object_unref(message);
    return mail;
}

}  // namespace testmail
