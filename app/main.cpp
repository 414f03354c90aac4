#include <iostream>
#include <string>
#include <vector>

#include "app/runner.hpp"

namespace {

const char* kUsage =
    "usage:\n"
    "  stonefall play [SCENE] [--content DIR]\n"
    "  stonefall run SCENE --frames N [--input FILE] [--dt SECONDS] [--seed S]\n"
    "                [--order creation|shuffle] [--dump objects|events|all] [--json]\n"
    "                [--content DIR] [--platform NAME] [--prefs FILE]\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "run") return stonefall::runCommand(args, std::cout, std::cerr);
    if (cmd == "play") return stonefall::playCommand(args, std::cerr);
    std::cerr << "stonefall: unknown command \"" << cmd << "\"\n" << kUsage;
    return 2;
}
