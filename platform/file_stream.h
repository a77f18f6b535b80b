#pragma once

#include <SFML/System/InputStream.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Every path the game holds is a UTF-8 string. Windows names files in UTF-16, and the
// narrow names the C library, the standard library's paths and the window library take
// there are read in the system's code page, where a user name with letters beyond it
// cannot be written at all. So files are opened and paths handed over through these.

// The standard library's path for a UTF-8 path, and back.
std::filesystem::path filesystemPath(const std::string& path);
std::string utf8Path(const std::filesystem::path& path);

// std::fopen by a UTF-8 path. Null when the file cannot be opened, with errno set.
std::FILE* openFile(const std::string& path, const char* mode);

// The largest file of each kind the game reads. Each is far above what a real file of its
// kind needs, and far below what the machine could be asked to hold or scan.
namespace fileLimits {
// The largest image any driver lets the game take is 16384 pixels a side, 4 bytes a pixel;
// stored with no compression at all a row costs a byte more, and the chunks around the
// pixels are given 16 MiB.
constexpr std::int64_t image = std::int64_t(16384) * (1 + 16384 * 4) + (std::int64_t(16) << 20);
// A sound effect is held whole in memory: six minutes of CD sound.
constexpr std::int64_t sound = std::int64_t(64) << 20;
// The music streams: hours of it.
constexpr std::int64_t music = std::int64_t(256) << 20;
// The largest fonts there are, with every script's letters, take a few tens of MiB.
constexpr std::int64_t font = std::int64_t(64) << 20;
} // namespace fileLimits

// Opens path for reading, when it is a plain file of at most limit bytes, and gives its
// size. Anything else is never waited on nor read: a named pipe or a device is opened
// without waiting for a writer and closed at once, a folder is not read, a larger file is
// not opened. Null when nothing was opened; then damage says why in a few words ("a named
// pipe, not a file"), or is empty when there is no file there at all.
std::FILE* openPlainFile(const std::string& path, std::int64_t limit, std::int64_t& size, std::string& damage);

// A file opened by a UTF-8 path, read by the window and sound library through its
// loadFromStream and openFromStream instead of their narrow file names. Whatever loads
// from it lazily (a font, a music stream) needs it to live as long as itself. It reads the
// bytes the file had when it was opened, and no more, whatever is written to it later.
class FileStream : public sf::InputStream {
public:
    FileStream() = default;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // False when the path holds no plain file of at most limit bytes (openPlainFile), or
    // it cannot be opened for reading; damage() then says why, unless nothing is there.
    bool open(const std::string& path, std::int64_t limit);
    const std::string& damage() const { return why; }

    // Ends the stream at the end of the Ogg pages it starts with, when it starts with one:
    // whatever follows them is never read. A stream that starts otherwise is left as it is.
    void endAtOggPages();

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    // -1 when nothing is open.
    sf::Int64 getSize() override;

private:
    std::FILE* file = nullptr;
    sf::Int64 size = -1;
    // Kept here rather than asked of the C library at every read.
    sf::Int64 at = 0;
    std::string why;
};

// Where the Ogg pages that stream starts with end, within its first size bytes: 0 when it
// does not start with one, size when its last page runs past it. Leaves the stream
// anywhere.
sf::Int64 oggPagesEnd(sf::InputStream& stream, sf::Int64 size);

// Says on standard error that a file of the game's could not be used for what it holds in
// its place (damage, from FileStream or openPlainFile), and that the game does without it.
void reportDamagedFile(const std::string& path, const std::string& damage);
