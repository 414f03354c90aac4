#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace sf {

// Every text the game reads from outside (scene data, level texts, input scripts, the progress
// file) is small; a file past this size is not one of ours, and reading it whole would cost
// seconds and the memory of the machine.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t(1) << 20;

// Nesting deeper than this in a JSON file is no scene data: copying such a value would run the
// stack out.
inline constexpr int kMaxJsonDepth = 64;

enum class ReadStatus { Ok, CannotRead, TooLarge };

// Reads a whole file of at most kMaxDataFileBytes into `out`.
ReadStatus readSmallFile(const std::filesystem::path& file, std::string& out);

// The words that go after the file's name when a read fails.
std::string readFailure(ReadStatus status);

}  // namespace sf
