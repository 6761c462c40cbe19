#pragma once

#include "StandinCompressor.h"
#include "StandinTelnetReader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class LoginStep { Name, Password, Playing };

// One connected player: the socket, what it has sent that is not a full line yet, and
// what we have to send it (already compressed when compression is on).
class CStandinClient {
public:
    // A reader this far behind is dropped rather than buffered for ever.
    static constexpr std::size_t MAX_OUTPUT = 1u << 20;
    // A line longer than this is cut; the rest up to the line end is ignored.
    static constexpr std::size_t MAX_LINE = 1024;

    CStandinClient(int fd, int id);
    ~CStandinClient();
    CStandinClient(const CStandinClient&) = delete;
    CStandinClient& operator=(const CStandinClient&) = delete;

    int Fd() const { return m_fd; }
    int Id() const { return m_id; }

    // Text and telnet bytes for the client; compressed when a stream is running.
    void Send(std::string_view bytes);
    // Bytes that must leave uncompressed (the start sequence itself).
    void SendPlain(std::string_view bytes);
    // Starts a compressed stream after the given start sequence; ends the current one.
    bool StartCompression(std::string_view startSequence);
    void EndCompression();
    bool Compressing() const { return m_compressor.Active(); }
    const CStandinCompressor& Compressor() const { return m_compressor; }

    // Feeds received bytes; complete lines are then taken with NextLine.
    void Receive(const std::uint8_t* bytes, std::size_t length);
    std::optional<std::string> NextLine();

    // Writes what the socket takes now. False when the peer is gone.
    bool Flush();
    bool WantsWrite() const { return !m_output.empty(); }
    std::size_t OutputSize() const { return m_output.size(); }
    bool Overflowed() const { return m_overflow; }

    CStandinTelnetReader telnet;

    // Game state, kept by the game.
    LoginStep step = LoginStep::Name;
    std::string name;
    std::string terminalType;
    int room = 0;
    unsigned commands = 0;
    bool mccpV1Agreed = false;
    bool mccpV2Agreed = false;
    bool ttypeRequested = false;
    bool gmcpAgreed = false;
    // The window size the client reports (NAWS); 0 until it does.
    bool nawsAgreed = false;
    int columns = 0;
    int rows = 0;
    bool quitting = false;
    std::uint64_t floodLeft = 0;
    std::uint64_t floodLine = 0;
    // When the running flood began, for the rate logged at its end.
    std::chrono::steady_clock::time_point floodStart;
    std::chrono::steady_clock::time_point connectedAt = std::chrono::steady_clock::now();

private:
    void Queue(std::string_view bytes);

    int m_fd;
    int m_id;
    std::string m_input;
    std::size_t m_lineLength = 0;
    bool m_skipToLineEnd = false;
    std::string m_output;
    bool m_overflow = false;
    CStandinCompressor m_compressor;
};
