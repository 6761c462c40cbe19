/*
 * Terminates TLS for clients and passes the plain bytes to this server's own game port over a
 * fresh TCP connection. LoadCertificate builds the SSL context, Listen opens the TLS listener and,
 * when asked, a plain one on the next port, and Start sets each listener's target port and
 * launches the accept thread. That order is needed because Start reads m_listeners and each TLS
 * relay uses m_context. The accept thread polls every listener, gives each accepted socket a relay
 * thread of its own, and joins finished ones through Reap. Open sockets are kept in m_open under
 * m_lock so the destructor can shut them down and wake blocked relays before joining them.
 */
#include "StandinTls.h"

#include "StandinListener.h"
#include "StandinTlsCertificate.h"

#include "platform/TlsChannel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// How long the threads sleep at most before they look at the stop flag again.
constexpr int STOP_CHECK_MS = 250;
// A client that has not finished its handshake by then is dropped.
constexpr int HANDSHAKE_TIMEOUT_SECONDS = 10;
// One read fills at most one TLS record (16 KiB of plain text).
constexpr std::size_t RELAY_SIZE = 16384;

// Peeks at the newest queued OpenSSL error without removing it; when no reason string is found,
// the fixed text is returned instead.
std::string OpenSslReason() {
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    return reason != nullptr ? reason : "unknown error";
}

// Hashes the certificate with SHA-256 into up to EVP_MAX_MD_SIZE bytes and formats the length
// bytes actually written; a failed digest gives an empty string.
std::string CertificateFingerprint(const X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) {
        return {};
    }
    return FormatFingerprint({digest, length});
}

// The server's own port, reached over the loopback interface when it listens on all of them.
int ConnectTo(const std::string& address, std::uint16_t port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1 ||
        target.sin_addr.s_addr == htonl(INADDR_ANY)) {
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    // If socket fails, fd is already -1 and connect is skipped, so every failure returns -1.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Loops because send may take only part of the buffer; MSG_NOSIGNAL keeps a closed peer from
// raising SIGPIPE, EINTR is retried, and 0 or an error gives false.
bool SendAll(int fd, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

// One end of a relay: a TLS session or the bare socket.
struct End {
    int fd;
    // Null for the bare socket side, which then uses recv and SendAll.
    SSL* ssl;

    // Returns the byte count, 0 at end of stream, or a negative value on error; the caller treats
    // anything not above zero as a closed end.
    long Read(unsigned char* bytes, std::size_t length) const {
        if (ssl != nullptr) {
            return SSL_read(ssl, bytes, static_cast<int>(length));
        }
        ssize_t got;
        do {
            got = recv(fd, bytes, length, 0);
        } while (got < 0 && errno == EINTR);
        return got;
    }
    bool Write(const unsigned char* bytes, std::size_t length) const {
        if (ssl == nullptr) {
            return SendAll(fd, bytes, length);
        }
        // Blocking socket: SSL_write takes all of it or fails.
        return SSL_write(ssl, bytes, static_cast<int>(length)) > 0;
    }
    // SSL_pending counts decrypted bytes already buffered inside the session, which poll on the
    // socket cannot see.
    bool Pending() const { return ssl != nullptr && SSL_pending(ssl) > 0; }
};

// Copies one read from one end to the other; false when either is gone.
bool Pass(const End& from, const End& to) {
    unsigned char buffer[RELAY_SIZE];
    const long got = from.Read(buffer, sizeof buffer);
    // The write is skipped when the read gave 0 or less, so a closed source ends the relay without
    // touching the other end.
    return got > 0 && to.Write(buffer, static_cast<std::size_t>(got));
}

} // namespace

CStandinTls::CStandinTls(const CStandinLog& log) : m_log(log) {}

// The acceptor is joined first so no relay is added after m_relays is swapped out; relays are
// joined after the lock is released because each one calls Track, which takes m_lock.
CStandinTls::~CStandinTls() {
    m_stop = true;
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    std::vector<RelayThread> relays;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Wakes every relay blocked on its sockets.
        for (const int fd : m_open) {
            shutdown(fd, SHUT_RDWR);
        }
        relays.swap(m_relays);
    }
    for (RelayThread& relay : relays) {
        relay.thread.join();
    }
    // Closed only after the acceptor has stopped polling these descriptors.
    for (const Listener& listener : m_listeners) {
        close(listener.fd);
    }
    // SSL_CTX_free does nothing on null, which covers a server whose certificate was never loaded.
    SSL_CTX_free(m_context);
}

bool CStandinTls::LoadCertificate(const std::string& certificateFile, const std::string& keyFile,
                                  std::string& error) {
    m_context = SSL_CTX_new(TLS_server_method());
    if (m_context == nullptr) {
        error = "cannot start TLS: " + OpenSslReason();
        return false;
    }
    bool loaded;
    // The built-in pair is used only when both paths are empty; with one given, both are read as
    // files.
    if (certificateFile.empty() && keyFile.empty()) {
        // A length of -1 makes the buffer read up to the terminating NUL.
        BIO* certificateText = BIO_new_mem_buf(STANDIN_TLS_CERTIFICATE, -1);
        BIO* keyText = BIO_new_mem_buf(STANDIN_TLS_KEY, -1);
        X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
        // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey take their own references, so the
        // local objects are freed below whether or not loading succeeded.
        loaded = certificate != nullptr && key != nullptr &&
                 SSL_CTX_use_certificate(m_context, certificate) == 1 &&
                 SSL_CTX_use_PrivateKey(m_context, key) == 1;
        X509_free(certificate);
        EVP_PKEY_free(key);
        BIO_free(certificateText);
        BIO_free(keyText);
    } else {
        loaded = SSL_CTX_use_certificate_chain_file(m_context, certificateFile.c_str()) == 1 &&
                 SSL_CTX_use_PrivateKey_file(m_context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1;
    }
    // SSL_CTX_check_private_key confirms the key belongs to the loaded certificate.
    if (!loaded || SSL_CTX_check_private_key(m_context) != 1) {
        error = "cannot load the TLS certificate and key: " + OpenSslReason();
        return false;
    }
    m_fingerprint = CertificateFingerprint(SSL_CTX_get0_certificate(m_context));
    return true;
}

bool CStandinTls::Listen(const std::string& bindAddress, std::uint16_t port, bool clientRelay,
                         std::string& error) {
    // Relays connect back to this address; ConnectTo turns a wildcard into loopback.
    m_targetAddress = bindAddress;
    Listener tls;
    tls.tls = true;
    tls.fd =
        OpenListener(bindAddress, port, LISTEN_BACKLOG, true, m_tlsPort, error, " on the TLS port");
    if (tls.fd < 0) {
        return false;
    }
    m_listeners.push_back(tls);
    // Example: TLS port 4001 gives a plain relay on 4002, while 65535 wraps to 0 and no plain
    // listener is opened.
    const auto relayPort = static_cast<std::uint16_t>(m_tlsPort + 1);
    if (clientRelay && relayPort != 0) {
        Listener plain;
        std::uint16_t bound = 0;
        std::string busy;
        // Failure goes into busy rather than error, so Listen still succeeds without the plain
        // listener.
        plain.fd = OpenListener(bindAddress, relayPort, LISTEN_BACKLOG, true, bound, busy,
                                " on the TLS port + 1");
        // As the client server itself: without it the game still runs.
        if (plain.fd < 0) {
            m_log.Info("no client server after the TLS port: " + busy);
        } else {
            m_listeners.push_back(plain);
        }
    }
    return true;
}

void CStandinTls::Start(std::uint16_t gamePort) {
    for (Listener& listener : m_listeners) {
        // Example: with gamePort 4000 the TLS listener relays to 4000 and the plain one to 4001.
        // This must run before the acceptor starts, since relay threads copy listeners by value.
        listener.target = listener.tls ? gamePort : static_cast<std::uint16_t>(gamePort + 1);
    }
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

// std::erase removes every entry equal to fd.
void CStandinTls::Track(int fd, bool add) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (add) {
        m_open.push_back(fd);
    } else {
        std::erase(m_open, fd);
    }
}

void CStandinTls::AcceptLoop() {
    std::vector<pollfd> fds;
    for (const Listener& listener : m_listeners) {
        fds.push_back({listener.fd, POLLIN, 0});
    }
    while (!m_stop) {
        // Runs on each pass, so finished relays are joined at least every STOP_CHECK_MS.
        Reap();
        // A timeout or an interrupted poll just loops back to check m_stop.
        if (poll(fds.data(), fds.size(), STOP_CHECK_MS) <= 0) {
            continue;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) {
                continue;
            }
            const int client = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            const int on = 1;
            // Turns off Nagle's algorithm so short game lines are passed on without delay.
            setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // Recorded before the thread exists so the destructor can shut it down at any point.
            Track(client, true);
            auto done = std::make_shared<std::atomic<bool>>(false);
            std::lock_guard<std::mutex> lock(m_lock);
            // The thread untracks the socket before closing it, so the destructor never shuts down
            // a descriptor number that was closed and reused.
            m_relays.push_back({std::thread([this, client, listener = m_listeners[i], done] {
                                    Relay(client, listener);
                                    Track(client, false);
                                    close(client);
                                    done->store(true);
                                }),
                                done});
        }
    }
}

void CStandinTls::Reap() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only threads that set done are joined; done is set after their last Track call, so joining
    // under m_lock cannot wait on the lock.
    std::erase_if(m_relays, [](RelayThread& relay) {
        if (!relay.done->load()) {
            return false;
        }
        relay.thread.join();
        return true;
    });
}

void CStandinTls::Relay(int client, Listener listener) {
    SSL* ssl = nullptr;
    if (listener.tls) {
        const timeval handshakeTimeout{HANDSHAKE_TIMEOUT_SECONDS, 0};
        // The receive timeout bounds each read of the handshake, so a silent client frees its
        // thread after about ten seconds; it is cleared afterwards because a game session may stay
        // idle.
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &handshakeTimeout, sizeof handshakeTimeout);
        ssl = SSL_new(m_context);
        SSL_set_fd(ssl, client);
        // Clears earlier errors on this thread so OpenSslReason reports this handshake.
        ERR_clear_error();
        if (SSL_accept(ssl) != 1) {
            m_log.Info("TLS handshake failed: " + OpenSslReason());
            SSL_free(ssl);
            return;
        }
        const timeval none{0, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
        m_log.Detail(std::string("TLS client: ") + SSL_get_version(ssl));
    }
    const int server = ConnectTo(m_targetAddress, listener.target);
    if (server >= 0) {
        Track(server, true);
        const End outside{client, ssl};
        const End inside{server, nullptr};
        bool open = true;
        while (open && !m_stop) {
            // Buffered decrypted data is passed first, because poll would not wake for it.
            if (outside.Pending()) {
                open = Pass(outside, inside);
                continue;
            }
            pollfd fds[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(fds, 2, STOP_CHECK_MS) <= 0) {
                continue;
            }
            // Any event, including hang-up or error, calls Pass, whose failed read ends the loop.
            if (fds[0].revents != 0) {
                open = Pass(outside, inside);
            }
            if (open && fds[1].revents != 0) {
                open = Pass(inside, outside);
            }
        }
        Track(server, false);
        close(server);
    }
    // SSL_shutdown sends the close notice; the client socket itself is closed by the thread's
    // lambda.
    if (ssl != nullptr) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}
