#pragma once
// Readable names for the cases of a parameterised test: a case's `name`, else its `what`, else its
// `type`, else its `text`, made of letters, digits and underscores, and numbered so two cases that
// read alike stay apart. Pass `test_support::CaseName()` as the last argument of
// INSTANTIATE_TEST_SUITE_P.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string identifier(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !out.empty()) out += '_';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
        if (out.size() >= 60) break;
    }
    return out;
}

template <class T>
std::string caseLabel(const T& c) {
    if constexpr (requires { std::string_view(c.name); }) return identifier(c.name);
    else if constexpr (requires { std::string_view(c.what); }) return identifier(c.what);
    else if constexpr (requires { std::string_view(c.type); }) return identifier(c.type);
    else if constexpr (requires { std::string_view(c.text); }) return identifier(c.text);
    else return {};
}

struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        std::string label = caseLabel(info.param);
        return std::to_string(info.index) + (label.empty() ? "" : "_" + label);
    }
};

}  // namespace test_support
