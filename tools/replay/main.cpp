// dezuzivoz-replay: runs the client's session without a window from scenario files and
// prints every observable event, one line each.

#include "ReplaySession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Also returned for a bad command line and when the temporary directory cannot be made.
constexpr int EXIT_STEP_FAILED = 2;
// The profile that save and load use when none is named.
constexpr const char* DEFAULT_PROFILE = "default";

// A directory made for this run and removed with everything in it at exit.
class CTempDirectory {
public:
    CTempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dezuzivoz-replay-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the directory; on failure m_path stays
        // empty, which main checks through Path().
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~CTempDirectory() {
        std::error_code error;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, error);
        }
    }
    CTempDirectory(const CTempDirectory&) = delete;
    CTempDirectory& operator=(const CTempDirectory&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

constexpr const char* USAGE =
    "Usage: dezuzivoz-replay [options] SCENARIO...\n"
    "Runs the client's session without a window from scenario files and prints every\n"
    "observable event, one line each.\n"
    "\n"
    "  --install-dir DIR  the install directory (default: a temporary one, removed at exit)\n"
    "  --profile NAME     load that profile first, as the client does at start\n"
    "  --network          real connections to the address in the settings\n"
    "  --bench            print nothing per event; at the end the bytes received,\n"
    "                     the time taken and the throughput\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n";

void Usage(std::ostream& out) {
    out << USAGE;
}

} // namespace

int main(int argc, char** argv) {
    bool bench = false;
    bool network = false;
    std::vector<std::string> scenarios;
    std::string installDir;
    std::string profile;
    // Options and scenario paths may come in any order. Parsing stops at the first help, version
    // or error.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bench") {
            bench = true;
        } else if (arg == "--install-dir" || arg == "--profile") {
            if (i + 1 >= argc) {
                Usage(std::cerr);
                return EXIT_STEP_FAILED;
            }
            ++i;
            (arg == "--install-dir" ? installDir : profile) = argv[i];
        } else if (arg == "--network") {
            network = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else if (arg == "--version") {
            std::cout << "dezuzivoz-replay " << DEZ_VERSION << "\n";
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::cerr << "dezuzivoz-replay: unknown option " << arg << "\n";
            Usage(std::cerr);
            return EXIT_STEP_FAILED;
        } else {
            scenarios.push_back(arg);
        }
    }
    if (scenarios.empty()) {
        Usage(std::cerr);
        return EXIT_STEP_FAILED;
    }

    std::ios::sync_with_stdio(false);
    const auto started = std::chrono::steady_clock::now();
    // Without --install-dir the session works in a fresh directory removed at exit.
    std::optional<CTempDirectory> tempDir;
    // tempDir is declared before session, so the session is destroyed first and the directory is
    // removed only after it.
    if (installDir.empty()) {
        tempDir.emplace();
        if (tempDir->Path().empty()) {
            std::cerr << "dezuzivoz-replay: cannot create a temporary directory\n";
            return EXIT_STEP_FAILED;
        }
        installDir = tempDir->Path().string();
    }
    CReplaySession session(std::cout, bench, network);
    // Without --profile the default name is used for save and load, but nothing is read at start.
    session.UseProfile(installDir, profile.empty() ? DEFAULT_PROFILE : profile, !profile.empty());
    // Scenarios run in order on the same session, so state left by one carries into the next; the
    // first StepError stops the run.
    try {
        for (const std::string& path : scenarios) {
            session.RunFile(path);
        }
    } catch (const StepError& error) {
        // Flushing first puts the events printed so far ahead of the error message.
        std::cout.flush();
        std::cerr << "dezuzivoz-replay: " << error.what() << "\n";
        return EXIT_STEP_FAILED;
    }
    if (bench) {
        // The time counts from before the temporary directory and the session were set up.
        // Example: 10485760 bytes in 2 s is 10 MiB, printed as 5.00 MB/s.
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
