#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "theme/theme_file.h"
#include "toolkit/toolkit.h"

int main(int argc, char* argv[]) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(Utf16FromUtf8(argv[i]));
    const CommandLineAnswer answer = ReadCommandLine(arguments);
    if (answer.openWindow) return RunTintwell();
    // Answered before the toolkit starts: no display is needed for it. An
    // answer that could not be written is no success.
    if (!tk::ShowNotice(u"Tintwell", answer.text, answer.isError) && answer.exitCode == 0) return 1;
    return answer.exitCode;
}
