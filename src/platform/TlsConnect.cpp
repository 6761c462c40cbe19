/*
 * Runs the TLS handshake on the job's socket; on failure it reports the reason, gives the result
 * false with code zero and returns false.
 */
#include "platform/TlsConnect.h"

#include "platform/TlsChannel.h"

bool SecureConnection(const ConnectJob& job) {
    if (job.debug) {
        ReportConnect(job, "TLS handshake with " + job.host + "...");
    }
    if (!job.tls->Handshake(job.fd, CTlsChannel::HANDSHAKE_TIMEOUT_MS)) {
        ReportConnect(job, "TLS: " + job.tls->Failure());
        job.done(false, 0);
        return false;
    }
    if (job.debug) {
        ReportConnect(job, "TLS: " + job.tls->Description() + ".");
    }
    return true;
}
