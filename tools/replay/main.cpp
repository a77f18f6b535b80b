// quillmoor-replay: runs the real game with its input taken from a script, and records
// what happens, so that a session can be played again exactly.
//
//   quillmoor-replay [--script FILE] [--random SEED] [--frames N] [--trace FILE]
//                    [--shot F:FILE.png]... [--no-limit] [--timing FILE] [--sounds FILE]
//                    [--refresh HZ] [--pictures FILE] [--size WxH] [--real-clock]
//                    [--picture-timing FILE] [--speed PERCENT] [--record FILE]
//                    [--trace-guide] [--run FILE]... [--record-run FILE]... [--keep-runs]
//
// Passes are counted on a clock of 45 a second. Without --refresh one picture follows
// each pass; --refresh HZ draws HZ pictures a second of the same clock instead (as fast as
// the machine goes), each blended between the last two passes as the game does on a
// display of that refresh. --pictures writes one row per picture. --size opens the window
// at that size; shots are then of that size. A shot of pass F is the first picture drawn
// after pass F. --real-clock runs on the real clock, pictures at the display's pace, as
// the game itself does (for benchmarks: the script's passes are then passes as they come).
// --picture-timing writes each picture's passes and the time to draw and present it.
// --timing writes each pass's times, and as comments the passes that read part of a cave in
// the pass and the release guide's look ahead in every play pass ("# guide: pass N: T us",
// "on the rope" where it followed a click), and of that, on the rope, the judging of the
// release stretch ("# release stretch: pass N: T us").
// --speed runs the passes at 100, 85, 70 or 50 percent of full speed, as the game's own option
// does: the same passes, fewer of them to a second of the clock.
//
// --random SEED adds random moves, clicks and Escapes to every pass (after the script's
// inputs of that pass), the same for the same seed; see random_input.h. --record writes
// every input the game was given as a script, which replays the session.
//
// --trace-guide adds eight columns at the end of each trace row: contact (1 when the pass's
// contact tests found the ship touching rock or a block), guideContact (the pass of the
// first contact in the release guide's future, 0 for none within its reach), compassAngle
// (the compass needle, degrees on the screen: 0 right, 90 up), cavePass (the cave's pass,
// -1 on the title: GameState::cavePass), holdContact and strikePass (the guide's other
// futures, trace.h), and ghostX and ghostY (the way's ghost, empty when none plays).
//
// --run FILE plays a run (save/run_file.h) instead of a script: its cave entered as its
// header says, at its speed and with its guide setting, and held to it pass by pass (see
// run_player.h). Given again, each further run is played at the Ready sign after the one
// before. The tool ends once every run has held (status 0) or one has not (status 1, the
// run's first pass that differs and what differs on standard error); a run whose cave's map
// is not the one it was played in is said so, and fails too. --record-run FILE writes the run
// of the first cave played from its entry to its exit; given again, the next cave's, and so
// on (status 1 when fewer were played).
//
// --keep-runs keeps the player's best run of each cave as the game does, in the best runs'
// folder of the XDG_DATA_HOME it is given (save/best_runs.h): a cave played from its entry
// to its exit faster than the kept run replaces it. Without it the tool reads the kept runs
// for the cave's clock and never writes one.
#include "app/game_loop.h"
#include "game/game.h"
#include "game/numbers.h"
#include "level/cave_preloader.h"
#include "platform/printable_text.h"
#include "platform/startup_marks.h"
#include "platform/stop_signals.h"
#include "quillmoor_version.h"
#include "random_input.h"
#include "replay_options.h"
#include "replay_script.h"
#include "run_session.h"
#include "save/settings_file.h"
#include "sound_log.h"
#include "trace.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openForWriting(const std::string& path)
{
    // Binary, so that every system writes the same bytes: no line end turns into two.
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        std::fprintf(stderr, "quillmoor-replay: cannot write %s\n", path.c_str());
    return file;
}

// Whether everything written to file reached it; closes it. A full disk, a file size limit
// or a closed pipe fails a write without a word until here.
bool finishWriting(File& file, const std::string& path)
{
    if (!file)
        return true;
    errno = 0;
    const bool written = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    const int error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed)
        return true;
    const int why = written ? errno : error;
    std::fprintf(stderr, "quillmoor-replay: cannot write %s%s%s\n", path.c_str(), why ? ": " : "",
        why ? std::strerror(why) : "");
    return false;
}

// The picture as the player would see it: the back buffer, before it is presented.
bool savePicture(const std::string& path, int shotWidth, int shotHeight)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(shotWidth) * shotHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shotWidth, shotHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    // OpenGL reads rows from the bottom up; images run from the top down. The window's
    // alpha is not part of what the player sees.
    std::vector<std::uint8_t> image(pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(shotWidth) * 4;
    for (int row = 0; row < shotHeight; ++row)
        std::memcpy(&image[row * rowBytes], &pixels[(shotHeight - 1 - row) * rowBytes], rowBytes);
    for (std::size_t i = 3; i < image.size(); i += 4)
        image[i] = 255;

    sf::Image shot;
    shot.create(shotWidth, shotHeight, image.data());
    // The image library does not look at how its writes went: a shot is read back to know
    // that it is whole.
    sf::Image written;
    return shot.saveToFile(path) && written.loadFromFile(path) && written.getSize() == shot.getSize()
        && std::memcmp(written.getPixelsPtr(), shot.getPixelsPtr(), image.size()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    noteStartupMoment("main");
    // A write that fails is reported (and the run's status is 1) instead of ending the run.
    ignoreWriteSignals();
    ReplayOptions options;
    if (const int status = parseOptions(argc, argv, options))
        return status;

    ReplayScript script;
    if (!options.scriptPath.empty()) {
        const std::string named = printableText(options.scriptPath);
        // A folder opens as a stream that reads as nothing: it would run with no script.
        std::error_code notLookedAt;
        if (std::filesystem::is_directory(options.scriptPath, notLookedAt)) {
            std::fprintf(stderr, "quillmoor-replay: cannot read %s: it is a folder, not a script\n", named.c_str());
            return 2;
        }
        std::ifstream in(options.scriptPath);
        if (!in) {
            std::fprintf(stderr, "quillmoor-replay: cannot read %s\n", named.c_str());
            return 2;
        }
        std::string error;
        if (!parseReplayScript(in, script, error)) {
            std::fprintf(stderr, "quillmoor-replay: %s: %s\n", named.c_str(), error.c_str());
            return 2;
        }
        if (in.bad()) {
            std::fprintf(stderr, "quillmoor-replay: cannot read %s\n", named.c_str());
            return 2;
        }
    }

    std::vector<PlayedRun> runs;
    std::string runError;
    if (!readRuns(options.runPaths, runs, runError)) {
        std::fprintf(stderr, "quillmoor-replay: %s\n", runError.c_str());
        return 2;
    }
    if (!runs.empty() && !options.speedPercent) {
        const auto* end = std::end(rules::speedPercents);
        if (std::find(std::begin(rules::speedPercents), end, runs.front().run.speed) == end) {
            std::fprintf(stderr, "quillmoor-replay: %s: the game has no speed of %d %%\n", runs.front().name.c_str(),
                runs.front().run.speed);
            return 2;
        }
        options.speedPercent = runs.front().run.speed;
    }
    std::optional<RunPlayer> runPlayer;
    if (!runs.empty())
        runPlayer.emplace(runs);
    // Said before the play, which goes on so that where the run first differs is seen. The
    // maps are only hashed for runs to check: seven maps take longer than the window's making.
    const std::vector<std::string> mapProblems
        = runs.empty() ? std::vector<std::string>() : changedMaps(runs, caveMapDigests());
    for (const std::string& line : mapProblems)
        std::fprintf(stderr, "quillmoor-replay: %s\n", line.c_str());
    // The speed a recorded run is played at: the option's, else the settings file's, as the
    // game takes it.
    Settings settings;
    std::string settingsProblem;
    loadSettingsFile(settings, settingsProblem);
    const std::int32_t recordedSpeed = options.speedPercent.value_or(settings.speedPercent);
    std::optional<RunRecorder> runRecorder;
    std::vector<InputEvent> passInputs;

    File trace, timing, pictures, pictureTiming, sounds, record;
    if (!options.pictureTimingPath.empty() && !(pictureTiming = openForWriting(options.pictureTimingPath)))
        return 2;
    if (pictureTiming)
        std::fputs("picture,passes,picture_us\n", pictureTiming.get());
    if (!options.tracePath.empty() && !(trace = openForWriting(options.tracePath)))
        return 2;
    if (!options.picturesPath.empty() && !(pictures = openForWriting(options.picturesPath)))
        return 2;
    if (pictures)
        std::fputs("picture,time,pass,blend,viewX,viewY\n", pictures.get());
    if (!options.timingPath.empty() && !(timing = openForWriting(options.timingPath)))
        return 2;
    if (!options.soundsPath.empty() && !(sounds = openForWriting(options.soundsPath)))
        return 2;
    if (!options.recordPath.empty() && !(record = openForWriting(options.recordPath)))
        return 2;
    if (trace)
        writeTraceHeader(trace.get(), options.traceGuide);
    if (sounds)
        writeSoundLogHeader(sounds.get());
    if (timing)
        std::fputs("frame,events_us,pass_us,present_us\n", timing.get());

    ScriptCursor cursor(script);
    std::optional<RandomInput> randomInput;
    if (options.randomSeed)
        randomInput.emplace(*options.randomSeed);
    bool shotsSaved = true;
    long lateCaveLoads = 0;
    bool caveReady = false;
    GameOptions game;
    if (!options.realClock)
        game.pacing.virtualRefresh = options.refresh.value_or(45.0);
    game.pacing.realTime = !options.noLimit && !options.refresh;
    game.speedPercent = options.speedPercent;
    game.width = options.width;
    game.height = options.height;
    game.fullScreen = false;
    // The player's options hold here too (the speed, the guide, the volumes); what the
    // panel changes in a replay is not kept.
    game.writeSettings = false;
    game.messageWindows = false;
    game.saveOnClose = false;
    game.keepBestRuns = options.keepRuns;
    game.keepFound = false;
    std::vector<InputEvent> runInputs;
    game.hooks.beforePass = [&](long pass, CCGame& played) {
        if (!runPlayer)
            return;
        if (pass == 2 && !runs.empty())
            played.setGuideShown(runs.front().run.guide);
        runPlayer->beforePass(pass, played.state, runInputs);
    };
    game.hooks.scriptedInput = [&](long pass, std::vector<InputEvent>& inputs) {
        cursor.inputsFor(pass, inputs);
        if (randomInput)
            randomInput->inputsFor(inputs);
        inputs.insert(inputs.end(), runInputs.begin(), runInputs.end());
        runInputs.clear();
        if (!options.recordRunPaths.empty())
            passInputs = inputs;
        if (record) {
            for (const InputEvent& input : inputs)
                std::fputs(scriptLine(pass, input).c_str(), record.get());
        }
    };
    game.hooks.afterPass = [&](long pass, const CCGame& played) {
        if (runPlayer)
            runPlayer->afterPass(pass, played.state);
        if (!options.recordRunPaths.empty()) {
            if (!runRecorder)
                runRecorder.emplace(QUILLMOOR_VERSION, recordedSpeed, played.guideIsShown(), caveMapDigests());
            runRecorder->afterPass(pass, passInputs, played.state);
            passInputs.clear();
        }
        if (randomInput)
            randomInput->observe(onTitle(played.state.phase), quitSignOpen(played.state.phase));
        if (trace) {
            writeTraceRow(trace.get(), pass, played.state);
            if (options.traceGuide)
                writeGuideColumns(trace.get(), pass, played);
            std::fputc('\n', trace.get());
        }
        if (sounds)
            writeSoundLogRows(sounds.get(), pass, played);
        // The release guide's share of the pass, and whether it followed a click on the rope.
        if (timing && played.lookAheadMicroseconds() > 0)
            std::fprintf(timing.get(), "# guide: pass %ld: %ld us%s\n", pass, played.lookAheadMicroseconds(),
                played.guideFuture().clicks ? " on the rope" : "");
        if (timing && played.lookAheadMicroseconds() > 0 && played.guideFuture().clicks)
            std::fprintf(
                timing.get(), "# release stretch: pass %ld: %ld us\n", pass, played.releaseStretchMicroseconds());
        // A cave load that had to do part of its reading inside its pass, and the passes
        // at which the cave read ahead became whole.
        if (timing && played.cavePreloader) {
            const long late = played.cavePreloader->loadsFinishedInPass() + played.cavePreloader->loadsUnprepared();
            if (late != lateCaveLoads)
                std::fprintf(timing.get(), "# late cave load: pass %ld\n", pass);
            lateCaveLoads = late;
            const bool ready = played.cavePreloader->ready();
            if (ready && !caveReady)
                std::fprintf(timing.get(), "# cave ready: pass %ld\n", pass);
            caveReady = ready;
        }
    };
    // Shots wait for the first picture after their pass.
    auto nextShot = options.shots.begin();
    game.hooks.afterPicture = [&](const PictureReport& report) {
        if (pictures)
            std::fprintf(pictures.get(), "%ld,%.6f,%ld,%.6f,%.9g,%.9g\n", report.picture, report.time, report.pass,
                static_cast<double>(report.blend), static_cast<double>(report.view.x),
                static_cast<double>(report.view.y));
        for (; nextShot != options.shots.end() && nextShot->first <= report.pass; ++nextShot) {
            if (!savePicture(nextShot->second, static_cast<int>(options.width), static_cast<int>(options.height))) {
                std::fprintf(stderr, "quillmoor-replay: cannot write %s\n", nextShot->second.c_str());
                shotsSaved = false;
            }
        }
    };
    if (pictureTiming) {
        game.hooks.pictureTiming = [&pictureTiming](long picture, int passes, long microseconds) {
            std::fprintf(pictureTiming.get(), "%ld,%d,%ld\n", picture, passes, microseconds);
        };
    }
    game.hooks.stopAfter = [&options, &runPlayer](long pass) {
        return (options.passes > 0 && pass >= options.passes) || (runPlayer && runPlayer->done());
    };
    if (timing) {
        game.hooks.timing = [&timing](long pass, long events, long rules, long present) {
            // Whether the pictures were drawn with multisampling depends on the driver.
            if (pass == 1) {
                GLint samples = 0;
                glGetIntegerv(GL_SAMPLES, &samples);
                const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                std::fprintf(
                    timing.get(), "# renderer: %s; samples per pixel: %d\n", renderer ? renderer : "unknown", samples);
            }
            std::fprintf(timing.get(), "%ld,%ld,%ld,%ld\n", pass, events, rules, present);
            // Where the start-up's time went, once the first title picture is shown.
            if (pass == 1) {
                noteStartupMoment("first picture");
                for (const StartupMark& mark : startupMarks())
                    std::fprintf(timing.get(), "# %s: %s %lld\n", mark.span ? "span" : "moment", mark.name.c_str(),
                        static_cast<long long>(mark.nanoseconds));
            }
        };
    }

    const int status = runGame(game);
    bool written = shotsSaved;
    const std::pair<File*, const std::string*> outputs[] = {{&trace, &options.tracePath},
        {&timing, &options.timingPath}, {&pictures, &options.picturesPath},
        {&pictureTiming, &options.pictureTimingPath}, {&sounds, &options.soundsPath}, {&record, &options.recordPath}};
    for (const auto& [file, path] : outputs)
        written = finishWriting(*file, *path) && written;
    if (status != 0)
        return status;
    bool runsHeld = true;
    if (runPlayer) {
        runPlayer->gameEnded();
        for (const std::string& line : runPlayer->held())
            std::printf("%s\n", line.c_str());
        if (!runPlayer->passed())
            std::fprintf(stderr, "quillmoor-replay: %s\n", runPlayer->whyFailed().c_str());
        runsHeld = runPlayer->passed() && mapProblems.empty();
    }
    if (!options.recordRunPaths.empty()) {
        std::string failure;
        if (!writeRecordedRuns(
                options.recordRunPaths, runRecorder ? runRecorder->runs() : std::vector<RunRecord>(), failure)) {
            std::fprintf(stderr, "quillmoor-replay: %s\n", failure.c_str());
            runsHeld = false;
        }
    }
    return written && runsHeld ? 0 : 1;
}
