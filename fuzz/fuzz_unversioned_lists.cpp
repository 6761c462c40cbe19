// The unversioned list files and tables: gags, hilites, nicks, keys, buttons, AFK text.
#include "fuzz_profile_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzProfileFile(data, size,
                    {ProfileFile::Gags, ProfileFile::Hilites, ProfileFile::Nicks,
                     ProfileFile::FKeys, ProfileFile::NumPadKeys, ProfileFile::CustomButtons,
                     ProfileFile::Afk});
    return 0;
}
