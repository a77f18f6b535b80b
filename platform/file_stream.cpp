#include "platform/file_stream.h"

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

namespace {

// Positions past 2 GiB need the 64-bit calls, whose names differ by system.
int seekTo(std::FILE* file, sf::Int64 position, int origin)
{
#ifdef _WIN32
    return _fseeki64(file, position, origin);
#else
    return fseeko(file, static_cast<off_t>(position), origin);
#endif
}

sf::Int64 positionOf(std::FILE* file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<sf::Int64>(ftello(file));
#endif
}

} // namespace

std::filesystem::path filesystemPath(const std::string& path)
{
#ifdef _WIN32
    return std::filesystem::path(wideFromUtf8(path));
#else
    return std::filesystem::path(path);
#endif
}

std::string utf8Path(const std::filesystem::path& path)
{
#ifdef _WIN32
    return utf8FromWide(path.native());
#else
    return path.native();
#endif
}

std::FILE* openFile(const std::string& path, const char* mode)
{
#ifdef _WIN32
    return _wfopen(wideFromUtf8(path).c_str(), wideFromUtf8(mode).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

FileStream::~FileStream()
{
    if (file)
        std::fclose(file);
}

bool FileStream::open(const std::string& path)
{
    if (file)
        std::fclose(file);
    file = openFile(path, "rb");
    return file != nullptr;
}

sf::Int64 FileStream::read(void* data, sf::Int64 size)
{
    if (!file || size < 0)
        return -1;
    return static_cast<sf::Int64>(std::fread(data, 1, static_cast<std::size_t>(size), file));
}

sf::Int64 FileStream::seek(sf::Int64 position)
{
    if (!file || seekTo(file, position, SEEK_SET) != 0)
        return -1;
    return tell();
}

sf::Int64 FileStream::tell()
{
    return file ? positionOf(file) : -1;
}

sf::Int64 FileStream::getSize()
{
    if (!file)
        return -1;
    const sf::Int64 at = tell();
    if (at < 0 || seekTo(file, 0, SEEK_END) != 0)
        return -1;
    const sf::Int64 size = tell();
    seekTo(file, at, SEEK_SET);
    return size;
}
