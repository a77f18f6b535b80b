#pragma once

#include <SFML/System/InputStream.hpp>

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

// A file opened by a UTF-8 path, read by the window and sound library through its
// loadFromStream and openFromStream instead of their narrow file names. Whatever loads
// from it lazily (a font, a music stream) needs it to live as long as itself.
class FileStream : public sf::InputStream {
public:
    FileStream() = default;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // False when the file cannot be opened for reading.
    bool open(const std::string& path);

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    // -1 when the size cannot be found.
    sf::Int64 getSize() override;

private:
    std::FILE* file = nullptr;
};
