/*
 * Checks ParseTelnetLink against a table of links. A valid link gives its host and port as
 * strings. The port is 23 when none is given, and leading zeros are dropped. A user part and a
 * trailing slash are ignored, and IPv6 brackets are stripped. Every other case yields no value,
 * among them ports outside 1 to 65535, an empty host or port, a path, a space, other characters
 * and other schemes.
 */
#include "profile/TelnetLink.h"

#include <gtest/gtest.h>

namespace {

TEST(TelnetLinkTest, AddressesFromLinks) {
    struct Case {
        const char* link;
        bool valid;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"telnet://mud.example.org:4000", true, "mud.example.org", "4000"},
        {"telnet://mud.example.org:4000/", true, "mud.example.org", "4000"},
        {"TELNET://Mud.Example.org", true, "Mud.Example.org", "23"},
        {"telnet://127.0.0.1:0004000", true, "127.0.0.1", "4000"},
        {"telnet://player@mud.example.org:23", true, "mud.example.org", "23"},
        {"telnet://[::1]:4000", true, "::1", "4000"},
        {"telnet://[::1]", true, "::1", "23"},
        {"telnet://host:0", false, "", ""},
        {"telnet://host:65536", false, "", ""},
        {"telnet://host:99999999999999999999", false, "", ""},
        {"telnet://host:", false, "", ""},
        {"telnet://host:4x", false, "", ""},
        {"telnet://:4000", false, "", ""},
        {"telnet://", false, "", ""},
        {"telnet://host/path", false, "", ""},
        {"telnet://host name", false, "", ""},
        {"telnet://host;rm -rf", false, "", ""},
        {"telnet://[::1", false, "", ""},
        {"telnet://[::1]x", false, "", ""},
        {"telnet:host", false, "", ""},
        {"http://host:4000", false, "", ""},
        {"host:4000", false, "", ""},
    };
    for (const Case& test : cases) {
        const std::optional<TelnetLink> link = ParseTelnetLink(test.link);
        // ASSERT stops at the first wrong verdict, so host and port are compared only for links
        // that did parse.
        ASSERT_EQ(link.has_value(), test.valid) << test.link;
        if (link) {
            EXPECT_EQ(link->host, test.host) << test.link;
            EXPECT_EQ(link->port, test.port) << test.link;
        }
    }
}

} // namespace
