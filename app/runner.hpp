#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace stonefall {

// The whole command line, without the program's name: `stonefall COMMAND [OPTIONS]`. Exit codes:
// 0 done (also --help and --version), 1 bad data (content, input script), 2 usage.
int commandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `stonefall run ...`: a scene headless with a scripted input; prints what was asked.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `stonefall play [SCENE]`: the terminal view.
int playCommand(const std::vector<std::string>& args, std::ostream& err);

// Where the game's content is when no --content is given: $STONEFALL_CONTENT, else `content/`
// beside the executable, else the install prefix's share/stonefall/content, else the source
// tree the executable was built from. Empty when none of them is a folder.
std::filesystem::path defaultContentDir();
// The places defaultContentDir() looks in, in order, for the message when it finds nothing.
std::vector<std::filesystem::path> contentSearchPath();

}  // namespace stonefall
