// The versioned list files: aliases, triggers, groups, events, variables, statlets.
#include "fuzz_profile_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzProfileFile(data, size,
                    {ProfileFile::Aliases, ProfileFile::Triggers, ProfileFile::TriggerGroups,
                     ProfileFile::Events, ProfileFile::Vars, ProfileFile::Statlets});
    return 0;
}
