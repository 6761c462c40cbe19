#include "standin/StandinPeer.h"

#include "connection/Mccp.h"
#include "screen/Gmcp.h"
#include "screen/TelnetCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies each byte into a string so a start sequence kept as a byte array can be matched against
// received text.
template <std::size_t N> std::string Text(const std::array<std::uint8_t, N>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The sub-negotiation that asks for the terminal type; it is awaited after the peer agrees with
// WILL TTYPE.
const std::string ttypeSend = {static_cast<char>(IAC),          static_cast<char>(SB),
                               static_cast<char>(TELOPT_TTYPE), static_cast<char>(TTYPE_SEND),
                               static_cast<char>(IAC),          static_cast<char>(SE)};
// The prompt ends with a colour reset and a space; awaiting it marks the end of a command's
// output.
const std::string prompt = ">\x1b[0m ";

// The echo checks fix the order. The server announces WILL ECHO before the password prompt and
// WONT ECHO after the password line. The helper returns only after the first prompt, so the
// caller's next Await starts past the log-in.
void LogIn(StandinPeer& peer, const std::string& name) {
    peer.Await("name are you known? ");
    peer.Send(name + "\r\n");
    peer.Await(TelnetCommand(WILL, TELOPT_ECHO));
    peer.Await("Password");
    peer.Send("anything\r\n");
    peer.Await(TelnetCommand(WONT, TELOPT_ECHO));
    peer.Await("Welcome to Thistlemere, " + name);
    peer.Await(prompt);
}

TEST(Standin, NegotiatesLogsInWithHiddenPasswordAndShowsTheRoom) {
    StandinProcess server("none");
    StandinPeer peer(server.Port());
    // Await returns everything up to the needle, so this text also holds any offers sent before
    // the terminal-type request.
    const std::string offers = peer.Await(TelnetCommand(DO, TELOPT_TTYPE));
    EXPECT_NE(offers.find(TelnetCommand(WILL, TELOPT_SGA)), std::string::npos);
    // The name prompt ends the server's output: no line end behind it.
    const std::string banner = peer.Await("name are you known? \x1b[0m");
    // Started with mccp "none", the server offers no MCCP2.
    EXPECT_EQ(banner.find(TelnetCommand(WILL, TELOPT_MCCP2)), std::string::npos);
    peer.Send(TelnetCommand(WILL, TELOPT_TTYPE));
    peer.Await(ttypeSend);
    peer.Send(std::string{static_cast<char>(IAC), static_cast<char>(SB),
                          static_cast<char>(TELOPT_TTYPE), static_cast<char>(TTYPE_IS)} +
              "test-peer" + std::string{static_cast<char>(IAC), static_cast<char>(SE)});
    // The name is sent in lower case; the greeting below shows it capitalised, "wren" becoming
    // "Wren".
    peer.Send("wren\r\n");
    const std::string askPassword = peer.Await("Password (anything will do): ");
    EXPECT_NE(askPassword.find(TelnetCommand(WILL, TELOPT_ECHO)), std::string::npos);
    // The password arrives in pieces, as a slow typist's would.
    peer.Send("sec");
    peer.Send("ret\r\n");
    peer.Await(TelnetCommand(WONT, TELOPT_ECHO));
    peer.Await("Welcome to Thistlemere, Wren!");
    peer.Await(prompt);

    // A split line with a telnet command inside is one command.
    peer.Send("lo" + TelnetCommand(DO, TELOPT_ECHO));
    peer.Send("ok\r\n");
    peer.Await("The Lamplit Green");
    peer.Await("[Exits: north east south west]");
    peer.Await(prompt);
    peer.Send("n\r\n");
    peer.Await("Coppersmith Row");
    peer.Send("score\r\n");
    // The terminal type given earlier in the IS sub-negotiation comes back here.
    peer.Await("Terminal type: test-peer");
}

TEST(Standin, MccpV2StreamEndsAndStartsAgain) {
    StandinProcess server("v2");
    StandinPeer peer(server.Port());
    peer.Await(TelnetCommand(WILL, TELOPT_MCCP2));
    LogIn(peer, "Ash");

    // This must be armed before DO MCCP2 goes out; otherwise the compressed bytes that follow the
    // start sequence would be logged as plain text.
    peer.ExpectCompressionStart(Text(START_V2));
    peer.Send(TelnetCommand(DO, TELOPT_MCCP2));
    peer.Send("look\r\n");
    peer.Await("The Lamplit Green");
    EXPECT_TRUE(peer.Compressing());

    peer.Send("compress off\r\n");
    peer.Await("plain text from here on.");
    EXPECT_FALSE(peer.Compressing());
    // compress off ends the zlib stream itself, so the peer saw exactly one Z_STREAM_END.
    EXPECT_EQ(peer.StreamsEnded(), 1);
    peer.Send("e\r\n");
    peer.Await("The Sleepy Heron");

    // The start sequence is armed again before compress on, for the same reason as before the
    // first DO.
    peer.ExpectCompressionStart(Text(START_V2));
    peer.Send("compress on\r\n");
    peer.Await("Compression starts again.");
    peer.Send("u\r\n");
    peer.Await("The Heron's Loft");
    EXPECT_TRUE(peer.Compressing());

    // Many lines arrive whole through the compressed stream, then the prompt.
    peer.Send("flood 3000\r\n");
    peer.Await("m1: ");
    peer.Await("m3000: ");
    peer.Await(prompt);
}

TEST(Standin, MccpV1StartsOnItsOwnSequence) {
    StandinProcess server("v1");
    StandinPeer peer(server.Port());
    const std::string offers = peer.Await(TelnetCommand(WILL, TELOPT_MCCP1));
    EXPECT_EQ(offers.find(TelnetCommand(WILL, TELOPT_MCCP2)), std::string::npos);
    LogIn(peer, "Bram");
    peer.ExpectCompressionStart(Text(START_V1));
    peer.Send(TelnetCommand(DO, TELOPT_MCCP1));
    peer.Send("s\r\n");
    peer.Await("Millrace Bridge");
    EXPECT_TRUE(peer.Compressing());
}

// Both peers share one server. Abort resets the first connection without an orderly close; the
// server must notice this and tell the second player, and the who count drops from 2 to 1.
TEST(Standin, PlayersMeetAndAnAbruptDisconnectIsNoticed) {
    StandinProcess server("both");
    StandinPeer first(server.Port());
    StandinPeer second(server.Port());
    LogIn(first, "Fern");
    LogIn(second, "Moss");
    second.Send("who\r\n");
    second.Await("2 wanderers.");
    first.Send("say well met\r\n");
    second.Await("Fern says 'well met'");
    first.Abort();
    second.Await("Fern fades into the evening mist.");
    second.Send("who\r\n");
    second.Await("1 wanderer.");
}

} // namespace

TEST(Standin, AsksForTheWindowSizeAndWrapsRoomsToIt) {
    StandinProcess server("none");
    StandinPeer peer(server.Port());
    peer.Await(TelnetCommand(DO, TELOPT_NAWS));
    // The window size goes as two-byte values, width then height: 0,40 is 40 columns and 0,20 is
    // 20 rows. It is sent before log-in, so the first room shown is already wrapped.
    peer.Send(TelnetCommand(WILL, TELOPT_NAWS) +
              std::string{static_cast<char>(IAC), static_cast<char>(SB),
                          static_cast<char>(TELOPT_NAWS), 0, 40, 0, 20, static_cast<char>(IAC),
                          static_cast<char>(SE)});
    LogIn(peer, "Moth");
    peer.Send("look\r\n");
    // The green's description, its lines filled up to 40 characters and no further.
    const std::string room = peer.Await("[Exits:");
    // rfind takes the last room title in the returned text, the one just before the exits line.
    const std::size_t start = room.rfind("The Lamplit Green");
    ASSERT_NE(start, std::string::npos);
    // The description begins after the title's line end.
    const std::string description = room.substr(room.find("\r\n", start) + 2);
    // Cut at the first escape sequence, which ends the description. The first line, "Crooked
    // cottages lean over a small green", is exactly 40 characters, so "where" has to start the
    // next line.
    EXPECT_EQ(description.substr(0, description.find("\x1b[")),
              "Crooked cottages lean over a small green\r\n"
              "where a single iron lamp burns day and\r\n"
              "night. Someone has chalked a hopscotch\r\n"
              "grid around its post. Lanes wander off\r\n"
              "in every direction, none of them in a\r\n"
              "hurry.\r\n");
    peer.Send("score\r\n");
    peer.Await("Window size: 40 columns, 20 rows");
}

TEST(Standin, ShowsPaletteAndTrueColourRooms) {
    StandinProcess server("none");
    StandinPeer peer(server.Port());
    LogIn(peer, "Finch");
    // Two commands in one send: north then east reaches the Dyers' Yard, and west then north later
    // reaches the Glasshouse.
    peer.Send("n\r\ne\r\n");
    peer.Await("The Dyers' Yard");
    // The palette form of the background and foreground codes is checked here, the true-colour
    // form in the Glasshouse.
    peer.Await("\x1b[48;5;231m");
    peer.Await("\x1b[38;5;208morange");
    peer.Send("w\r\nn\r\n");
    peer.Await("The Glasshouse");
    peer.Await("\x1b[48;2;255;0;0m ");
    peer.Await("\x1b[38;2;255;0;0mS");
}

TEST(Standin, ShowsAMapAndNamesInUtf8) {
    StandinProcess server("none");
    StandinPeer peer(server.Port());
    LogIn(peer, "Lark");
    peer.Send("s\r\ne\r\n");
    peer.Await("The Wayfarers' Lodge");
    peer.Await("\xe2\x94\x8c\xe2\x94\x80");                                 // box drawing
    peer.Await("\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9"); // Cyrillic
    peer.Await("\xe5\xb1\xb1\xe7\x94\xb0");                                 // wide
    peer.Await("Jose\xcc\x81");                                             // a combining accent
}

TEST(Standin, SendsVitalsOverGmcpOnceTakenUp) {
    StandinProcess server("none");
    StandinPeer peer(server.Port());
    peer.Await(TelnetCommand(WILL, TELOPT_GMCP));
    // GMCP is taken up before log-in, so vitals can follow every command after it.
    peer.Send(TelnetCommand(DO, TELOPT_GMCP));
    LogIn(peer, "Wren");
    // Every command changes them a little.
    peer.Send("look\r\n");
    peer.Await(GmcpFrame(R"(Char.Vitals {"hp":93,"maxhp":100,"mp":37})"));
    // DONT goes out in the same send as score, so score's output up to its last line must carry no
    // vitals.
    peer.Send(TelnetCommand(DONT, TELOPT_GMCP) + "score\r\n");
    const std::string after = peer.Await("commands typed.");
    EXPECT_EQ(after.find("Char.Vitals"), std::string::npos);
}
