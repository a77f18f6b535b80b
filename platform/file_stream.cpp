/*
 * Opens the game's files by UTF-8 path and hands them to the window and sound library as bounded
 * streams. openPlainFile, with one body for each system, opens first and then checks what it has
 * open, so that the kind and size it judges belong to the very file that is read. FileStream::open
 * keeps that size as the stream's end, and read stops there. endAtOggPages, called after open, may
 * draw the end in by walking the page headers through the stream's own seek and read.
 */
#include "platform/file_stream.h"

#include "platform/message_box.h"
#include "platform/printable_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include "platform/windows_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

std::string tooLarge(std::int64_t size, std::int64_t limit)
{
    return std::to_string(size) + " bytes, more than a file of its kind can hold (at most " + std::to_string(limit)
        + ")";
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

#ifdef _WIN32

namespace {

std::string systemMessage(DWORD error)
{
    // The system allocates the text itself and stores its address here, which is why the pointer's
    // own address is passed under a cast, and why LocalFree gives the text back.
    wchar_t* text = nullptr;
    const DWORD length
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? utf8FromWide(std::wstring(text, length)) : "error " + std::to_string(error);
    LocalFree(text);
    // System messages usually end in a full stop and a line break, which would split the one-line
    // report.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

} // namespace

std::FILE* openPlainFile(const std::string& path, std::int64_t limit, std::int64_t& size, std::string& damage)
{
    damage.clear();
    const std::wstring wide = wideFromUtf8(path);
    // Without backup semantics a folder is not opened at all; what stands there is asked
    // afterwards. A device name (CON, NUL, COM1) opens its device, which is let go unread.
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Taken before the next call, which may replace the thread's last error.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            damage = "a folder, not a file";
        else if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            damage = "cannot be read: " + systemMessage(error);
        return nullptr;
    }
    LARGE_INTEGER bytes{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        damage = "a device, not a file";
    } else if (!GetFileSizeEx(handle, &bytes)) {
        damage = "cannot be read: " + systemMessage(GetLastError());
    } else if (bytes.QuadPart > limit) {
        damage = tooLarge(bytes.QuadPart, limit);
    }
    if (!damage.empty()) {
        CloseHandle(handle);
        return nullptr;
    }
    // Ownership moves up a layer at each step: once this succeeds the descriptor owns the handle,
    // and once _fdopen does the FILE owns the descriptor. So each failure below closes only the
    // outermost owner; closing the handle as well would close it twice.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        damage = "cannot be read";
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (!file) {
        _close(descriptor);
        damage = "cannot be read";
        return nullptr;
    }
    size = bytes.QuadPart;
    return file;
}

#else

std::FILE* openPlainFile(const std::string& path, std::int64_t limit, std::int64_t& size, std::string& damage)
{
    damage.clear();
    // Without waiting: a named pipe would otherwise hold the open until a writer came.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // Nothing there, or a parent that is no folder, leaves damage empty: that tells the caller
        // there is no file, rather than one that cannot be used.
        if (errno != ENOENT && errno != ENOTDIR)
            damage = std::string("cannot be read: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    // The first test that fails fills damage, so an empty damage after the chain means that every
    // test passed and reads wait again.
    if (fstat(descriptor, &status) != 0)
        damage = std::string("cannot be read: ") + std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
        damage = "a folder, not a file";
    else if (S_ISFIFO(status.st_mode))
        damage = "a named pipe, not a file";
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        damage = "a device, not a file";
    else if (!S_ISREG(status.st_mode))
        damage = "not a plain file";
    else if (status.st_size > limit)
        damage = tooLarge(status.st_size, limit);
    // Reads of the file itself wait as any file's do.
    else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
        damage = std::string("cannot be read: ") + std::strerror(errno);
    std::FILE* file = damage.empty() ? fdopen(descriptor, "rb") : nullptr;
    if (!file) {
        // Either a test above failed and has already said why, or fdopen did; its errno is read
        // before close can change it.
        if (damage.empty())
            damage = std::string("cannot be read: ") + std::strerror(errno);
        ::close(descriptor);
        return nullptr;
    }
    size = status.st_size;
    return file;
}

#endif

void reportDamagedFile(const std::string& path, const std::string& damage)
{
    // A folder that cannot be used has been said once, for all its files.
    if (resourcesFolderWasReported())
        return;
    std::fprintf(stderr, "quillmoor: %s is damaged: %s\n", printableText(path).c_str(), damage.c_str());
}

FileStream::~FileStream()
{
    if (file)
        std::fclose(file);
}

bool FileStream::open(const std::string& path, std::int64_t limit)
{
    if (file)
        std::fclose(file);
    // openPlainFile clears why first and sets bytes only when it succeeds, so after a failed
    // reopening neither the former file's size nor its damage is left.
    std::int64_t bytes = -1;
    file = openPlainFile(path, limit, bytes, why);
    size = file ? bytes : -1;
    at = 0;
    return file != nullptr;
}

sf::Int64 oggPagesEnd(sf::InputStream& stream, sf::Int64 size)
{
    // A page: "OggS", version 0, 21 bytes more, its count of segments, their sizes, then
    // the segments. The headers are read a block at a time: a page is a few hundred bytes,
    // and a seek and a read for each would cost a millisecond of the start-up.
    constexpr int headerBytes = 27;
    constexpr sf::Int64 blockBytes = 1 << 16;
    static_assert(blockBytes >= headerBytes + 255, "a block holds a whole header");
    std::vector<unsigned char> block(static_cast<std::size_t>(blockBytes));
    sf::Int64 blockStart = 0;
    sf::Int64 blockLength = 0;
    sf::Int64 end = 0;
    while (end + headerBytes <= size) {
        const sf::Int64 headerEnd = std::min(end + headerBytes + 255, size);
        // The block is read again when a header with the longest table, 27 + 255 bytes, might not
        // lie whole in it. With 100000 bytes in the stream and a block from 0 to 65536, a page at
        // 65300 needs up to 65582, so the next block starts at 65300.
        if (end < blockStart || headerEnd > blockStart + blockLength) {
            blockStart = end;
            blockLength = stream.seek(end) == end ? stream.read(block.data(), std::min(blockBytes, size - end)) : -1;
            if (blockLength < headerBytes)
                break;
        }
        const unsigned char* header = block.data() + (end - blockStart);
        if (std::memcmp(header, "OggS", 4) != 0 || header[4] != 0)
            break;
        const int segments = header[headerBytes - 1];
        if (end + headerBytes + segments > blockStart + blockLength)
            break;
        // Two segments of 255 and 45 bytes make a page of 27 + 2 + 300 = 329. Even a page without
        // segments counts 27, so end moves on at each turn.
        sf::Int64 page = headerBytes + segments;
        for (int i = 0; i < segments; ++i)
            page += header[headerBytes + i];
        // A last page cut short is the reader's to judge.
        end = std::min(end + page, size);
    }
    return end;
}

void FileStream::endAtOggPages()
{
    if (!file)
        return;
    const sf::Int64 end = oggPagesEnd(*this, size);
    if (end > 0)
        size = end;
    // The walk leaves the position wherever its last read ended, so the reader is put back at the
    // start, even when no page was found.
    seek(0);
}

sf::Int64 FileStream::read(void* data, sf::Int64 wanted)
{
    if (!file || wanted < 0)
        return -1;
    // seek accepts a position past the end, which would make this negative. With size 100, a read
    // of 20 at 90 gives 10 bytes and one at 150 gives 0, the end of the stream rather than an
    // error.
    const sf::Int64 left = std::max<sf::Int64>(0, size - at);
    const auto count = static_cast<std::size_t>(std::min(wanted, left));
    const auto got = static_cast<sf::Int64>(count == 0 ? 0 : std::fread(data, 1, count, file));
    at += got;
    return got;
}

sf::Int64 FileStream::seek(sf::Int64 position)
{
    if (!file || position < 0 || seekTo(file, position, SEEK_SET) != 0)
        return -1;
    at = position;
    return at;
}

sf::Int64 FileStream::tell()
{
    return file ? at : -1;
}

sf::Int64 FileStream::getSize()
{
    return file ? size : -1;
}
