#include "connection/MudConnect.h"

#include "platform/Tcp.h"
#include "profile/ZezConfig.h"

namespace {

int Fail(const MudConnectJob& job, const char* message) {
    job.report(message);
    job.done(false, tcp::LastError());
    return 0;
}

} // namespace

void Thread_MudConnect(const MudConnectJob& job) {
    if (job.debug) {
        job.report("VozEvuz: Thread_MudConnect started.");
    }
    tcp::SetNonBlocking(job.fd, false);
    if (!job.socks) {
        if (job.dial(job.fd, job.host, job.port) != tcp::NO_ERROR_CODE) {
            Fail(job, "VozEvuz: Connection failed.");
            return;
        }
        if (job.debug) {
            job.report("VozEvuz: Connection success.");
        }
        job.done(true, 0);
        return;
    }

    job.report("VozEvuz: SOCKS4 (" + job.socksIp + ":" + job.socksPort + ") attempt...");
    if (job.dial(job.fd, job.socksIp, job.socksPort) != tcp::NO_ERROR_CODE) {
        Fail(job, "VozEvuz: Failed SOCKS server connection.");
        return;
    }
    const std::uint16_t port = static_cast<std::uint16_t>(CZezConfig::AsInt(job.port));
    const int status = tcp::Socks4Connect(job.fd, job.resolve(job.host), port, job.userId);
    switch (status) {
    case tcp::SOCKS_REJECTED:
        Fail(job, "VozEvuz: SOCKS connection failed/rejected (91).");
        return;
    case tcp::SOCKS_NO_IDENTD:
        Fail(job, "VozEvuz: SOCKS connection failed/rejected - no identd on client (92).");
        return;
    case tcp::SOCKS_BAD_USERID:
        Fail(job, "VozEvuz: SOCKS connection failed/rejected - mismatched userids (93).");
        return;
    case -1:
        // The proxy dropped the exchange: a failure, not a connection.
        Fail(job, "VozEvuz: Failed SOCKS server connection.");
        return;
    case tcp::SOCKS_GRANTED:
        job.report("VozEvuz: Connected to SOCKS server.");
        break;
    default:
        break;
    }
    if (job.debug) {
        job.report("VozEvuz: Connection success.");
    }
    job.done(true, 0);
}
