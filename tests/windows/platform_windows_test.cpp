// The Windows side of the platform layer, cross-built and run under Wine: UTF-8 paths all
// the way to the system's wide names, the roaming application-data folder, atomic
// replacement, and files handed to the window library through our own stream.
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/windows_text.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Letters a narrow name in the system's code page cannot all carry.
const std::string beyondAscii = "J\xC3\xB6rg \xC3\x85ngstr\xC3\xB6m \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC";

// A fresh folder under the system's temporary folder, named with those letters.
class Scratch {
public:
    Scratch()
    {
        wchar_t temporary[MAX_PATH];
        GetTempPathW(MAX_PATH, temporary);
        folder = utf8FromWide(temporary) + beyondAscii + " " + std::to_string(GetCurrentProcessId()) + "-"
            + std::to_string(GetTickCount64());
        fs::create_directories(filesystemPath(folder));
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(filesystemPath(folder), ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string file(const std::string& name) const { return folder + "/" + name; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(filesystemPath(folder)))
            found.push_back(utf8Path(entry.path().filename()));
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string folder;
};

bool isFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(wideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string readWhole(const std::string& path)
{
    std::ifstream in(filesystemPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TextCase {
    const char* name;
    std::string utf8;
    std::size_t wideLength;
};

TEST(WindowsText, Utf8AndWideNamesTurnIntoEachOtherWhole)
{
    const TextCase cases[] = {
        {"empty", "", 0},
        {"ascii", "gameData", 8},
        {"beyond_the_code_page", beyondAscii, 18},
        {"outside_the_basic_plane", "\xF0\x9F\x9A\x80", 2},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring wide = wideFromUtf8(c.utf8);
        EXPECT_EQ(wide.size(), c.wideLength);
        EXPECT_EQ(utf8FromWide(wide), c.utf8);
        EXPECT_EQ(utf8Path(filesystemPath(c.utf8)), c.utf8);
    }
    // A byte that is no UTF-8 shows as the replacement character, not as nothing.
    EXPECT_EQ(wideFromUtf8("a\xFF"
                           "b"),
        std::wstring(L"a\xFFFD"
                     L"b"));
}

TEST(WindowsPaths, UserFilesLieInTheRoamingApplicationDataFolder)
{
    wchar_t roaming[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming), S_OK);
    EXPECT_EQ(userDataFolder(), std::optional<std::string>(utf8FromWide(roaming)));
    EXPECT_EQ(userConfigFolder(), userDataFolder());
}

TEST(WindowsPaths, CreateFoldersMakesEveryMissingFolderUnderWideNames)
{
    const Scratch scratch;
    for (const std::string& deep : {scratch.file("a/" + beyondAscii + "/c"), scratch.folder + "\\d\\e\\"}) {
        SCOPED_TRACE(deep);
        std::string failure;
        EXPECT_TRUE(createFolders(deep, &failure)) << failure;
        EXPECT_TRUE(isFolder(deep));
        // Made already: nothing to do, and no failure.
        EXPECT_TRUE(createFolders(deep, &failure));
    }
}

TEST(WindowsPaths, CreateFoldersNamesTheFolderAFileStandsIn)
{
    const Scratch scratch;
    std::ofstream(filesystemPath(scratch.file("taken"))) << "x";
    std::string failure;
    EXPECT_FALSE(createFolders(scratch.file("taken/inside"), &failure));
    EXPECT_NE(failure.find("cannot create the folder " + scratch.file("taken") + ": "), std::string::npos) << failure;
}

TEST(WindowsPaths, ReplaceFileAtomicallyWritesTheExactBytesOverTheOldFile)
{
    const Scratch scratch;
    const std::string path = scratch.file("gameData");
    // Line ends must stay as given: a text-mode write would turn each LF into CR LF.
    const std::string first("9\r\r\n1\r\r\n1\r\r\n0\r\r\n0\r\n", 19);
    const std::string second("7\n\0\xFF\r\n", 6);
    std::string failure;
    ASSERT_TRUE(replaceFileAtomically(path, first, &failure)) << failure;
    EXPECT_EQ(readWhole(path), first);
    ASSERT_TRUE(replaceFileAtomically(path, second, &failure)) << failure;
    EXPECT_EQ(readWhole(path), second);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"gameData"});
}

TEST(WindowsPaths, ReplaceFileAtomicallyLeavesNothingBehindWhenItCannot)
{
    const Scratch scratch;
    std::string failure;
    // A folder where the file should go cannot be replaced by it.
    const std::string folderInTheWay = scratch.file("settings");
    ASSERT_TRUE(createFolders(folderInTheWay));
    EXPECT_FALSE(replaceFileAtomically(folderInTheWay, "fullscreen=1\n", &failure));
    EXPECT_NE(failure.find("in place of " + folderInTheWay + ": "), std::string::npos) << failure;
    EXPECT_TRUE(isFolder(folderInTheWay));
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"settings"});

    // No folder to write into at all.
    failure.clear();
    EXPECT_FALSE(replaceFileAtomically(scratch.file("missing/gameData"), "9\r\n", &failure));
    EXPECT_NE(failure.find("cannot create a file in " + scratch.file("missing") + ": "), std::string::npos) << failure;
}

TEST(WindowsPaths, ResourcesAreFoundInTheWorkingFolderThenBesideTheProgram)
{
    const Scratch scratch;
    const std::string program = scratch.file("game");
    ASSERT_TRUE(createFolders(program + "/Resources"));
    ASSERT_TRUE(createFolders(scratch.file("elsewhere")));
    const fs::path previous = fs::current_path();
    fs::current_path(filesystemPath(scratch.file("elsewhere")));
    EXPECT_EQ(findResourcesFolder(program, {}), program + "/Resources");
    EXPECT_EQ(findResourcesFolder({}, {}), "Resources");
    ASSERT_TRUE(createFolders(scratch.file("elsewhere/Resources")));
    EXPECT_EQ(findResourcesFolder(program, {}), "Resources");
    fs::current_path(previous);

    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(filesystemPath(executableFolder()), fs::path(std::wstring(self, length)).parent_path());
}

TEST(WindowsFileStream, ReadsSeeksAndMeasuresAFileByItsUtf8Name)
{
    const Scratch scratch;
    const std::string path = scratch.file(beyondAscii + ".bin");
    std::string bytes(3000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(replaceFileAtomically(path, bytes));

    FileStream stream;
    ASSERT_TRUE(stream.open(path, 4096));
    EXPECT_EQ(stream.getSize(), 3000);
    EXPECT_EQ(stream.seek(2990), 2990);
    char tail[20] = {};
    EXPECT_EQ(stream.read(tail, sizeof tail), 10);
    EXPECT_EQ(std::string(tail, 10), bytes.substr(2990));
    EXPECT_EQ(stream.tell(), 3000);

    FileStream missing;
    EXPECT_FALSE(missing.open(scratch.file("none.bin"), 4096));
    EXPECT_EQ(missing.read(tail, 1), -1);
}

// A device name opens its device wherever the path puts it (CON, NUL, COM1, with or without
// an extension), and a folder cannot be opened as a file at all: neither is waited on or
// read, and each is named as what it is; a missing file is not named at all.
TEST(WindowsFileStream, OpensOnlyAPlainFileWithinItsLimit)
{
    const Scratch scratch;
    const std::string folder = scratch.file("quil.ogg");
    ASSERT_TRUE(createFolders(folder));
    const std::string plain = scratch.file(beyondAscii + ".wav");
    ASSERT_TRUE(replaceFileAtomically(plain, std::string(100, 'w')));
    const struct {
        std::string path;
        bool opens;
        std::string damage;
    } cases[] = {
        {plain, true, ""},
        {scratch.file("none.png"), false, ""},
        {folder, false, "a folder, not a file"},
        {"NUL", false, "a device, not a file"},
        {scratch.file("NUL"), false, "a device, not a file"},
        {scratch.file("nul.png"), false, "a device, not a file"},
        {"CON", false, ""},
        {scratch.file("COM1.ogg"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FileStream stream;
        EXPECT_EQ(stream.open(c.path, 4096), c.opens);
        // The console and a serial port may not even open here, but never as a file.
        if (c.path.find("CON") != std::string::npos || c.path.find("COM1") != std::string::npos)
            EXPECT_NE(stream.damage(), "") << "nothing said about a device";
        else
            EXPECT_EQ(stream.damage(), c.damage);
    }
    FileStream large;
    EXPECT_FALSE(large.open(plain, 99));
    EXPECT_EQ(large.damage(), "100 bytes, more than a file of its kind can hold (at most 99)");
}

TEST(WindowsFileStream, HandsTheWindowLibraryAnImageFromAFolderBeyondTheCodePage)
{
    const Scratch scratch;
    sf::Image drawn;
    drawn.create(3, 2, sf::Color(10, 20, 30));
    drawn.setPixel(2, 1, sf::Color(200, 100, 50, 128));
    std::vector<sf::Uint8> png;
    ASSERT_TRUE(drawn.saveToMemory(png, "png"));
    const std::string path = scratch.file(beyondAscii + ".png");
    ASSERT_TRUE(replaceFileAtomically(path, std::string(png.begin(), png.end())));

    FileStream file;
    sf::Image read;
    ASSERT_TRUE(file.open(path, fileLimits::image));
    ASSERT_TRUE(read.loadFromStream(file));
    EXPECT_EQ(read.getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(read.getPixel(2, 1), sf::Color(200, 100, 50, 128));
}

// The game carries its icon, both sizes, for Explorer and the task bar; it lies beside
// this test in the build.
TEST(WindowsProgram, GameCarriesItsIconForExplorer)
{
    const std::wstring game = wideFromUtf8(executableFolder() + "/quillmoor.exe");
    const HMODULE module = LoadLibraryExW(game.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    for (int side : {48, 256}) {
        SCOPED_TRACE(side);
        const auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        EXPECT_TRUE(GetObjectW(info.hbmColor, sizeof colour, &colour));
        EXPECT_EQ(colour.bmWidth, side);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(module);
}

} // namespace
