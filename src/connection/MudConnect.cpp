/*
 * Makes a blocking connection on a worker, through SOCKS or directly, then optionally secures it
 * with TLS. Success is reported last, through job.done(true, 0).
 */
#include "connection/MudConnect.h"

#include "platform/Tcp.h"
#include "platform/TlsConnect.h"

void Thread_MudConnect(const MudConnectJob& job) {
    if (job.debug) {
        ReportConnect(job, "Thread_MudConnect started.");
    }
    // The socket is made blocking so that the dial call waits for the result.
    tcp::SetNonBlocking(job.fd, false);
    if (job.socks) {
        if (!ConnectThroughSocks(job)) {
            return;
        }
    } else if (job.dial(job.fd, job.host, job.port) != tcp::NO_ERROR_CODE) {
        FailConnect(job, "Connection failed.");
        return;
    }
    if (job.tls && !SecureConnection(job)) {
        return;
    }
    if (job.debug) {
        ReportConnect(job, "Connection success.");
    }
    job.done(true, 0);
}
