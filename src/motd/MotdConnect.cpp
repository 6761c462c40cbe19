#include "motd/MotdConnect.h"

#include "platform/Tcp.h"
#include "platform/Worker.h"
#include "profile/ZezConfig.h"

namespace {

void Report(const MotdConnectJob& job, std::string_view text) {
    job.report(CWorkerLink::Message(job.prefix, text));
}

void Fail(const MotdConnectJob& job, std::string_view message) {
    Report(job, message);
    job.done(false, tcp::LastError());
}

// The proxy's part; false when it failed (already reported).
bool ThroughSocks(const MotdConnectJob& job) {
    Report(job, "SOCKS4 (" + job.socksIp + ":" + job.socksPort + ") attempt...");
    if (job.dial(job.fd, job.socksIp, job.socksPort) != tcp::NO_ERROR_CODE) {
        Fail(job, "Failed SOCKS server connection.");
        return false;
    }
    const auto port = static_cast<std::uint16_t>(CZezConfig::AsInt(job.port));
    switch (tcp::Socks4Connect(job.fd, job.resolve(job.host), port, job.userId)) {
    case tcp::SOCKS_REJECTED:
        Fail(job, "SOCKS connection failed/rejected (91).");
        return false;
    case tcp::SOCKS_NO_IDENTD:
        Fail(job, "SOCKS connection failed/rejected - no identd on client (92).");
        return false;
    case tcp::SOCKS_BAD_USERID:
        Fail(job, "SOCKS connection failed/rejected - mismatched userids (93).");
        return false;
    case -1:
        // The proxy dropped the exchange: a failure, not a connection.
        Fail(job, "Failed SOCKS server connection.");
        return false;
    case tcp::SOCKS_GRANTED:
        Report(job, "Connected to SOCKS server.");
        return true;
    default:
        return true;
    }
}

} // namespace

void Thread_MotdConnect(const MotdConnectJob& job) {
    if (job.debug) {
        Report(job, "Thread_MotdConnect started.");
    }
    tcp::SetNonBlocking(job.fd, false);
    if (job.socks) {
        if (!ThroughSocks(job)) {
            return;
        }
    } else if (const int error = job.dial(job.fd, job.host, job.port);
               error != tcp::NO_ERROR_CODE) {
        if (job.debug) {
            Report(job, "Thread_MotdConnect failed.");
        }
        job.done(false, error);
        return;
    }
    if (job.debug) {
        Report(job, "Connection success.");
    }
    job.done(true, 0);
}
