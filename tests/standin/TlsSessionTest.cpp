// The session over TLS against the stand-in server's TLS port: the certificate checks and
// trusting a refused certificate by its fingerprint, compression and long output inside
// TLS, a server that does not speak TLS, and TLS through a real SOCKS4 proxy.

#include "standin/StandinPeer.h"

#include "common/SessionHarness.h"
#include "connection/DanteProxy.h"

#include "connection/ChildView.h"
#include "connection/Mccp.h"
#include "platform/TlsChannel.h"
#include "profile/ModernSettings.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Tests a session that runs TLS against a server process started per test with a chosen
// certificate and key. SetUp checks that the tests' CA was installed as the certificate store,
// gives each test its own profile folder and prepares the fixture's harness `s` through Prepare.
// Each test starts a `StandinProcess`, points the harness at its TLS port and connects. It then
// waits on screen text, status lines, the recorded questions in `asked` and the saved modern
// profile file. The certificate test builds a fresh harness per case with the same Prepare
// settings, so a trust granted in one case is never held by the next.
const std::string CERTS = TLS_TEST_DATA;

// The tests' CA stands in for the system's certificate store.
const bool g_testStore = setenv("SSL_CERT_FILE", (CERTS + "/ca.pem").c_str(), 1) == 0;

// Gives the SHA-256 fingerprint of the first certificate in a PEM file, in the form
// FormatFingerprint produces, which the session's messages and the saved trust are compared
// against. It returns an empty string if the file cannot be opened, holds no readable certificate,
// or cannot be digested.
std::string FingerprintOf(const std::string& pemFile) {
    std::FILE* file = std::fopen(pemFile.c_str(), "r");
    if (file == nullptr) {
        return {};
    }
    // X509_digest hashes the DER encoding, so the result matches a fingerprint taken from the
    // certificate the server sends. X509_free accepts null, so a failed read needs no separate
    // branch.
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool made =
        certificate != nullptr && X509_digest(certificate, EVP_sha256(), digest, &length) == 1;
    X509_free(certificate);
    return made ? FormatFingerprint({digest, length}) : std::string();
}

// Server arguments that add a TLS listener using the named certificate and key pair from CERTS.
// The listener asks for port 0, and tests read the port in use through TlsPort().
std::vector<std::string> ServeCertificate(const std::string& name) {
    return {"--tls-port", "0",
            "--tls-cert", CERTS + "/" + name + ".pem",
            "--tls-key",  CERTS + "/" + name + ".key"};
}

// A session with TLS on, its profile in a folder of its own, logging in by itself.
class TlsSession : public ::testing::Test {
protected:
    // The home folder name joins the process id and the test name, so concurrent runs and separate
    // tests never share a profile folder.
    void SetUp() override {
        ASSERT_TRUE(g_testStore);
        m_home = std::filesystem::temp_directory_path() /
                 ("dez-tls-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_home / "profiles" / "tls");
        Prepare(s);
    }
    // Holds the settings every TLS session here needs: TLS on, the host name the valid certificate
    // names, and credentials for the automatic login. It is const and takes the harness as an
    // argument, so extra harnesses get the same settings as `s`.
    void Prepare(SessionHarness& session) const {
        session.config.SetProfile(m_home, "tls");
        session.config.modern.UseTls = 1;
        session.config.IpAddress = "localhost";
        session.config.AutoTermCheck = 1;
        session.config.Username = "Hero";
        session.config.Password = "secret";
    }
    // The error_code overload keeps a failed removal from throwing during teardown.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    // The ASSERT ends only this helper when the server has no TLS port. The caller's next await
    // then fails instead of the test connecting to a wrong port.
    void ConnectTo(const StandinProcess& server) {
        ASSERT_GT(server.TlsPort(), 0);
        s.config.IpPort = std::to_string(server.TlsPort());
        s.view.AutoConnect();
    }
    // Needs an exact match with a whole status line, not a prefix.
    bool StatusHas(const std::string& line) const {
        return std::find(s.status.begin(), s.status.end(), line) != s.status.end();
    }
    // Returns the saved modern profile file's bytes. A file never written reads as an empty
    // string, which the refusal test checks.
    std::string ModernFile() const {
        std::ifstream in(m_home / "profiles" / "tls" / MODERN_FILE_NAME);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    SessionHarness s;
    std::filesystem::path m_home;
};

struct CertificateCase {
    const char* certificate;
    // What the refusal names; none: the certificate passes.
    const char* reason;
};

// Every case gets its own harness and server, and queues a "yes" to the trust question. So a
// refused certificate must be asked about once, trusted, stored and then let the login finish.
TEST_F(TlsSession, CertificateIsCheckedAndARefusedOneCanBeTrusted) {
    const CertificateCase cases[] = {
        {"localhost", nullptr},
        {"selfsigned", "self-signed certificate"},
        {"other", "hostname mismatch"},
        {"expired", "certificate has expired"},
    };
    for (const CertificateCase& c : cases) {
        SCOPED_TRACE(c.certificate);
        SessionHarness fresh;
        Prepare(fresh);
        fresh.yesNoAnswers.push_back(true);
        StandinProcess server("v2", "0", false, ServeCertificate(c.certificate));
        fresh.config.IpPort = std::to_string(server.TlsPort());
        fresh.view.AutoConnect();
        // The welcome text is reached in every case, refused or not, because the queued yes trusts
        // the certificate and the connection goes on.
        ASSERT_TRUE(fresh.AwaitText("Welcome to Thistlemere, Hero!"));
        if (c.reason == nullptr) {
            EXPECT_TRUE(fresh.asked.empty());
            EXPECT_TRUE(fresh.config.modern.TlsTrust.empty());
            continue;
        }
        // The expected refusal joins the reason with the fingerprint, for example "certificate
        // verify failed: hostname mismatch (SHA-256 <fingerprint>)". The same text appears in the
        // status line and in the question.
        const std::string fingerprint = FingerprintOf(CERTS + "/" + c.certificate + ".pem");
        const std::string failure = std::string("certificate verify failed: ") + c.reason +
                                    " (SHA-256 " + fingerprint + ")";
        EXPECT_NE(std::find(fresh.status.begin(), fresh.status.end(), "VozEvuz: TLS: " + failure),
                  fresh.status.end());
        ASSERT_EQ(fresh.asked.size(), 1u);
        EXPECT_EQ(fresh.asked[0], "The server's certificate was refused:\n" + failure +
                                      "\n\nTrust this certificate for this profile? | "
                                      "Certificate...");
        EXPECT_EQ(fresh.config.modern.TlsTrust, fingerprint);
        // The trust is written to the profile with a CRLF line end, not only kept in memory.
        EXPECT_NE(ModernFile().find("TlsTrust=" + fingerprint + "\r\n"), std::string::npos);
    }
}

// No answer is queued, so the one trust question leaves the session disconnected. Nothing is
// stored and the modern file is never written.
TEST_F(TlsSession, RefusedCertificateNotTrustedStaysRefused) {
    StandinProcess server("v2", "0", false, ServeCertificate("selfsigned"));
    ConnectTo(server);
    ASSERT_TRUE(s.AwaitText("VozEvuz: AutoConnection failed..."));
    ASSERT_TRUE(s.AwaitText("VozEvuz: TLS: certificate verify failed: self-signed"));
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_FALSE(s.view.IsConnected());
    EXPECT_FALSE(s.view.IsConnecting());
    EXPECT_TRUE(s.config.modern.TlsTrust.empty());
    EXPECT_EQ(ModernFile(), "");

    // A fingerprint given by hand is read whatever its case and separators.
    std::string typed = FingerprintOf(CERTS + "/selfsigned.pem");
    // Removing the colons and lowering the case checks that a fingerprint entered by hand still
    // matches the certificate on the next connection.
    std::erase(typed, ':');
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    s.config.modern.TlsTrust = typed;
    s.view.AutoConnect();
    ASSERT_TRUE(s.AwaitText("Welcome to Thistlemere, Hero!"));
}

TEST_F(TlsSession, CompressionRunsInsideTls) {
    StandinProcess server("v2", "0", false, ServeCertificate("localhost"));
    ConnectTo(server);
    ASSERT_TRUE(s.AwaitText("Welcome to Thistlemere, Hero!"));
    // Waits until MCCP is compressing, so the following commands and their replies travel
    // compressed inside TLS.
    ASSERT_TRUE(s.RunUntil([&] { return MccpCompressing(s.view.Mccp()); }));
    s.view.SendLine("look", false, false);
    ASSERT_TRUE(s.AwaitText("The Lamplit Green"));
    // The compressed stream ends cleanly, and plain text follows it inside TLS.
    s.view.SendLine("compress off", false, false);
    ASSERT_TRUE(s.AwaitText("Compression ended; plain text from here on."));
    EXPECT_FALSE(MccpCompressing(s.view.Mccp()));
    // A nonzero count of uncompressed bytes shows data actually passed through the decompressor
    // before it stopped.
    EXPECT_GT(MccpStats(s.view.Mccp()).uncompressedBytes, 0u);
    s.view.SendLine("quit", false, false);
    // Quitting must end the connection cleanly over the TLS-wrapped stream.
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnected(); }));
}

TEST_F(TlsSession, OutputBeyondOneReadArrivesWithoutMoreTraffic) {
    // Uncompressed, so that records hold more than one read: what TLS keeps decrypted
    // must be read although the socket shows nothing more.
    StandinProcess server("none", "0", false, ServeCertificate("localhost"));
    ConnectTo(server);
    ASSERT_TRUE(s.AwaitText("Welcome to Thistlemere, Hero!"));
    s.view.SendLine("flood 100", false, false);
    ASSERT_TRUE(s.AwaitText("100: "));
}

// Connects to the plain port with Connect() rather than AutoConnect(), so the failure reads
// "Connection failed" instead of "AutoConnection failed".
TEST_F(TlsSession, ServerWithoutTlsIsReported) {
    StandinProcess server("v2", "0", false, ServeCertificate("localhost"));
    s.config.IpPort = std::to_string(server.Port());
    s.view.Connect();
    ASSERT_TRUE(s.AwaitText("VozEvuz: Connection failed..."));
    ASSERT_TRUE(s.AwaitText("VozEvuz: TLS: handshake failed: "));
    // A handshake failure is not a certificate refusal, so no trust question is asked.
    EXPECT_TRUE(s.asked.empty());
}

// TLS starts once the proxy has connected, whichever version the proxy speaks.
class TlsThroughProxy : public TlsSession, public ::testing::WithParamInterface<bool> {};

// Runs once per parameter: false leaves Socks5 off so SOCKS4 is used, true selects SOCKS5. Both
// must show the SOCKS connection status and log in with no certificate question.
TEST_P(TlsThroughProxy, LogsIn) {
    if (!std::filesystem::exists(dante::DANTED)) {
        GTEST_SKIP() << "dante-server is not installed";
    }
    dante::DanteProxy proxy;
    ASSERT_TRUE(proxy.Ready());
    StandinProcess server("v2", "0", false, ServeCertificate("localhost"));
    s.config.SocksEnabled = 1;
    s.config.SocksIp = "127.0.0.1";
    s.config.SocksPort = proxy.port;
    s.config.modern.Socks5 = GetParam() ? 1 : 0;
    // The certificate names the address as well as "localhost".
    s.config.IpAddress = "127.0.0.1";
    ConnectTo(server);
    ASSERT_TRUE(s.AwaitText("Welcome to Thistlemere, Hero!"));
    EXPECT_TRUE(StatusHas("VozEvuz: Connected to SOCKS server."));
    EXPECT_TRUE(s.asked.empty());
}

// Bool() instantiates the suite with false and then true.
INSTANTIATE_TEST_SUITE_P(Socks4And5, TlsThroughProxy, ::testing::Bool());

} // namespace
