// colors.dat and fonts.dat.
#include "fuzz_profile_common.h"

// Hands each input to the shared profile fuzzer for the colour and font files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzProfileFile(data, size, {ProfileFile::Colors, ProfileFile::Fonts});
    return 0;
}
