/*
 * Runs a TLS client session over a socket the caller has already connected. Handshake builds the
 * OpenSSL context and session and wires them to a custom BIO that reads and writes m_fd through
 * tcp::Send and tcp::Receive. It then drives SSL_connect, polling the socket, until it succeeds,
 * fails or passes the deadline. VerifyPeer records the leaf's SHA-256 fingerprint and the first
 * failed check, and lets the profile's trusted fingerprint override any check. Send and Receive
 * turn OpenSSL results into tcp error codes through IoFailure, and report NOT_CONNECTED while no
 * session exists.
 */
#include "platform/TlsChannel.h"

#include "platform/Tcp.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr int HEX_SHIFT = 4;
constexpr std::uint8_t LOW_NIBBLE = 0x0F;
// What a connection that broke off in the middle of a record reports.
constexpr int CONNECTION_RESET = 10054;

// The BIO's data is the address of m_fd, set in Handshake, so the channel must outlive the session
// that owns this BIO.
int SocketOf(BIO* bio) {
    return *static_cast<const int*>(BIO_get_data(bio));
}

// The socket's own reads and writes: sends never raise SIGPIPE, and failures carry the
// socket error codes of every other connection message.
int BioWrite(BIO* bio, const char* data, int length) {
    // Stale retry flags would make OpenSSL report a retry after a real failure. Only a WOULD_BLOCK
    // from this call sets the retry flag, which SSL_get_error turns into SSL_ERROR_WANT_WRITE. Any
    // other -1 reaches OpenSSL as SSL_ERROR_SYSCALL, with the socket code still in tcp::LastError.
    BIO_clear_retry_flags(bio);
    const long n = tcp::Send(SocketOf(bio), reinterpret_cast<const std::uint8_t*>(data),
                             static_cast<std::size_t>(length));
    if (n < 0 && tcp::LastError() == tcp::WOULD_BLOCK) {
        BIO_set_retry_write(bio);
    }
    return static_cast<int>(n);
}

// A 0 from tcp::Receive (the peer closed) passes through as end of file.
int BioRead(BIO* bio, char* data, int length) {
    BIO_clear_retry_flags(bio);
    const long n = tcp::Receive(SocketOf(bio), reinterpret_cast<std::uint8_t*>(data),
                                static_cast<std::size_t>(length));
    if (n < 0 && tcp::LastError() == tcp::WOULD_BLOCK) {
        BIO_set_retry_read(bio);
    }
    return static_cast<int>(n);
}

long BioControl(BIO* /*bio*/, int command, long /*number*/, void* /*pointer*/) {
    // Nothing is buffered here, so a flush has nothing to do; nothing else is supported.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

const BIO_METHOD* SocketMethod() {
    // Built once, on first use, and shared by every channel.
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "game socket");
        BIO_meth_set_write(made, BioWrite);
        BIO_meth_set_read(made, BioRead);
        BIO_meth_set_ctrl(made, BioControl);
        return made;
    }();
    return method;
}

bool IsAddress(const std::string& host) {
    // An in6_addr has room for the result of either family's parse.
    in6_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 ||
           inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// Peeks without removing. Handshake, Send and Receive clear the queue before each OpenSSL call, so
// the reason belongs to the latest failure.
std::string OpenSslReason() {
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    return reason != nullptr ? reason : "unknown error";
}

// Keeps only the hex digits, upper-cased: "ab:cd" becomes "ABCD".
std::string HexDigitsOnly(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return digits;
}

} // namespace

// Each byte gives its high nibble, then its low one: {0xAB, 0x0C} becomes "AB:0C".
std::string FormatFingerprint(std::span<const std::uint8_t> digest) {
    std::string text;
    for (const std::uint8_t byte : digest) {
        if (!text.empty()) {
            text += ':';
        }
        text += HEX_DIGITS[byte >> HEX_SHIFT];
        text += HEX_DIGITS[byte & LOW_NIBBLE];
    }
    return text;
}

bool SameFingerprint(std::string_view a, std::string_view b) {
    const std::string digits = HexDigitsOnly(a);
    // A text with no hex digits matches nothing, so an empty trusted fingerprint trusts no
    // certificate.
    return !digits.empty() && digits == HexDigitsOnly(b);
}

CTlsChannel::CTlsChannel(std::string host, std::string trustedFingerprint)
    : m_host(std::move(host)), m_trusted(std::move(trustedFingerprint)) {}

CTlsChannel::~CTlsChannel() {
    SSL_free(m_ssl);
    SSL_CTX_free(m_context);
}

// OpenSSL calls this once for each certificate in the chain. X509_STORE_CTX_get0_cert gives the
// certificate being verified, so the digest is always the leaf's and is taken only once.
int CTlsChannel::VerifyPeer(int preverified, X509_STORE_CTX* store) {
    auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* self = static_cast<CTlsChannel*>(SSL_get_app_data(ssl));
    if (self->m_peerFingerprint.empty()) {
        if (const X509* leaf = X509_STORE_CTX_get0_cert(store)) {
            std::uint8_t digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            if (X509_digest(leaf, EVP_sha256(), digest, &length) == 1) {
                self->m_peerFingerprint = FormatFingerprint({digest, length});
            }
        }
    }
    // The certificate the profile trusts passes whatever the checks say of it.
    if (SameFingerprint(self->m_trusted, self->m_peerFingerprint)) {
        return 1;
    }
    // Keeps the first failed check; a failure at a later depth does not replace it.
    if (preverified == 0 && self->m_verifyError == 0) {
        self->m_verifyError = X509_STORE_CTX_get_error(store);
    }
    return preverified;
}

bool CTlsChannel::Fail(std::string text) {
    m_failure = std::move(text);
    return false;
}

// The certificate error is checked first because a refused certificate also makes the handshake
// end with SSL_ERROR_SSL. With no socket code, or only WOULD_BLOCK, nothing but the peer closing
// is left to explain the failure.
bool CTlsChannel::FailHandshake(int sslError) {
    if (m_verifyError != 0) {
        m_certificateRefused = true;
        return Fail(std::string("certificate verify failed: ") +
                    X509_verify_cert_error_string(m_verifyError) + " (SHA-256 " +
                    m_peerFingerprint + ")");
    }
    if (sslError == SSL_ERROR_SSL) {
        return Fail("handshake failed: " + OpenSslReason() + ".");
    }
    const int socketError = tcp::LastError();
    if (socketError != tcp::NO_ERROR_CODE && socketError != tcp::WOULD_BLOCK) {
        return Fail("handshake failed: " + tcp::SocketErrorText(socketError));
    }
    return Fail("the server closed the connection during the handshake.");
}

bool CTlsChannel::Handshake(int fd, int timeoutMs) {
    m_fd = fd;
    m_context = SSL_CTX_new(TLS_client_method());
    if (m_context == nullptr) {
        return Fail("cannot start: " + OpenSslReason() + ".");
    }
    SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(m_context);
    // A server that drops the connection without a goodbye has closed it all the same.
    SSL_CTX_set_options(m_context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    // The output queue offers its waiting bytes again from a buffer that may have moved.
    SSL_CTX_set_mode(m_context,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    m_ssl = SSL_new(m_context);
    BIO* bio = BIO_new(SocketMethod());
    if (m_ssl == nullptr || bio == nullptr) {
        BIO_free(bio);
        return Fail("cannot start: " + OpenSslReason() + ".");
    }
    // SSL_set_bio below hands ownership of the one BIO, used for both reading and writing, to the
    // session, which the destructor frees.
    BIO_set_data(bio, &m_fd);
    BIO_set_init(bio, 1);
    SSL_set_bio(m_ssl, bio, bio);
    SSL_set_app_data(m_ssl, this);
    SSL_set_verify(m_ssl, SSL_VERIFY_PEER, VerifyPeer);
    // A literal address is checked against the certificate's IP entries and is sent without SNI. A
    // name is both sent as SNI and required in the certificate.
    if (IsAddress(m_host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), m_host.c_str());
    } else {
        SSL_set_tlsext_host_name(m_ssl, m_host.c_str());
        SSL_set1_host(m_ssl, m_host.c_str());
    }

    // Non-blocking mode makes SSL_connect return WANT_READ or WANT_WRITE instead of blocking. The
    // socket stays non-blocking for the later reads and writes.
    tcp::SetNonBlocking(fd, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Clearing both error queues lets FailHandshake see only this attempt's causes.
        ERR_clear_error();
        tcp::SetLastError(tcp::NO_ERROR_CODE);
        const int result = SSL_connect(m_ssl);
        if (result == 1) {
            return true;
        }
        const int error = SSL_get_error(m_ssl, result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            return FailHandshake(error);
        }
        pollfd wait{fd, static_cast<short>(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
        int ready;
        do {
            // The time left is recomputed on each pass. For example, with 15000 ms allowed and
            // 4000 ms already spent, poll waits at most 11000 ms. Once nothing is left, ready is 0
            // and the handshake times out.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            ready = left.count() > 0 ? poll(&wait, 1, static_cast<int>(left.count())) : 0;
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            return Fail("handshake timed out.");
        }
    }
}

std::string CTlsChannel::Description() const {
    if (m_ssl == nullptr) {
        return {};
    }
    return std::string(SSL_get_version(m_ssl)) + " " +
           SSL_CIPHER_get_name(SSL_get_current_cipher(m_ssl));
}

long CTlsChannel::IoFailure(int result) {
    // WANT_READ and WANT_WRITE become WOULD_BLOCK, a clean TLS close becomes 0, and protocol
    // errors become a reset connection.
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
        tcp::SetLastError(tcp::WOULD_BLOCK);
        return -1;
    case SSL_ERROR_ZERO_RETURN:
        return 0;
    case SSL_ERROR_SYSCALL:
        // The socket's own error is already set; none means the server went.
        if (tcp::LastError() == tcp::NO_ERROR_CODE) {
            return 0;
        }
        return -1;
    default:
        // OpenSSL failures that carry no socket code are reported like a broken connection.
        tcp::SetLastError(CONNECTION_RESET);
        return -1;
    }
}

long CTlsChannel::Send(const std::uint8_t* bytes, std::size_t length) {
    if (m_ssl == nullptr) {
        tcp::SetLastError(tcp::NOT_CONNECTED);
        return -1;
    }
    if (length == 0) {
        return 0;
    }
    ERR_clear_error();
    tcp::SetLastError(tcp::NO_ERROR_CODE);
    // The length is clamped to INT_MAX, and partial writes are enabled, so n may be smaller than
    // length. The caller offers the rest again.
    const int n = SSL_write(m_ssl, bytes, static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
    if (n > 0) {
        return n;
    }
    const long failed = IoFailure(n);
    if (failed == 0) {
        // A send never reports a closed connection as nothing taken.
        tcp::SetLastError(CONNECTION_RESET);
        return -1;
    }
    return failed;
}

long CTlsChannel::Receive(std::uint8_t* bytes, std::size_t length) {
    if (m_ssl == nullptr) {
        tcp::SetLastError(tcp::NOT_CONNECTED);
        return -1;
    }
    ERR_clear_error();
    tcp::SetLastError(tcp::NO_ERROR_CODE);
    // The same INT_MAX clamp as Send; a shorter read is normal.
    const int n = SSL_read(m_ssl, bytes, static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
    return n > 0 ? n : IoFailure(n);
}

bool CTlsChannel::Pending() const {
    // SSL_pending counts bytes already decrypted from a record and held inside the session.
    return m_ssl != nullptr && SSL_pending(m_ssl) > 0;
}
