#pragma once

#include "platform/ConnectJob.h"

using MotdDialer = ConnectDialer;
using MotdResolver = ConnectResolver;
using MotdConnectJob = ConnectJob;

// The worker's body: blocking connect to the message-of-the-day server, directly or
// through a SOCKS4 proxy. Reports through the job's callbacks, the result last.
void Thread_MotdConnect(const MotdConnectJob& job);
