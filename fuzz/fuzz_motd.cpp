// Arbitrary server bytes, in arbitrary chunk sizes, as the message-of-the-day reply: the
// reader keeps within its limits whatever the lengths claim, and the text and address it
// hands on are safe to show and to check.

#include "motd/MotdReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t MAX_CHUNK = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the chunk size.
    const std::size_t chunk = 1 + (std::size_t{data[0]} | std::size_t{data[1]} << 8) % MAX_CHUNK;
    data += 2;
    size -= 2;

    CMotdReader reader;
    std::size_t used = 0;
    for (std::size_t at = 0; at < size && reader.Status() == CMotdReader::State::Reading;
         at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        used += reader.Feed({data + at, n});
    }
    const MotdReply& reply = reader.Reply();
    if (used > size || reply.address.size() > CMotdReader::ADDRESS_MAX ||
        reply.text.size() > CMotdReader::TEXT_MAX ||
        reply.text.capacity() > CMotdReader::TEXT_MAX + 1 + 32) {
        std::abort();
    }
    const std::string shown = MotdDisplayText(reply.text);
    if (shown.size() > reply.text.size()) {
        std::abort();
    }
    static_cast<void>(IsWebAddress(reply.address));
    static_cast<void>(MotdFieldName(reader.Field()));
    return 0;
}
