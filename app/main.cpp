#include "app/command_line.h"
#include "app/game_loop.h"
#include "platform/console.h"
#include "platform/stop_signals.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A help or version that never arrived must not pass for one that did.
bool print(const std::string& text, std::FILE* stream)
{
    if (text.empty())
        return true;
    // A buffered write can succeed here and fail only when it is flushed, as on a full disk, so
    // both results count.
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A full disk or a file size limit fails a save, which is reported, and a help or a
    // warning written into a pipe nobody reads any more fails, instead of ending the game.
    useParentConsole();
    ignoreWriteSignals();
    const CommandLine command = parseCommandLine({argv + 1, argv + argc});
    if (const auto answer = answerFor(command)) {
        if (!print(answer->out, stdout)) {
            std::fprintf(stderr, "quillmoor: cannot write to standard output: %s\n", std::strerror(errno));
            return 1;
        }
        print(answer->err, stderr);
        return answer->status;
    }
    // The session ending, Ctrl+C and a closed terminal end the game as its close button
    // does, its progress saved.
    catchStopSignals();
    GameOptions options;
    options.fullScreen = command.fullScreen;
    options.speedPercent = command.speedPercent;
    return runGame(options);
}
