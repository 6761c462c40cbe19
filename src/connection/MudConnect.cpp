#include "connection/MudConnect.h"

#include "platform/Tcp.h"
#include "platform/Worker.h"
#include "profile/ZezConfig.h"

namespace {

void Report(const MudConnectJob& job, std::string_view text) {
    job.report(CWorkerLink::Message(job.prefix, text));
}

void Fail(const MudConnectJob& job, std::string_view message) {
    Report(job, message);
    job.done(false, tcp::LastError());
}

} // namespace

void Thread_MudConnect(const MudConnectJob& job) {
    if (job.debug) {
        Report(job, "Thread_MudConnect started.");
    }
    tcp::SetNonBlocking(job.fd, false);
    if (!job.socks) {
        if (job.dial(job.fd, job.host, job.port) != tcp::NO_ERROR_CODE) {
            Fail(job, "Connection failed.");
            return;
        }
        if (job.debug) {
            Report(job, "Connection success.");
        }
        job.done(true, 0);
        return;
    }

    Report(job, "SOCKS4 (" + job.socksIp + ":" + job.socksPort + ") attempt...");
    if (job.dial(job.fd, job.socksIp, job.socksPort) != tcp::NO_ERROR_CODE) {
        Fail(job, "Failed SOCKS server connection.");
        return;
    }
    const std::uint16_t port = static_cast<std::uint16_t>(CZezConfig::AsInt(job.port));
    const int status = tcp::Socks4Connect(job.fd, job.resolve(job.host), port, job.userId);
    switch (status) {
    case tcp::SOCKS_REJECTED:
        Fail(job, "SOCKS connection failed/rejected (91).");
        return;
    case tcp::SOCKS_NO_IDENTD:
        Fail(job, "SOCKS connection failed/rejected - no identd on client (92).");
        return;
    case tcp::SOCKS_BAD_USERID:
        Fail(job, "SOCKS connection failed/rejected - mismatched userids (93).");
        return;
    case -1:
        // The proxy dropped the exchange: a failure, not a connection.
        Fail(job, "Failed SOCKS server connection.");
        return;
    case tcp::SOCKS_GRANTED:
        Report(job, "Connected to SOCKS server.");
        break;
    default:
        break;
    }
    if (job.debug) {
        Report(job, "Connection success.");
    }
    job.done(true, 0);
}
