// Arbitrary bytes from the client server, in arbitrary piece sizes, through the frame
// reader, and every dblock it yields through the message handlers. Counts and lengths
// must never lead a read past the bytes received, and the block in progress must never
// hold more than was received.

#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"
#include "sidechannel/ClientDBlock.h"
#include "sidechannel/MessageTypes.h"
#include "sidechannel/SideChannel.h"
#include "sidechannel/SideChannelHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t MAX_PIECE = 4096;

class NullSideHost : public SideChannelHost {
public:
    void ShowMessage(std::string_view, bool) override {}
};

// Types that write files: the reader's work on them is fuzzed, the file system is not.
bool WritesFiles(std::uint32_t type) {
    return type == dblock::TEXT_FILE || type == dblock::SOUND_FILE || type == dblock::IDINFO ||
           type == dblock::HELPINDEX_REPLY || type == dblock::SOUND_QUERY;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t piece = 1 + data[0] % MAX_PIECE;
    data += 1;
    size -= 1;

    static CZezConfig config;
    static CPollEventLoop loop(true);
    static NullSideHost host;
    static CSideChannel side(config, host, loop);

    CDBlockReader reader;
    std::size_t received = 0;
    for (std::size_t start = 0; start < size; start += piece) {
        const std::size_t length = std::min(piece, size - start);
        received += length;
        std::size_t offset = 0;
        while (offset < length) {
            std::size_t used = 0;
            const CDBlockReader::Status status =
                reader.Feed(data + start + offset, length - offset, used);
            offset += used;
            if (reader.BodyReceived() > received) {
                std::abort();
            }
            if (status == CDBlockReader::Status::BadLength) {
                return 0;
            }
            if (status == CDBlockReader::Status::Block) {
                const CClientDBlock block = reader.Take();
                if (!WritesFiles(block.type)) {
                    side.OnClientDBlock(block);
                }
            }
        }
    }
    return 0;
}
