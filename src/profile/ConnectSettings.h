#pragma once

#include "profile/ZezConfig.h"

// The proxy, SOCKS user id (SOCKS5 user and password) and debug fields every connecting worker
// copies from the profile (the game, the message of the day and the client server connect alike).
template <typename Job> void CopyConnectSettings(const CZezConfig& config, Job& job) {
    job.socks = config.SocksEnabled != 0;
    job.socksIp = config.SocksIp;
    job.socksPort = config.SocksPort;
    job.userId = config.Username;
    job.socks5 = config.modern.Socks5 != 0;
    job.socksUser = config.modern.SocksUser;
    job.socksPassword = config.modern.SocksPassword;
    job.debug = config.ClientDebug != 0;
}
