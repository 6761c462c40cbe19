#include "StandinGame.h"

#include "Ansi.h"
#include "StandinShow.h"
#include "StandinWorld.h"
#include "screen/TelnetCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

// Bounds on a login name, matching the message TakeName sends, and the longest say in bytes after
// cleaning.
constexpr std::size_t MIN_NAME = 2;
constexpr std::size_t MAX_NAME = 12;
constexpr std::size_t MAX_SAY = 300;

// The prompt is sent with no line end, so the cursor waits after it.
const std::string PROMPT = std::string(ansi::BRIGHT_GREEN) + ">" + ansi::RESET + " ";

const std::string BANNER =
    std::string("\r\n") + ansi::BRIGHT_MAGENTA + "      ~*~  T H I S T L E M E R E  ~*~\r\n" +
    ansi::RESET + ansi::CYAN + "   a very small hamlet at the edge of the fen\r\n" + ansi::RESET +
    ansi::WHITE + "   (a stand-in world for trying out a MUD client)\r\n\r\n" + ansi::RESET;

// Flood text: varied words and colours so that a client has real work to do.
constexpr std::array<const char*, 8> FLOOD_WORDS = {
    "the heron shifts on one leg",       "a lantern gutters in the wind",
    "copper chimes answer from the row", "the millwheel creaks and turns",
    "wisps drift over the silver pools", "the small bell rings for good news",
    "barley dust glitters in the loft",  "someone hums an old ferry song",
};
// SGR foreground codes 31 to 37. Seven colours against eight words make a line's first colour and
// first word repeat together only every 56 lines.
constexpr std::array<const char*, 7> FLOOD_COLOURS = {"31", "32", "33", "34", "35", "36", "37"};

// Cuts spaces and tabs only, so "  look  " gives "look". A line of nothing else gives an empty
// string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Example: n = 10 starts with \x1b[0;34m (even n is not bold, and colour 10 % 7 = 3), then "10:
// copper chimes answer from the row" from word 10 % 8 = 2. The colour (10 / 3) % 7 = 3 follows,
// then "and a lantern gutters in the wind" from word (10 / 7) % 8 = 1.
std::string FloodLine(std::uint64_t n) {
    const std::size_t i = static_cast<std::size_t>(n);
    std::string line = "\x1b[";
    line += (n % 2) ? "1;" : "0;";
    line += FLOOD_COLOURS[i % FLOOD_COLOURS.size()];
    line += "m";
    line += std::to_string(n);
    line += ": ";
    line += FLOOD_WORDS[i % FLOOD_WORDS.size()];
    line += ", \x1b[";
    line += FLOOD_COLOURS[(i / 3) % FLOOD_COLOURS.size()];
    line += "mand ";
    line += FLOOD_WORDS[(i / 7) % FLOOD_WORDS.size()];
    line += ansi::RESET;
    line += "\r\n";
    return line;
}

} // namespace

CStandinGame::CStandinGame(const StandinOptions& options, const CStandinLog& log, Clients& clients)
    : m_options(options), m_log(log), m_clients(clients) {}

// The client starts at LoginStep::Name, so the first line it sends after the prompt is taken as a
// name.
void CStandinGame::OnConnect(CStandinClient& client) {
    OpenNegotiation(client);
    client.Send(BANNER);
    AskName(client);
}

void CStandinGame::AskName(CStandinClient& client) {
    client.Send(std::string(ansi::BRIGHT_WHITE) + "By what name are you known? " + ansi::RESET);
}

// The text of the password line is never looked at. Only playing lines are counted for score and
// logged, and SendVitals follows every command, flood and quit included.
void CStandinGame::OnLine(CStandinClient& client, const std::string& line) {
    switch (client.step) {
    case LoginStep::Name:
        TakeName(client, line);
        break;
    case LoginStep::Password:
        TakePassword(client);
        break;
    case LoginStep::Playing:
        ++client.commands;
        m_log.Detail(client.name + ": " + line);
        Command(client, line);
        SendVitals(client);
        break;
    }
}

// Clients still at the name step hold no name yet and are skipped, as is the asker. A client
// waiting at the password prompt already holds its name. Names are compared after TakeName has
// normalised them.
bool CStandinGame::NameInUse(std::string_view name, const CStandinClient& except) const {
    return std::any_of(m_clients.begin(), m_clients.end(), [&](const auto& other) {
        return other.get() != &except && other->step != LoginStep::Name && other->name == name;
    });
}

void CStandinGame::TakeName(CStandinClient& client, const std::string& line) {
    std::string name = Trim(line);
    // The & 0xFF keeps bytes above 127 from reaching isalpha as negative values. An empty line
    // passes this test and is then refused by the length check.
    const bool letters =
        std::all_of(name.begin(), name.end(), [](char c) { return std::isalpha(c & 0xFF); });
    if (!letters || name.size() < MIN_NAME || name.size() > MAX_NAME) {
        client.Send("Names are 2 to 12 letters, nothing else.\r\n");
        AskName(client);
        return;
    }
    // Names are stored as one capital followed by lower case, so "aLiCE" becomes "Alice" and the
    // uniqueness check ignores case. name[0] exists because the length is at least 2.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c & 0xFF)); });
    name[0] = static_cast<char>(std::toupper(name[0] & 0xFF));
    if (NameInUse(name, client)) {
        client.Send("Someone by that name is already in Thistlemere.\r\n");
        AskName(client);
        return;
    }
    client.name = name;
    client.step = LoginStep::Password;
    // The client stops showing what is typed until the password is in.
    client.Send(TelnetCommand(WILL, TELOPT_ECHO));
    client.Send("Password (anything will do): ");
}

void CStandinGame::TakePassword(CStandinClient& client) {
    // Echo is handed back to the client. The line end takes the place of the Enter the player
    // typed without echo.
    client.Send(TelnetCommand(WONT, TELOPT_ECHO));
    client.Send("\r\n");
    client.step = LoginStep::Playing;
    client.room = START_ROOM;
    m_log.Info("client " + std::to_string(client.Id()) + " is " + client.name);
    client.Send(std::string(ansi::BRIGHT_YELLOW) + "Welcome to Thistlemere, " + client.name + "!" +
                ansi::RESET + " Type " + ansi::BRIGHT_WHITE + "help" + ansi::RESET +
                " for the commands.\r\n\r\n");
    // Others in the room hear of the arrival first; Look then lists them to the newcomer.
    ToRoom(client.room, client,
           std::string(ansi::GREEN) + client.name + " appears beside the lamp." + ansi::RESET);
    Look(client);
    SendVitals(client);
    Prompt(client);
}

void CStandinGame::Prompt(CStandinClient& client) {
    client.Send(PROMPT);
}

void CStandinGame::Command(CStandinClient& client, std::string_view line) {
    const std::string trimmed = Trim(line);
    // A leading apostrophe is say without the word, so "'hi there" says "hi there".
    if (!trimmed.empty() && trimmed[0] == '\'') {
        Say(client, std::string_view(trimmed).substr(1));
        Prompt(client);
        return;
    }
    const std::size_t space = trimmed.find(' ');
    std::string verb = trimmed.substr(0, space);
    std::transform(verb.begin(), verb.end(), verb.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c & 0xFF)); });
    // Only the first word picks the command, and it is lower-cased, so "LOOK" works and "look
    // north" is a plain look. The rest, trimmed, is the argument.
    const std::string argument = space == std::string::npos ? "" : Trim(trimmed.substr(space));

    if (verb.empty()) {
        // An empty line just gets a fresh prompt.
    } else if (verb == "look" || verb == "l") {
        Look(client);
    } else if (const auto direction = ParseDirection(verb)) {
        Move(client, *direction);
    } else if (verb == "say") {
        Say(client, argument);
    } else if (verb == "who") {
        Who(client);
    } else if (verb == "score") {
        Score(client);
    } else if (verb == "help") {
        Help(client);
    } else if (verb == "ring") {
        Ring(client);
    } else if (verb == "compress") {
        Compress(client, argument);
    } else if (verb == "flood") {
        Flood(client, argument);
        return; // the prompt follows the last flood line
    } else if (verb == "quit") {
        Quit(client);
        return;
    } else {
        client.Send("Huh? Type " + std::string(ansi::BRIGHT_WHITE) + "help" + ansi::RESET +
                    " for the commands.\r\n");
    }
    // Every other branch, an unknown word included, ends with a fresh prompt.
    Prompt(client);
}

void CStandinGame::Look(CStandinClient& client) {
    const StandinRoom& room = WorldRoom(client.room);
    // A client that reports its width gets the description wrapped to it.
    const std::string description = client.columns > 0 ? WrapText(room.description, client.columns)
                                                       : std::string(room.description) + "\r\n";
    std::string text =
        std::string(ansi::BRIGHT_YELLOW) + room.name + ansi::RESET + "\r\n" + description;
    // Some rooms add a colour or map show after the description. The colour shows get the reported
    // width, which is 0 when the client has not sent one.
    if (room.show == RoomShow::Palette256) {
        text += PaletteShow(client.columns);
    } else if (room.show == RoomShow::TrueColour) {
        text += TrueColourShow(client.columns);
    } else if (room.show == RoomShow::Utf8Map) {
        text += Utf8MapShow();
    }
    text += std::string(ansi::BRIGHT_CYAN) + "[Exits:";
    bool any = false;
    // Exits are listed in direction order, and a room with none says so.
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        if (room.exits[static_cast<std::size_t>(d)] != NO_EXIT) {
            text += std::string(" ") + DirectionName(static_cast<Direction>(d));
            any = true;
        }
    }
    text += any ? "]" : " none]";
    text += std::string(ansi::RESET) + "\r\n";
    // Only other playing clients in this room are listed; a client still logging in is not shown.
    for (const auto& other : m_clients) {
        if (other.get() != &client && other->step == LoginStep::Playing &&
            other->room == client.room) {
            text += std::string(ansi::GREEN) + other->name + " is here." + ansi::RESET + "\r\n";
        }
    }
    client.Send(text);
}

void CStandinGame::Move(CStandinClient& client, int direction) {
    // The exit table holds the target room, or NO_EXIT, for each direction.
    const int target = WorldRoom(client.room).exits[static_cast<std::size_t>(direction)];
    if (target == NO_EXIT) {
        client.Send("You cannot go that way.\r\n");
        return;
    }
    const auto way = static_cast<Direction>(direction);
    // The leaving notice goes to the old room before room changes, and the arrival notice goes to
    // the new room after; the mover gets neither. Walking north is announced as arriving from the
    // south.
    ToRoom(client.room, client,
           std::string(ansi::GREEN) + client.name + " leaves " + DirectionName(way) + "." +
               ansi::RESET);
    client.room = target;
    ToRoom(client.room, client,
           std::string(ansi::GREEN) + client.name + " arrives from the " +
               DirectionName(Opposite(way)) + "." + ansi::RESET);
    Look(client);
}

void CStandinGame::Say(CStandinClient& client, std::string_view text) {
    std::string said = Trim(text);
    // Bytes below a space, ESC and line ends among them, are removed, so nothing typed can move
    // others' cursors or change their colours. The cut to MAX_SAY comes after this.
    std::erase_if(said, [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (said.size() > MAX_SAY) {
        said.resize(MAX_SAY);
    }
    // If nothing is left after cleaning, nothing is said to anyone.
    if (said.empty()) {
        client.Send("Say what?\r\n");
        return;
    }
    client.Send(std::string(ansi::MAGENTA) + "You say '" + said + "'" + ansi::RESET + "\r\n");
    ToRoom(client.room, client,
           std::string(ansi::MAGENTA) + client.name + " says '" + said + "'" + ansi::RESET);
}

void CStandinGame::ToRoom(int room, const CStandinClient& except, const std::string& text) {
    for (const auto& other : m_clients) {
        // The sender is skipped, and so is any client that is not yet playing.
        if (other.get() != &except && other->step == LoginStep::Playing && other->room == room) {
            // Their prompt is redrawn below the news.
            other->Send("\r\n" + text + "\r\n");
            Prompt(*other);
        }
    }
}

void CStandinGame::Who(CStandinClient& client) {
    std::string text =
        std::string(ansi::BRIGHT_WHITE) + "Wanderers in Thistlemere:" + ansi::RESET + "\r\n";
    // The count includes the asker; a count of one gets the singular.
    int count = 0;
    for (const auto& other : m_clients) {
        if (other->step == LoginStep::Playing) {
            text += std::string("  ") + ansi::CYAN + other->name + ansi::RESET + ", in " +
                    WorldRoom(other->room).name + "\r\n";
            ++count;
        }
    }
    text += std::to_string(count) + (count == 1 ? " wanderer.\r\n" : " wanderers.\r\n");
    client.Send(text);
}

void CStandinGame::Score(CStandinClient& client) {
    // connectedAt is set when the client object is made, so this is whole seconds since then.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - client.connectedAt)
                             .count();
    std::string text =
        std::string(ansi::BRIGHT_WHITE) + client.name + ansi::RESET +
        ", wanderer of Thistlemere\r\n" + "  Connected for " + std::to_string(seconds) +
        " seconds, " + std::to_string(client.commands) + " commands typed.\r\n" +
        "  Terminal type: " + (client.terminalType.empty() ? "not told" : client.terminalType) +
        "\r\n" + "  Window size: " +
        (client.columns > 0
             ? std::to_string(client.columns) + " columns, " + std::to_string(client.rows) + " rows"
             : std::string("not told")) +
        "\r\n";
    // The counters belong to the compressor and Start does not reset them, so they cover every
    // stream this client has had. The version label follows mccpV2Agreed alone.
    if (client.Compressing()) {
        const CStandinCompressor& c = client.Compressor();
        text += "  Compression: " + std::string(client.mccpV2Agreed ? "MCCP v2" : "MCCP v1") +
                ", " + std::to_string(c.BytesIn()) + " bytes sent as " +
                std::to_string(c.BytesOut()) + ".\r\n";
    } else {
        text += "  Compression: off.\r\n";
    }
    client.Send(text);
}

void CStandinGame::Ring(CStandinClient& client) {
    // The sound is the one the client server hands out (binary/wav/bell.wav), so a client
    // that fetched it plays it; the tag is the game's sound protocol, on a line of its own.
    client.Send("You ring the little bell on the lamp post.\r\n!!SOUND(bell.wav T=wav)\r\n");
}

void CStandinGame::Help(CStandinClient& client) {
    const std::string w = ansi::BRIGHT_WHITE;
    const std::string r = ansi::RESET;
    // Spaces pad each command to one column. The text is fixed and sent without a prompt, which
    // Command adds.
    client.Send(w + "Commands" + r + "\r\n" + "  " + w + "look" + r +
                "                 the room around you\r\n" + "  " + w + "n e s w u d" + r +
                "          walk (or north, east, ...)\r\n" + "  " + w + "say <text>" + r + ", " +
                w + "'<text>" + r + "  talk to the room\r\n" + "  " + w + "who" + r +
                "                  who is about\r\n" + "  " + w + "score" + r +
                "                your own details\r\n" + "  " + w + "ring" + r +
                "                 ring the lamp post's bell (a sound)\r\n" + "  " + w +
                "compress on|off" + r + "      start or end the compressed stream\r\n" + "  " + w +
                "flood <n>" + r + "            n lines of coloured text, as fast as can be\r\n" +
                "  " + w + "quit" + r + "                 leave\r\n");
}

void CStandinGame::Flood(CStandinClient& client, std::string_view argument) {
    std::uint64_t lines = 0;
    // The whole argument must be digits: "10x", an empty argument, 0 and a number too big for 64
    // bits all get the usage line.
    const auto [end, ec] =
        std::from_chars(argument.data(), argument.data() + argument.size(), lines);
    if (ec != std::errc{} || end != argument.data() + argument.size() || lines == 0) {
        client.Send("Usage: flood <number of lines>\r\n");
        Prompt(client);
        return;
    }
    // The count is capped at MAX_FLOOD_LINES, and floodLine restarts so the lines are numbered
    // from 1.
    client.floodLeft = std::min(lines, MAX_FLOOD_LINES);
    client.floodLine = 0;
    client.floodStart = std::chrono::steady_clock::now();
    PumpFlood(client);
}

void CStandinGame::PumpFlood(CStandinClient& client) {
    std::string batch;
    // The check adds the bytes already queued to the size of this batch. A client already holding
    // FLOOD_LOW_WATER bytes or more gets nothing on this call, and the flood waits.
    while (client.floodLeft > 0 && client.OutputSize() + batch.size() < FLOOD_LOW_WATER) {
        batch += FloodLine(++client.floodLine);
        --client.floodLeft;
    }
    if (!batch.empty()) {
        client.Send(batch);
        // The prompt and the rate log come once, with the batch that sends the last line.
        if (client.floodLeft == 0) {
            Prompt(client);
            LogFloodRate(client);
        }
    }
}

void CStandinGame::LogFloodRate(const CStandinClient& client) {
    // The last batch has been handed to the socket: the client has taken all but what
    // the socket buffers hold, so over a long flood this is the rate it shows text at.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - client.floodStart;
    // The floor keeps a flood that finished within the clock's resolution from dividing by zero.
    // Example: 100000 lines in 0.5 s log 200000 lines/s.
    const double seconds = std::max(took.count(), 1e-6);
    const auto perSecond =
        static_cast<std::uint64_t>(static_cast<double>(client.floodLine) / seconds);
    m_log.Info("client " + std::to_string(client.Id()) + " flood of " +
               std::to_string(client.floodLine) + " lines sent in " + std::to_string(seconds) +
               " s: " + std::to_string(perSecond) + " lines/s");
}

void CStandinGame::Quit(CStandinClient& client) {
    // The farewell is sent before the stream ends, so it is compressed with the rest and followed
    // by the end of the stream; no prompt follows.
    client.Send(std::string(ansi::CYAN) + "The lamp on the green flickers as you go. Farewell, " +
                client.name + "." + ansi::RESET + "\r\n");
    client.EndCompression();
    client.quitting = true;
}

void CStandinGame::OnDisconnect(CStandinClient& client) {
    // A client that never finished logging in was never announced, so its leaving is not announced
    // either.
    if (client.step != LoginStep::Playing) {
        return;
    }
    m_log.Info("client " + std::to_string(client.Id()) + " (" + client.name + ") left");
    client.step = LoginStep::Name; // no longer listed or told anything
    // ToRoom skips this client by address as well. With its step reset it is also out of Who, Look
    // and the name check, so its name is free again.
    ToRoom(client.room, client,
           std::string(ansi::GREEN) + client.name + " fades into the evening mist." + ansi::RESET);
}
