/*
 * Runs the proxy stage of a worker's connect and turns each outcome into status lines and, on
 * failure, into the job's final result. ConnectThroughSocks dials the proxy with the job's dialer,
 * then hands the socket to the SOCKS4 or SOCKS5 exchange. Every failure path reports a line and
 * calls done(false, ...) once. Success only reports, and leaves done to the caller's later steps.
 */
#include "platform/ConnectJob.h"

#include "common/Decimal.h"
#include "platform/Socks5.h"
#include "platform/Tcp.h"
#include "platform/Worker.h"

void ReportConnect(const ConnectJob& job, std::string_view text) {
    job.report(CWorkerLink::Message(job.prefix, text));
}

// Used where the socket's error explains the failure; a proxy's own refusal instead gives done no
// error (see the SOCKS5 path).
void FailConnect(const ConnectJob& job, std::string_view message) {
    ReportConnect(job, message);
    job.done(false, tcp::LastError());
}

namespace {

bool ConnectThroughSocks5(const ConnectJob& job) {
    ReportConnect(job, "SOCKS5 (" + job.socksIp + ":" + job.socksPort + ") attempt...");
    if (job.dial(job.fd, job.socksIp, job.socksPort) != tcp::NO_ERROR_CODE) {
        FailConnect(job, "Failed SOCKS server connection.");
        return false;
    }
    // The proxy takes the port as 16 bits, while the job keeps it as text, so it is parsed here.
    const auto port = static_cast<std::uint16_t>(ParseDecimalSaturating(job.port));
    const int result = tcp::Socks5Connect(job.fd, job.host, port, job.socksUser, job.socksPassword);
    if (result == tcp::SOCKS5_GRANTED) {
        ReportConnect(job, "Connected to SOCKS server.");
        return true;
    }
    if (result == tcp::SOCKS5_EXCHANGE_FAILED) {
        FailConnect(job, "Failed SOCKS server connection.");
        return false;
    }
    // A refusal is told in full by its own line, not by the socket's last error.
    ReportConnect(job, tcp::Socks5FailureText(result));
    job.done(false, tcp::NO_ERROR_CODE);
    return false;
}

} // namespace

bool ConnectThroughSocks(const ConnectJob& job) {
    if (job.socks5) {
        return ConnectThroughSocks5(job);
    }
    ReportConnect(job, "SOCKS4 (" + job.socksIp + ":" + job.socksPort + ") attempt...");
    if (job.dial(job.fd, job.socksIp, job.socksPort) != tcp::NO_ERROR_CODE) {
        FailConnect(job, "Failed SOCKS server connection.");
        return false;
    }
    const auto port = static_cast<std::uint16_t>(ParseDecimalSaturating(job.port));
    // SOCKS4 carries only an IPv4 address, so the host is resolved here through the job's
    // resolver, whereas SOCKS5 sends the name for the proxy to look up.
    switch (tcp::Socks4Connect(job.fd, job.resolve(job.host), port, job.userId)) {
    // The numbers in these messages are the SOCKS4 reply codes the proxy sent.
    case tcp::SOCKS_REJECTED:
        FailConnect(job, "SOCKS connection failed/rejected (91).");
        return false;
    case tcp::SOCKS_NO_IDENTD:
        FailConnect(job, "SOCKS connection failed/rejected - no identd on client (92).");
        return false;
    case tcp::SOCKS_BAD_USERID:
        FailConnect(job, "SOCKS connection failed/rejected - mismatched userids (93).");
        return false;
    case -1:
        // The proxy dropped the exchange: a failure, not a connection.
        FailConnect(job, "Failed SOCKS server connection.");
        return false;
    // Success gives no result yet; the caller goes on (with TLS, if the job has it) and reports
    // the outcome itself.
    case tcp::SOCKS_GRANTED:
        ReportConnect(job, "Connected to SOCKS server.");
        return true;
    default:
        return true;
    }
}
