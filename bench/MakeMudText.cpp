// Writes a file of generated game output for `dezuzivoz-replay --bench`:
//   make_mud_text OUTPUT MEGABYTES
// and a scenario beside it that receives the file.

#include "MudText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_mud_text OUTPUT MEGABYTES\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::size_t megabytes = std::strtoul(argv[2], nullptr, 10);
    const std::string text = MakeMudText(megabytes << 20);
    std::ofstream(output, std::ios::binary) << text;
    std::filesystem::path scenario = output;
    scenario.replace_extension(".scn");
    std::ofstream(scenario) << "connect\nrecvfile " << output.filename().string() << "\n";
    std::cout << scenario.string() << "\n";
    return 0;
}
