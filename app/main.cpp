/*
 * Passes the arguments after the program's name to commandLine and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/runner.hpp"

int main(int argc, char** argv) {
    return stonefall::commandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
