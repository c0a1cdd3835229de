/*
 * Turns the arguments into an answer. No arguments opens the window; a first argument of --help/-h
 * or --version/-V answers with exit code 0; any other first argument is a mistake, answered on
 * standard error with the usage and exit code 2. Arguments after the first are never read.
 */
#include "app/command_line.h"

namespace {

constexpr char16_t ProgramName[] = u"tintwell";

// Copies each byte into one char16_t, which is correct only for ASCII text such as the version
// string.
std::u16string Widened(const char* ascii) {
    std::u16string text;
    for (; *ascii; ++ascii)
        text += static_cast<char16_t>(*ascii);
    return text;
}

CommandLineAnswer Mistake(const std::u16string& what) {
    return {false, 2, std::u16string(ProgramName) + u": " + what + u"\n" + UsageText(), true};
}

}  // namespace

std::u16string UsageText() {
    return u"Usage: tintwell [--help | --version]\n"
           u"Converts colour codes between their web, rgb(), rgba() and PureBasic forms,\n"
           u"shows a font colour on a background colour, and picks colours from the screen.\n"
           u"Without an option it opens its window.\n"
           u"\n"
           u"  -h, --help     show this help and exit\n"
           u"  -V, --version  show the version and exit\n";
}

CommandLineAnswer ReadCommandLine(const std::vector<std::u16string>& arguments) {
    if (arguments.empty()) return {};
    const std::u16string& first = arguments.front();
    if (first == u"--help" || first == u"-h") return {false, 0, UsageText(), false};
    if (first == u"--version" || first == u"-V")
        return {false, 0, u"Tintwell " + Widened(TINTWELL_VERSION) + u"\n", false};
    // A lone "-" fails the size check and is reported as an unexpected argument, not as an option.
    if (first.starts_with(u'-') && first.size() > 1)
        return Mistake(u"unknown option '" + first + u"'");
    return Mistake(u"unexpected argument '" + first + u"'");
}
