// Mail submission over SMTP or SMTPS with libcurl: part of the mail module.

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

#include "mail/kit/KitParts.h"

namespace mail {

namespace {

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

// Whether the URL carries a user name, a password or login options.
bool UrlCarriesLogin(const std::string& url) {
    CURLU* parsed = curl_url();
    bool found = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        for (const CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS}) {
            char* value = nullptr;
            if (curl_url_get(parsed, part, &value, 0) == CURLUE_OK && value)
                found = true;
            curl_free(value);
        }
    }
    curl_url_cleanup(parsed);
    return found;
}

}  // namespace

bool IsLoopback(const std::string& url) {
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

SmtpOutcome TransferSmtp(const SmtpTransfer& transfer) {
    SmtpOutcome outcome;
    InitCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.curlCode = CURLE_FAILED_INIT;
        return outcome;
    }
    curl_slist* recipients = nullptr;
    for (const std::string& address : transfer.to)
        recipients = curl_slist_append(recipients, ("<" + address + ">").c_str());
    const std::string mailFrom = "<" + transfer.from + ">";
    Upload upload{transfer.bytes};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Whatever way a user name or a password reaches the transfer, it goes
    // only over TLS to a server elsewhere.
    const bool requireTls =
        transfer.requireTls || (UrlCarriesLogin(transfer.url) && !IsLoopback(transfer.url));
    curl_easy_setopt(curl, CURLOPT_USE_SSL, requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    if (!transfer.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, transfer.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, transfer.password);
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(transfer.bytes->size()));
    // Every wait has a bound: the connection and the greeting; each reply of
    // the server, the one to the end of the message included (libcurl waits
    // for those under a limit of its own that outlasts the whole-transfer
    // one); and the whole send, which the watchdog ends on time.
    const auto deadline = std::chrono::steady_clock::now() + transfer.whole;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.whole.count()));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>((transfer.whole.count() + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    Watchdog watchdog(deadline);
    watchdog.Watch(curl);
    CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    outcome.answered = reply != 0;
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    // A connection the watchdog shut down fails in whatever way libcurl
    // notices first: it is a time-out.
    if (code != CURLE_OK && watchdog.Fired()) {
        code = CURLE_OPERATION_TIMEDOUT;
        reply = 0;
        errorText[0] = '\0';
    }
    outcome.curlCode = code;
    outcome.serverReply = reply;
    outcome.errorText = errorText;
    return outcome;
}

}  // namespace mail
