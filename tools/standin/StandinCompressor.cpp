/*
 * Wraps a zlib deflate stream for one client. Start initialises it, Write compresses with a sync
 * flush so each chunk can be decoded as it arrives, and Finish writes the end of the stream and
 * frees it. Deflate does the work for both and keeps byte counters that Start does not reset.
 */
#include "StandinCompressor.h"

#include <zlib.h>

#include <array>

namespace {

constexpr std::size_t DEFLATE_BLOCK = 16384;

} // namespace

CStandinCompressor::CStandinCompressor() : m_z(std::make_unique<z_stream>()) {}

CStandinCompressor::~CStandinCompressor() {
    if (m_active) {
        deflateEnd(m_z.get());
    }
}

// Start on a running stream keeps that stream. Otherwise the stream is zeroed, which gives zlib
// its default allocators, before deflateInit runs.
bool CStandinCompressor::Start() {
    if (m_active) {
        return true;
    }
    *m_z = z_stream{};
    if (deflateInit(m_z.get(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        return false;
    }
    m_active = true;
    return true;
}

bool CStandinCompressor::Write(std::string_view text, std::string& out) {
    return Deflate(text, Z_SYNC_FLUSH, out);
}

bool CStandinCompressor::Finish(std::string& out) {
    const bool ok = Deflate({}, Z_FINISH, out);
    // The stream is freed and marked inactive even when the last deflate failed.
    deflateEnd(m_z.get());
    m_active = false;
    return ok;
}

bool CStandinCompressor::Deflate(std::string_view text, int flush, std::string& out) {
    if (!m_active) {
        return false;
    }
    z_stream& z = *m_z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    std::array<Bytef, DEFLATE_BLOCK> block;
    int result = Z_OK;
    // A full 16 KiB block means more output may be pending. With Z_FINISH the loop also runs on
    // until the end marker is out.
    do {
        z.next_out = block.data();
        z.avail_out = static_cast<uInt>(block.size());
        result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) {
            return false;
        }
        const std::size_t produced = block.size() - z.avail_out;
        out.append(reinterpret_cast<const char*>(block.data()), produced);
        m_bytesOut += produced;
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    m_bytesIn += text.size();
    return true;
}
