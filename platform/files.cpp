#include "platform/files.hpp"

#include <fstream>

namespace sf {

ReadStatus readSmallFile(const std::filesystem::path& file, std::string& out) {
    out.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadStatus::CannotRead;
    // Read in pieces and stop one past the cap: the size a file claims may not be the size read
    // (a pipe, a file still growing).
    char buf[16384];
    while (in) {
        in.read(buf, sizeof buf);
        out.append(buf, std::size_t(in.gcount()));
        if (out.size() > kMaxDataFileBytes) {
            out.clear();
            return ReadStatus::TooLarge;
        }
    }
    if (in.bad()) {
        out.clear();
        return ReadStatus::CannotRead;
    }
    return ReadStatus::Ok;
}

std::string readFailure(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok: return "read";
    case ReadStatus::CannotRead: return "cannot read the file";
    case ReadStatus::TooLarge: return "larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB, too large to be ours";
    }
    return "cannot read the file";
}

}  // namespace sf
