/*
 * Runs RunIndicatorsTool on the standard streams; its result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "indicators/IndicatorsTool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Skips argv[0], so argc must be at least 1.
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qpvtool::RunIndicatorsTool(args, std::cin, std::cout, std::cerr);
}
