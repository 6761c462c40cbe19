// Saves two large profiles over each other until it is killed. Usage:
// save-loop INSTALL_DIR PROFILE. One byte on standard output says the first save began.
#include "LargeProfile.h"

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    CZezConfig variants[2];
    for (int i = 0; i < 2; ++i) {
        FillLargeProfile(variants[i], i + 1);
        variants[i].SetProfile(argv[1], argv[2]);
    }
    const char ready = '!';
    if (::write(STDOUT_FILENO, &ready, 1) != 1) {
        return 1;
    }
    for (;;) {
        for (CZezConfig& config : variants) {
            config.SaveConfig();
        }
    }
}
