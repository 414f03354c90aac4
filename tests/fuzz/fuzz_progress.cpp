// The progress file: the input is the file the game finds at its start; the title and a level
// read it, and a record is written back through the merge.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_common.hpp"

using namespace stonefall::fuzz;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("stonefall-fuzz-progress-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    sf::EventLog events;
    sf::Log log(events);
    sf::FilePrefs prefs(file, &events, &log);
    auto script = walkAbout();
    play("PreMain", 24, {.input = &script, .prefs = &prefs});
    play("azt1", 24, {.input = &script, .prefs = &prefs});
    prefs.setInt("azt1", 3);
    sf::FilePrefs again(file, &events, &log);
    if (again.getInt("azt1") < 3) __builtin_trap();   // a record written is a record kept
    return 0;
}
