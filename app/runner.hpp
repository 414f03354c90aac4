#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace stonefall {

// `stonefall run ...`: a scene headless with a scripted input; prints what was asked.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `stonefall play [SCENE]`: the terminal view.
int playCommand(const std::vector<std::string>& args, std::ostream& err);
std::string defaultContentDir();

}  // namespace stonefall
