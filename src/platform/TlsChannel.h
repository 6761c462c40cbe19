#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <openssl/types.h>

// A TLS client session over a connected socket (OpenSSL). The handshake runs on the
// connecting worker; once it is done, the game connection's reads and writes go through
// here on the non-blocking socket, on the user-interface thread. The server's certificate
// must pass the system's certificate store and name the host, unless it is the one
// certificate the profile trusts by its SHA-256 fingerprint.
class CTlsChannel {
public:
    // How long a handshake may take before the connect gives up.
    static constexpr int HANDSHAKE_TIMEOUT_MS = 15000;

    CTlsChannel(std::string host, std::string trustedFingerprint);
    ~CTlsChannel();

    CTlsChannel(const CTlsChannel&) = delete;
    CTlsChannel& operator=(const CTlsChannel&) = delete;

    // The handshake on a connected socket, which it leaves non-blocking. False when it
    // failed; Failure() then says why.
    bool Handshake(int fd, int timeoutMs);

    // Why the handshake failed ("certificate verify failed: self-signed certificate
    // (SHA-256 AB:CD:...)", ...); empty while it has not.
    const std::string& Failure() const { return m_failure; }
    // The server's certificate was refused: trusting its fingerprint would accept it.
    bool CertificateRefused() const { return m_certificateRefused; }
    // The fingerprint of the server's certificate, once one has arrived.
    const std::string& PeerFingerprint() const { return m_peerFingerprint; }
    // "TLSv1.3 TLS_AES_256_GCM_SHA384" after a handshake.
    std::string Description() const;

    // As tcp::Send and tcp::Receive: -1 with tcp::LastError set (WOULD_BLOCK when the
    // socket must become ready first); Receive gives 0 when the server closed.
    long Send(const std::uint8_t* bytes, std::size_t length);
    long Receive(std::uint8_t* bytes, std::size_t length);
    // Received bytes already decrypted and waiting: poll() on the socket cannot see them.
    bool Pending() const;

private:
    static int VerifyPeer(int preverified, X509_STORE_CTX* store);
    bool Fail(std::string text);
    bool FailHandshake(int sslError);
    // Maps an OpenSSL result that is no success onto the socket's error codes.
    long IoFailure(int result);

    std::string m_host;
    std::string m_trusted;
    int m_fd = -1;
    SSL_CTX* m_context = nullptr;
    SSL* m_ssl = nullptr;
    // The first check the certificate failed (0 while none did).
    long m_verifyError = 0;
    bool m_certificateRefused = false;
    std::string m_peerFingerprint;
    std::string m_failure;
};

// A SHA-256 digest as "AB:CD:...".
std::string FormatFingerprint(std::span<const std::uint8_t> digest);
// The same fingerprint, whatever the case of its letters and its separators.
bool SameFingerprint(std::string_view a, std::string_view b);
