#pragma once

#include "platform/ConnectJob.h"

using MudDialer = ConnectDialer;
using MudResolver = ConnectResolver;
using MudConnectJob = ConnectJob;

// The worker's body: blocking connect, directly or through a SOCKS4 proxy. Reports
// through the job's callbacks, the result last.
void Thread_MudConnect(const MudConnectJob& job);
