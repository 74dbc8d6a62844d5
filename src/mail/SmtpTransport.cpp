// Mail submission over SMTP or SMTPS with libcurl.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "mail/MailBackends.h"

namespace mail {

namespace {

// A server reply meaning the message is larger than the server takes.
constexpr long kTooLargeReply = 552;

// Transfer results that mean the server could not be reached or stopped
// answering.
constexpr CURLcode kNetworkFailures[] = {
    CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_CONNECT,
    CURLE_OPERATION_TIMEDOUT,    CURLE_SEND_ERROR,           CURLE_RECV_ERROR,
    CURLE_GOT_NOTHING,           CURLE_SSL_CONNECT_ERROR,
};
constexpr CURLcode kLogonFailures[] = {CURLE_LOGIN_DENIED, CURLE_AUTH_ERROR};

template <std::size_t N>
bool OneOf(const CURLcode (&codes)[N], CURLcode code) {
    for (const CURLcode c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs the password command and keeps its first output line; false when it
// could not run, failed, ran out of time or gave nothing.
bool FetchPassword(const std::string& command, OutputBuffer* password) {
    const std::vector<std::string> argv = SplitCommand(command);
    if (argv.empty() || RunBoundedProgram(argv, sendBounds.program, nullptr, password) != 0)
        return false;
    password->KeepFirstLine();
    return password->Size() > 0;
}

}  // namespace

bool IsLoopbackUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    char* host = nullptr;
    bool loopback = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        const std::string h = host;
        in_addr v4{};
        loopback = h == "localhost" || h == "[::1]" ||
                   (::inet_pton(AF_INET, h.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127);
    }
    curl_free(host);
    curl_url_cleanup(parsed);
    return loopback;
}

namespace {

struct Upload {
    const std::string* bytes;
    std::size_t offset = 0;
};

// Ends a transfer when the whole send's time is up, whatever libcurl is
// waiting for: libcurl bounds each reply of the server with a limit of its
// own, which outlasts the whole-transfer one while it waits for the reply to
// the end of the message. The watchdog shuts the connection down, and
// libcurl's wait ends at once.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::steady_clock::time_point deadline)
        : thread_([this, deadline] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!changed_.wait_until(lock, deadline, [this] { return done_; })) {
                  fired_ = true;
                  if (socket_ >= 0)
                      ::shutdown(socket_, SHUT_RDWR);
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Whether the time ran out before the transfer ended.
    bool Fired() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return fired_;
    }
    // Installs the socket callbacks that let it see the connection.
    void Watch(CURL* curl) {
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, Opened);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, Closing);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    }

  private:
    static int Opened(void* user, curl_socket_t socket, curlsocktype) {
        auto* self = static_cast<Watchdog*>(user);
        const std::lock_guard<std::mutex> lock(self->mutex_);
        self->socket_ = socket;
        if (self->fired_)
            ::shutdown(socket, SHUT_RDWR);
        return CURL_SOCKOPT_OK;
    }
    static int Closing(void* user, curl_socket_t socket) {
        auto* self = static_cast<Watchdog*>(user);
        const std::lock_guard<std::mutex> lock(self->mutex_);
        if (self->socket_ == socket)
            self->socket_ = -1;
        return ::close(socket);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    curl_socket_t socket_ = -1;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t left = upload->bytes->size() - upload->offset;
    const std::size_t n = std::min(left, size * count);
    std::memcpy(buffer, upload->bytes->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

}  // namespace

int SmtpResult(int curlCode, long serverReply, std::string_view errorText) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK)
        return 0;
    if (OneOf(kLogonFailures, code))
        return 3;
    if (errorText.rfind("RCPT failed", 0) == 0)
        return 14;
    if (serverReply == kTooLargeReply)
        return 18;
    // A refusal of the sender or of the message itself comes back as a
    // send error too, but with a reply from the server.
    if (errorText.rfind("MAIL failed", 0) == 0 || errorText.rfind("DATA failed", 0) == 0)
        return 2;
    if (OneOf(kNetworkFailures, code))
        return 23;
    return 2;
}

int SmtpTransport::Send(const Message& message) {
    std::string attachment;
    if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
        return prepared;
    const std::string from = SenderAddress(settings_);
    const std::string bytes = BuildMimeMessage(message, from, attachment, MimeForm::kSmtp);

    OutputBuffer password;
    const bool authenticate = !settings_.smtpUser.empty();
    if (authenticate && !settings_.smtpPasswordCommand.empty() &&
        !FetchPassword(settings_.smtpPasswordCommand, &password))
        return 3;

    InitCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return 2;
    curl_slist* recipients = nullptr;
    for (const Recipient& recipient : message.recipients)
        recipients = curl_slist_append(recipients, ("<" + recipient.address + ">").c_str());
    const std::string mailFrom = "<" + from + ">";
    Upload upload{&bytes};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, settings_.smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Credentials never cross the network in the clear: with a user name,
    // STARTTLS is required unless the server is on this machine.
    const bool needTls = authenticate && !IsLoopbackUrl(settings_.smtpUrl);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, needTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    if (authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.smtpUser.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.CString());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    // Every wait has a bound: the connection and the greeting; each reply of
    // the server, the one to the end of the message included (libcurl waits
    // for those under a limit of its own that outlasts the whole-transfer
    // one); and the whole send, which the progress check ends on time.
    const SendBounds bounds = sendBounds;
    const auto deadline = std::chrono::steady_clock::now() + bounds.whole;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(bounds.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(bounds.whole.count()));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>((bounds.whole.count() + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    Watchdog watchdog(deadline);
    watchdog.Watch(curl);
    CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    // A connection the watchdog shut down fails in whatever way libcurl
    // notices first: it is a time-out.
    if (code != CURLE_OK && watchdog.Fired()) {
        code = CURLE_OPERATION_TIMEDOUT;
        reply = 0;
        errorText[0] = '\0';
    }
    return SmtpResult(code, reply, errorText);
}

}  // namespace mail
