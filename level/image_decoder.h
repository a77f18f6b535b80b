#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Memory for decoded pixels, mapped from the system and given straight back to it. An
// image is decoded on one thread and freed on another; through the C library's allocator
// each worker's freed blocks would stay with that worker's own arena, and the game would
// keep tens of megabytes it no longer uses.
template <class T> struct SystemPages {
    using value_type = T;
    SystemPages() = default;
    template <class U> SystemPages(const SystemPages<U>&) {}
    T* allocate(std::size_t count);
    void deallocate(T* pointer, std::size_t count);
    template <class U> bool operator==(const SystemPages<U>&) const { return true; }
    template <class U> bool operator!=(const SystemPages<U>&) const { return false; }
};

template <> std::uint8_t* SystemPages<std::uint8_t>::allocate(std::size_t count);
template <> void SystemPages<std::uint8_t>::deallocate(std::uint8_t* pointer, std::size_t count);

// A decoded image: RGBA, 4 bytes a pixel, rows from the top, no gaps; 0 by 0 with no
// pixels when nothing was decoded.
struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t, SystemPages<std::uint8_t>> pixels;
};

// Decodes a PNG file into 8-bit RGBA with its transparency chunk applied, as the window
// library's loader gives it. Touches nothing shared and reports nothing, so any thread may
// call it. Returns false, with an empty image, when the file is missing, damaged, cut
// short before its end chunk, wider or taller than maxSide, or too large to be held: the
// caller then reads it the window library's way, which tries the .tga and shows the box.
// With stop given, the decode gives up (false) at the next row once stop is set.
bool decodePngFile(
    const std::string& path, std::uint32_t maxSide, DecodedImage& image, const std::atomic<bool>* stop = nullptr);

class WorkerPool;
class WorkItem;

// The images a loading asks for, decoded ahead on worker threads and handed out in the
// order it takes them. What a worker could not decode is read again where it is taken,
// the window library's way (.png, then .tga, else the "Img load failure" box), so every
// failure is reported by the thread that owns the window, at the moment the loading takes
// that image, as if nothing had been decoded ahead. Used by one thread.
class ImageDecoder {
public:
    // Without a pool every image is decoded where it is taken. maxSide: the driver's
    // largest texture side; 0 while there is no OpenGL context yet to ask, in which case
    // the decoding stops at 16384 and setMaxSide gives the real limit before the first take.
    ImageDecoder(WorkerPool* pool, std::int32_t maxSide);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Queues an image of the resources folder (a bare name such as "ship6t") to be taken
    // once more; asked for again before it is taken, it is still decoded once.
    void request(const std::string& name);

    // The image as the image loader would give it (empty after a failure, which shows its
    // box here). The decode is finished here when no worker has begun it. Each take of a
    // name that was requested several times shares one image.
    std::shared_ptr<DecodedImage> take(const std::string& name);

    // An image wider or taller than this is taken as one that did not decode.
    void setMaxSide(std::int32_t side);

    // How many takes read their image the window library's way (after a failure here).
    int libraryReads() const { return fallbacks; }

private:
    struct Entry;
    WorkerPool* pool;
    std::uint32_t decodeLimit;
    std::uint32_t maxSide;
    int fallbacks = 0;
    std::vector<std::unique_ptr<Entry>> entries;
};

// Reads an image the window library's way, as loadImageFile does: .png then .tga, and the
// box when neither loads.
std::shared_ptr<DecodedImage> readImageWithBox(const std::string& name);
