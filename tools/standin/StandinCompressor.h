#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

// The deflate side of one client's compressed output: every write is flushed so that the
// client can show it at once; Finish ends the stream and the output is plain again.
class CStandinCompressor {
public:
    CStandinCompressor();
    ~CStandinCompressor();
    CStandinCompressor(const CStandinCompressor&) = delete;
    CStandinCompressor& operator=(const CStandinCompressor&) = delete;

    bool Start();
    bool Active() const { return m_active; }
    // Appends the compressed form of text to out; false when zlib failed.
    bool Write(std::string_view text, std::string& out);
    bool Finish(std::string& out);

    std::uint64_t BytesIn() const { return m_bytesIn; }
    std::uint64_t BytesOut() const { return m_bytesOut; }

private:
    bool Deflate(std::string_view text, int flush, std::string& out);

    std::unique_ptr<z_stream_s> m_z;
    bool m_active = false;
    std::uint64_t m_bytesIn = 0;
    std::uint64_t m_bytesOut = 0;
};
