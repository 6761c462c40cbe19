/*
 * Serves the client protocol on a second port from its own thread: framed dblocks come in and
 * canned replies with a little game content go out. Listen binds the socket and Start launches
 * Run. Run polls the listener and the clients, feeds bytes through each client's CDBlockReader and
 * passes every finished block to Handle. Handle answers fixed requests itself and hands the rest
 * to OnBoardRequest, which reads and edits the in-memory boards. After Start, clients and boards
 * are used only by that thread.
 */
#include "StandinSide.h"

#include "StandinListener.h"

#include "StandinWorld.h"
#include "sidechannel/MessageTypes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t READ_SIZE = 4096;
constexpr std::size_t HELP_ENTRY_SIZE = 64;
constexpr std::size_t BOARD_NAME_SIZE = 140;
constexpr std::size_t HEADING_SIZE = 128;
constexpr std::size_t SOUND_NAME_SIZE = 64;
// The map is a 22 by 22 grid, sent as 484 four-byte cells.
constexpr int MAP_SIZE = 22;
constexpr int PLAYER_LEVEL = 5;

// Map cell codes: the client only colours them.
constexpr std::int32_t CELL_EMPTY = 0;
constexpr std::int32_t CELL_ROOM = 1;
constexpr std::int32_t CELL_PATH = 2;
constexpr std::int32_t CELL_HERE = 3;

// Where each room of the hamlet sits on the map grid (row, column).
constexpr std::array<std::array<int, 2>, 11> ROOM_CELLS = {{
    {10, 10}, // the green
    {7, 10},  // Coppersmith Row
    {10, 13}, // the inn
    {9, 14},  // its loft
    {13, 10}, // the bridge
    {16, 10}, // the fen
    {10, 7},  // the chapel
    {11, 6},  // the undercroft
    {7, 13},  // the dyers' yard
    {4, 10},  // the glasshouse
    {13, 13}, // the wayfarers' lodge
}};

struct HelpTopic {
    const char* name;
    const char* text;
};

// Topics in index order; the index reply lists their names, and a file request must match a name
// exactly.
constexpr std::array<HelpTopic, 3> HELP = {{
    {"walking",
     "\x1b[1mWALKING\x1b[0m\r\nType a direction (north, east, south, west, up, down) or its "
     "first letter.\r\n"},
    {"say", "\x1b[1mSAY\x1b[0m\r\nsay <text> speaks to everyone in the room.\r\n"},
    {"channels",
     "\x1b[1mCHANNELS\x1b[0m\r\ngossip and ooc reach the whole hamlet; their lines appear in "
     "the channel panel.\r\n"},
}};

constexpr std::string_view SOUND_NAME = "wav/bell.wav";
constexpr std::array<std::string_view, 2> SOUND_LIST = {"bell.wav", "heron.wav"};

// Copies at most width-1 bytes and pads with NULs to exactly width, so each record ends in at
// least one NUL. For example, "walking" at width 64 gives 7 letters and 57 NULs.
std::string Fixed(std::string_view text, std::size_t width) {
    std::string record(text.substr(0, width - 1));
    record.resize(width, '\0');
    return record;
}

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
std::string U32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

CClientDBlock Block(std::uint32_t type, std::string_view text1 = {}, std::string_view payload = {},
                    std::string_view text2 = {}) {
    CClientDBlock block = CClientDBlock::Make(type, text1, text2);
    block.payload.assign(payload.begin(), payload.end());
    return block;
}

// A short bell tone as a WAV file: 8-bit mono, 8 kHz.
std::string BellWave() {
    constexpr std::uint32_t RATE = 8000;
    // A quarter second: 2000 samples at 8000 a second, an 880 Hz sine centred on 128 (silence for
    // unsigned 8-bit) and fading linearly, so values stay between 38 and 218.
    constexpr std::uint32_t SAMPLES = RATE / 4;
    constexpr double PITCH = 880.0;
    constexpr double TWO_PI = 6.283185307179586;
    constexpr double MIDDLE = 128.0;
    constexpr double LOUDNESS = 90.0;
    std::string samples;
    for (std::uint32_t i = 0; i < SAMPLES; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / SAMPLES;
        samples.push_back(static_cast<char>(static_cast<std::uint8_t>(
            MIDDLE + LOUDNESS * fade * std::sin(TWO_PI * PITCH * i / RATE))));
    }
    // The 16-byte fmt chunk holds PCM format 1, one channel and the sample rate. The byte rate
    // equals the rate because each sample is one byte, and block align is 1 with 8 bits per
    // sample.
    const std::string fmt =
        U32(16) + std::string("\1\0\1\0", 4) + U32(RATE) + U32(RATE) + std::string("\1\0\x08\0", 4);
    // The RIFF size counts everything after it: 4 for WAVE, 8 for the fmt header, 16 for fmt, 8
    // for the data header and 2000 samples, 2036 in all.
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + samples.size())) +
           "WAVEfmt " + fmt + "data" + U32(SAMPLES) + samples;
}

std::string MapGrid() {
    std::array<std::int32_t, MAP_SIZE * MAP_SIZE> cells{};
    cells.fill(CELL_EMPTY);
    const auto at = [&](int row, int column) -> std::int32_t& {
        return cells[static_cast<std::size_t>(row * MAP_SIZE + column)];
    };
    // ROOM_CELLS is indexed by room number, so the world must have at most 11 rooms, in this
    // order.
    for (int room = 0; room < WorldRoomCount(); ++room) {
        const auto [row, column] = ROOM_CELLS[static_cast<std::size_t>(room)];
        // A path towards each exit that stays on the same row or column.
        for (int exit : WorldRoom(room).exits) {
            if (exit == NO_EXIT) {
                continue;
            }
            const auto [toRow, toColumn] = ROOM_CELLS[static_cast<std::size_t>(exit)];
            // Path cells lie strictly between the two rooms: rooms at (10,10) and (10,13) mark
            // columns 11 and 12. Exits whose ends share neither row nor column draw nothing.
            if (toRow == row) {
                for (int c = std::min(column, toColumn) + 1; c < std::max(column, toColumn); ++c) {
                    at(row, c) = CELL_PATH;
                }
            } else if (toColumn == column) {
                for (int r = std::min(row, toRow) + 1; r < std::max(row, toRow); ++r) {
                    at(r, column) = CELL_PATH;
                }
            }
        }
        at(row, column) = room == START_ROOM ? CELL_HERE : CELL_ROOM;
    }
    std::string bytes;
    // Cells go out row-major (row*22 + column), each as four little-endian bytes.
    for (const std::int32_t cell : cells) {
        bytes += U32(static_cast<std::uint32_t>(cell));
    }
    return bytes;
}

} // namespace

// One connection. It owns fd and closes it when destroyed, and it holds its own reader, so framing
// state is kept apart for each client.
struct CStandinSide::Client {
    int fd = -1;
    int id = 0;
    std::string name;
    CDBlockReader reader;

    ~Client() { close(fd); }
    bool Send(const CClientDBlock& block) const {
        const std::vector<std::uint8_t> frame = EncodeFrame(block);
        std::size_t sent = 0;
        while (sent < frame.size()) {
            // Loops because send may take only part of the frame. MSG_NOSIGNAL turns a write to a
            // closed peer into an error return instead of SIGPIPE, and any failure other than
            // EINTR returns false.
            const ssize_t n = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
};

CStandinSide::CStandinSide(const CStandinLog& log) : m_log(log) {
    // Two boards, numbered 1 and 2, live only in memory and change through posts and deletions.
    m_boards = {
        {1,
         "Village Notices",
         {{"Lost: one copper owl", "It flew off Coppersmith Row. Reward in pears.\r\n"},
          {"Harvest supper", "Friday at the Sleepy Heron. Bring a lantern.\r\n"}}},
        {2, "Bridge Gossip", {{"Who keeps ringing the bell?", "It only rings for good news.\r\n"}}},
    };
}

CStandinSide::~CStandinSide() {
    // The thread is joined before the clients and the listener are closed, because Run still polls
    // them. It sees m_stop within one POLL_MS wait.
    m_stop.store(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_clients.clear();
    if (m_listenFd >= 0) {
        close(m_listenFd);
    }
}

bool CStandinSide::Listen(const std::string& bindAddress, std::uint16_t port, std::string& error) {
    // OpenListener also fills m_port with the bound port. On failure m_listenFd holds the negative
    // result.
    m_listenFd = OpenListener(bindAddress, port, LISTEN_BACKLOG, false, m_port, error);
    return m_listenFd >= 0;
}

void CStandinSide::Start() {
    // The thread takes no SIGINT or SIGTERM: they must reach the main thread, whose poll they
    // interrupt to stop the server. It inherits the mask in force when it starts.
    sigset_t stopSignals;
    sigset_t previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    // The old mask comes back right after the thread is created, so only the new thread keeps
    // SIGINT and SIGTERM blocked.
    m_thread = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void CStandinSide::Run() {
    std::vector<pollfd> fds;
    while (!m_stop.load()) {
        fds.clear();
        fds.push_back({m_listenFd, POLLIN, 0});
        for (const auto& client : m_clients) {
            fds.push_back({client->fd, POLLIN, 0});
        }
        // A timeout or poll error just starts another round, which is where m_stop is checked.
        if (poll(fds.data(), fds.size(), POLL_MS) <= 0) {
            continue;
        }
        // Walks from the last client down to entry 1, so erasing m_clients[i-1] never shifts a
        // client still to be visited. Entry i matches client i-1 because entry 0 is the listener.
        for (std::size_t i = fds.size() - 1; i >= 1; --i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !Read(*m_clients[i - 1])) {
                m_log.Info("client server: client " + std::to_string(m_clients[i - 1]->id) +
                           " left");
                m_clients.erase(m_clients.begin() + static_cast<long>(i - 1));
            }
        }
        // Accepting after the reads means a new client joins the poll set in the next round.
        if ((fds[0].revents & POLLIN) != 0) {
            Accept();
        }
    }
}

void CStandinSide::Accept() {
    // Takes one connection per ready round and ignores the peer address. The socket is left in
    // blocking mode.
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // A function-local static, so ids keep counting across every instance of this class.
    static int nextId = 1;
    auto client = std::make_unique<Client>();
    client->fd = fd;
    client->id = nextId++;
    m_log.Info("client server: client " + std::to_string(client->id) + " connected");
    m_clients.push_back(std::move(client));
}

bool CStandinSide::Read(Client& client) {
    std::array<std::uint8_t, READ_SIZE> buffer;
    const ssize_t got = recv(client.fd, buffer.data(), buffer.size(), 0);
    // Zero bytes (peer closed) or any error except EINTR drops the client.
    if (got <= 0) {
        return got < 0 && errno == EINTR;
    }
    std::size_t offset = 0;
    // Feed may use only part of the buffer, so the rest is offered again until every byte is used.
    // Each finished block is handled at once, and a bad length drops the client.
    while (offset < static_cast<std::size_t>(got)) {
        std::size_t used = 0;
        const CDBlockReader::Status status = client.reader.Feed(
            buffer.data() + offset, static_cast<std::size_t>(got) - offset, used);
        offset += used;
        if (status == CDBlockReader::Status::BadLength) {
            return false;
        }
        if (status == CDBlockReader::Status::Block) {
            Handle(client, client.reader.Take());
        }
    }
    return true;
}

CStandinSide::Board* CStandinSide::FindBoard(int number) {
    for (Board& board : m_boards) {
        if (static_cast<int>(board.number) == number) {
            return &board;
        }
    }
    return nullptr;
}

void CStandinSide::Handle(Client& client, const CClientDBlock& block) {
    m_log.Detail("client server: client " + std::to_string(client.id) + " sent type " +
                 std::to_string(block.type) + " \"" + block.Text1() + "\"");
    switch (block.type) {
    case dblock::LOGIN_REQUEST:
        OnLogin(client, block);
        break;
    case dblock::SOUND_REQUEST:
        // Only the exact name wav/bell.wav is served here, and any other name gets a text message.
        // A download request, below, returns the bell for any name.
        if (block.Text1() == SOUND_NAME) {
            client.Send(Block(dblock::SOUND_FILE, SOUND_NAME, BellWave()));
        } else {
            client.Send(Block(dblock::TEXT_MESG, "No such sound: " + block.Text1()));
        }
        break;
    case dblock::PING:
        client.Send(Block(dblock::PING_RESPONSE));
        break;
    case dblock::EDITED_TEXT:
        client.Send(Block(dblock::TEXT_MESG, "Your plan is saved."));
        break;
    case dblock::HELP_INDEX_REQUEST: {
        std::string entries;
        for (const HelpTopic& topic : HELP) {
            entries += Fixed(topic.name, HELP_ENTRY_SIZE);
        }
        // Text1 gives the record size and count, here "64 3", and the payload holds three 64-byte
        // names.
        client.Send(Block(dblock::HELPINDEX_REPLY,
                          std::to_string(HELP_ENTRY_SIZE) + " " + std::to_string(HELP.size()),
                          entries));
        break;
    }
    case dblock::HELP_FILE_REQUEST:
        for (const HelpTopic& topic : HELP) {
            if (block.Text1() == topic.name) {
                client.Send(Block(dblock::HELPFILE_REPLY, topic.name, topic.text));
            }
        }
        break;
    case dblock::SOUND_LIST_REQUEST: {
        std::string names;
        for (const std::string_view name : SOUND_LIST) {
            names += Fixed(name, SOUND_NAME_SIZE);
        }
        // Text1 is the count "2" and the payload holds two 64-byte names, 128 bytes.
        client.Send(Block(dblock::SOUNDLIST_RESPONSE, std::to_string(SOUND_LIST.size()), names));
        break;
    }
    case dblock::SOUND_DOWNLOAD_REQUEST:
        client.Send(Block(dblock::SOUNDFILE_RESPONSE, block.Text1(), BellWave()));
        break;
    default:
        OnBoardRequest(client, block);
        break;
    }
}

void CStandinSide::OnLogin(Client& client, const CClientDBlock& block) {
    // An empty login name becomes "stranger"; the stored name also signs board posts.
    client.name = block.Text1().empty() ? "stranger" : block.Text1();
    m_log.Info("client server: client " + std::to_string(client.id) + " logged in as " +
               client.name);
    client.Send(Block(dblock::TEXT_MESG, "Welcome to Thistlemere, " + client.name + "."));
    client.Send(Block(dblock::DATETIME, "Midsummer's Day", "the hour of the heron"));
    client.Send(Block(dblock::LEVELREPORT, std::to_string(PLAYER_LEVEL)));
    client.Send(Block(dblock::WHO_LIST, "",
                      "\x1b[1;33mPlayers in Thistlemere\x1b[0m\r\n  " + client.name +
                          " the Wanderer\r\n  Old Maud the Lamplighter\r\n"));
    client.Send(Block(dblock::CHANNEL_TXT, "",
                      "\x1b[32m[gossip]\x1b[0m Old Maud: The lamp needs oil again.\r\n"));
    client.Send(Block(dblock::CHANNEL_TXT, "",
                      "\x1b[36m[ooc]\x1b[0m Old Maud: welcome, " + client.name + "!\r\n"));
    client.Send(
        Block(dblock::INV_LIST, "", "You are carrying:\r\n  a brass lantern\r\n  three pears\r\n"));
    client.Send(Block(dblock::EQ_LIST, "",
                      "You are using:\r\n  <worn on body>  a patched cloak\r\n"
                      "  <held>          a walking stick\r\n"));
    // The payload is the 1936-byte grid, with the start room marked.
    client.Send(Block(dblock::MAPINFO, "", MapGrid()));
    client.Send(Block(dblock::IDINFO, "brass lantern",
                      "Object 'brass lantern' is a light source.\r\nIt weighs 2 pounds and "
                      "burns for 48 hours.\r\n"));
    client.Send(Block(dblock::SOUND_QUERY, SOUND_NAME));
}

void CStandinSide::OnBoardRequest(Client& client, const CClientDBlock& block) {
    const std::string text1 = block.Text1();
    int number = 0;
    int position = -1;
    // Text1 holds "board position", for example "1 0" for the first message on board 1. Fields
    // sscanf cannot read keep 0 and -1, and no board is numbered 0, so requests that need a board
    // then get no reply.
    std::sscanf(text1.c_str(), "%d %d", &number, &position);
    Board* board = FindBoard(number);
    switch (block.type) {
    case dblock::BOARD_INDEX_REQUEST: {
        std::string records;
        for (const Board& b : m_boards) {
            // Each index record is a four-byte number plus a 140-byte name, 144 bytes per board.
            records += U32(b.number) + Fixed(b.name, BOARD_NAME_SIZE);
        }
        client.Send(Block(dblock::BINDEX_REPLY, std::to_string(m_boards.size()), records));
        break;
    }
    case dblock::MESSAGE_INDEX_REQUEST:
        if (board != nullptr) {
            std::string headings;
            for (const Message& message : board->messages) {
                headings += Fixed(message.heading, HEADING_SIZE);
            }
            client.Send(
                Block(dblock::MSGINDEX_REPLY, std::to_string(board->messages.size()), headings));
        }
        break;
    case dblock::READ_MESSAGE:
        if (board != nullptr && position >= 0 &&
            static_cast<std::size_t>(position) < board->messages.size()) {
            client.Send(Block(dblock::MSG_REPLY, "",
                              board->messages[static_cast<std::size_t>(position)].text));
        }
        break;
    // Deleting sends no reply, and later positions shift down by one.
    case dblock::DELETE_MESSAGE:
        if (board != nullptr && position >= 0 &&
            static_cast<std::size_t>(position) < board->messages.size()) {
            board->messages.erase(board->messages.begin() + position);
        }
        break;
    case dblock::POST_MESSAGE:
        if (board != nullptr) {
            // Text2 becomes the heading and the body names the poster; BRDUPDATE tells the client
            // which board changed.
            board->messages.push_back({block.Text2(), "Posted by " + client.name + ".\r\n"});
            client.Send(Block(dblock::BRDUPDATE, std::to_string(board->number)));
        }
        break;
    default:
        break;
    }
}
