#include "platform/ConnectJob.h"

#include "common/Decimal.h"
#include "platform/Tcp.h"
#include "platform/Worker.h"

void ReportConnect(const ConnectJob& job, std::string_view text) {
    job.report(CWorkerLink::Message(job.prefix, text));
}

void FailConnect(const ConnectJob& job, std::string_view message) {
    ReportConnect(job, message);
    job.done(false, tcp::LastError());
}

bool ConnectThroughSocks(const ConnectJob& job) {
    ReportConnect(job, "SOCKS4 (" + job.socksIp + ":" + job.socksPort + ") attempt...");
    if (job.dial(job.fd, job.socksIp, job.socksPort) != tcp::NO_ERROR_CODE) {
        FailConnect(job, "Failed SOCKS server connection.");
        return false;
    }
    const auto port = static_cast<std::uint16_t>(ParseDecimalSaturating(job.port));
    switch (tcp::Socks4Connect(job.fd, job.resolve(job.host), port, job.userId)) {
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
    case tcp::SOCKS_GRANTED:
        ReportConnect(job, "Connected to SOCKS server.");
        return true;
    default:
        return true;
    }
}
