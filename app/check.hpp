#pragma once
#include <filesystem>
#include <iosfwd>

namespace stonefall {

// `stonefall check`: reads a content folder and builds each of its scenes headless without
// playing it, and prints every problem with its file and place. Scenes that a button names but
// that the folder does not hold yet are listed apart ("missing scenes") and do not fail the
// check. Gives 0 when there is no problem, 1 otherwise.
int checkContent(const std::filesystem::path& dir, std::ostream& out);

}  // namespace stonefall
