/*
 * Runs the Windows build under Wine for the tests, from finding and unpacking its zip to
 * collecting a program's exit status and output. unpackZip and runUnderWine both hand their work
 * to runToEnd with a time limit. Progress files lie in the shared prefix and so outlive a run,
 * which is why forgetWineProgress exists.
 */
#include "wine_run.h"

#include "support/process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string roamingFolderForWindows()
{
    return "C:\\users\\" + wineUser + "\\AppData\\Roaming";
}

std::string roamingFolderOnLinux()
{
    return winePrefix + "/drive_c/users/" + wineUser + "/AppData/Roaming";
}

std::string wineProgressFile()
{
    return roamingFolderOnLinux() + "/Quillmoor/gameData";
}

void forgetWineProgress()
{
    // Taking the error code keeps remove_all from throwing; a missing folder is no error, and a
    // failed removal goes unreported.
    std::error_code ignored;
    fs::remove_all(roamingFolderOnLinux() + "/Quillmoor", ignored);
}

std::string windowsZip()
{
    return windowsBuildDir + "/" + zipFolderName() + ".zip";
}

std::string zipFolderName()
{
    return std::string("quillmoor-") + QUILLMOOR_EXPECTED_VERSION + "-win64";
}

std::string unpackZip(const TempFolder& folder, const std::string& parent)
{
    const std::string into = folder.file(parent);
    fs::create_directories(into);
    ChildProcess::Options unzip;
    unzip.arguments = {"/usr/bin/unzip", "-q", windowsZip(), "-d", into};
    unzip.stdoutPath = folder.file("unzip.txt");
    // EXPECT_EQ records a failure without stopping the test, so the path below is returned even
    // when unzip failed.
    EXPECT_EQ(runToEnd(unzip, std::chrono::minutes(1)), 0) << "cannot unpack " << windowsZip();
    return into + "/" + zipFolderName();
}

std::vector<std::pair<std::string, std::optional<std::string>>> wineEnvironment(
    const std::optional<std::string>& display)
{
    return {
        {"WINEPREFIX", winePrefix},
        {"WINEARCH", "win64"},
        {"WINEDEBUG", "-all"},
        {"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"},
        {"ALSOFT_DRIVERS", "null"},
        {"DISPLAY", display},
    };
}

WineResult runUnderWine(const TempFolder& folder, const WineRequest& request)
{
    ChildProcess::Options options;
    options.arguments = {"/usr/bin/wine"};
    options.arguments.insert(options.arguments.end(), request.arguments.begin(), request.arguments.end());
    options.workingDirectory = request.workingDirectory;
    options.environment = wineEnvironment(request.display);
    options.environment.insert(options.environment.end(), request.environment.begin(), request.environment.end());
    options.stdoutPath = folder.file("wine-stdout.txt");
    options.stderrPath = folder.file("wine-stderr.txt");
    WineResult result;
    result.status = runToEnd(options, request.timeout);
    // Both files have fixed names inside the folder, so runs that overlap in time need a folder
    // each. They are read only after runToEnd has returned.
    result.out = readFile(options.stdoutPath);
    result.errors = readFile(options.stderrPath);
    return result;
}
