#include "motd/MotdConnect.h"

#include "platform/Tcp.h"

void Thread_MotdConnect(const MotdConnectJob& job) {
    if (job.debug) {
        ReportConnect(job, "Thread_MotdConnect started.");
    }
    tcp::SetNonBlocking(job.fd, false);
    if (job.socks) {
        if (!ConnectThroughSocks(job)) {
            return;
        }
    } else if (const int error = job.dial(job.fd, job.host, job.port);
               error != tcp::NO_ERROR_CODE) {
        // A missing message of the day is no failure worth a line of its own.
        if (job.debug) {
            ReportConnect(job, "Thread_MotdConnect failed.");
        }
        job.done(false, error);
        return;
    }
    if (job.debug) {
        ReportConnect(job, "Connection success.");
    }
    job.done(true, 0);
}
