// What the command line asks for: the window, or a short answer in its place.
#pragma once

#include <string>
#include <vector>

struct CommandLineAnswer {
    bool openWindow = true;  // no arguments: the tool runs as usual
    int exitCode = 0;
    std::u16string text;   // the answer, ending in a line break
    bool isError = false;  // for standard error rather than standard output
};

// The short usage that --help prints and an unknown option repeats.
std::u16string UsageText();
// The arguments after the program's name. The first one decides: --help and
// --version answer and end with 0; anything else is a mistake that ends
// with 2.
CommandLineAnswer ReadCommandLine(const std::vector<std::u16string>& arguments);
