// dezuzivoz-replay: runs the client's session without a window from scenario files and
// prints every observable event, one line each.

#include "ReplaySession.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_STEP_FAILED = 2;

void Usage() {
    std::cerr << "usage: dezuzivoz-replay [--install-dir DIR] [--profile NAME] [--network] "
                 "[--bench] SCENARIO...\n";
}

} // namespace

int main(int argc, char** argv) {
    bool bench = false;
    bool network = false;
    std::vector<std::string> scenarios;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bench") {
            bench = true;
        } else if (arg == "--install-dir" || arg == "--profile") {
            if (i + 1 >= argc) {
                Usage();
                return EXIT_STEP_FAILED;
            }
            ++i;
            std::cerr << "dezuzivoz-replay: " << arg << " is not available in this version\n";
            return EXIT_STEP_FAILED;
        } else if (arg == "--network") {
            network = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::cerr << "dezuzivoz-replay: unknown option " << arg << "\n";
            Usage();
            return EXIT_STEP_FAILED;
        } else {
            scenarios.push_back(arg);
        }
    }
    if (scenarios.empty()) {
        Usage();
        return EXIT_STEP_FAILED;
    }

    std::ios::sync_with_stdio(false);
    const auto started = std::chrono::steady_clock::now();
    CReplaySession session(std::cout, bench, network);
    try {
        for (const std::string& path : scenarios) {
            session.RunFile(path);
        }
    } catch (const StepError& error) {
        std::cout.flush();
        std::cerr << "dezuzivoz-replay: " << error.what() << "\n";
        return EXIT_STEP_FAILED;
    }
    if (bench) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double megabytes = static_cast<double>(session.BytesReceived()) / (1024.0 * 1024.0);
        std::printf("received %llu bytes in %.3f s: %.2f MB/s\n",
                    static_cast<unsigned long long>(session.BytesReceived()), seconds,
                    seconds > 0 ? megabytes / seconds : 0.0);
    }
    std::cout.flush();
    return 0;
}
