#pragma once

#include <string_view>

// The other running copies of the client, one per profile.
class Instances {
public:
    virtual ~Instances() = default;

    // Whether a copy runs the named profile.
    virtual bool IsProfileRunning(std::string_view profile) = 0;
    // Tells the running copies that a command file is waiting for them.
    virtual void SignalCommand() = 0;
};
