#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A zlib deflate stream as a server writes it: each Write is flushed so that the client
// can show it at once, Finish ends the stream.
class DeflateWriter {
public:
    DeflateWriter() {
        if (deflateInit(&m_z, Z_DEFAULT_COMPRESSION) != Z_OK) {
            throw std::runtime_error("deflateInit failed");
        }
    }
    ~DeflateWriter() { deflateEnd(&m_z); }
    DeflateWriter(const DeflateWriter&) = delete;
    DeflateWriter& operator=(const DeflateWriter&) = delete;

    std::string Write(std::string_view text, int flush = Z_SYNC_FLUSH) {
        std::string out;
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        m_z.avail_in = static_cast<uInt>(text.size());
        unsigned char block[16384];
        int result = Z_OK;
        do {
            m_z.next_out = block;
            m_z.avail_out = sizeof block;
            result = deflate(&m_z, flush);
            out.append(reinterpret_cast<char*>(block), sizeof block - m_z.avail_out);
        } while (m_z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return out;
    }
    std::string Finish(std::string_view text = {}) { return Write(text, Z_FINISH); }

private:
    z_stream m_z{};
};
