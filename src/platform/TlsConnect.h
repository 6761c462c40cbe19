#pragma once

#include "platform/ConnectJob.h"

// The TLS handshake of a connect, on the worker, once the connection to the host stands
// (through the proxy when there is one). False when it failed; the failure has then been
// reported and the result given, with no socket error when TLS itself refused.
bool SecureConnection(const ConnectJob& job);
