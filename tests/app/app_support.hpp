#pragma once
// Helpers of the executable's suites: a scratch folder, and running `stonefall` either in this
// process (runCommand) or as the built binary, so that a crash shows as a failed test.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

namespace fs = std::filesystem;

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("stonefall-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes `text` to `relative` (folders made as needed) and gives the file's full path.
    std::string write(const std::string& relative, const std::string& text) const {
        fs::path p = path_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

private:
    fs::path path_;
};

struct Result {
    int code = -1;   // the exit code; 128 + N when signal N ended the program
    std::string out;
    std::string err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Built by appending only: GCC 12 warns falsely (-Wrestrict) on "literal" + string at -O3.
inline std::string shellQuote(const std::string& s) {
    std::string q(1, '\'');
    for (char c : s) {
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

// The built executable with `args`, standard input from /dev/null.
inline Result runBinary(const std::vector<std::string>& args) {
    TempDir scratch;
    std::string cmd = shellQuote(STONEFALL_BINARY);
    for (const auto& a : args) cmd.append(" ").append(shellQuote(a));
    cmd.append(" </dev/null >").append(shellQuote((scratch.path() / "out").string()));
    cmd.append(" 2>").append(shellQuote((scratch.path() / "err").string()));
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.out = slurp(scratch.path() / "out");
    r.err = slurp(scratch.path() / "err");
    return r;
}

}  // namespace app_test
