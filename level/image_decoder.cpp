#include "level/image_decoder.h"

#include "level/worker_pool.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/startup_marks.h"
#include "platform/system_memory.h"
#include "render/textures.h"

#include <SFML/Graphics/Image.hpp>

#include <spng.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

template <> std::uint8_t* SystemPages<std::uint8_t>::allocate(std::size_t count)
{
    void* pages = allocateSystemPages(count);
    if (!pages)
        throw std::bad_alloc();
    return static_cast<std::uint8_t*>(pages);
}

template <> void SystemPages<std::uint8_t>::deallocate(std::uint8_t* pointer, std::size_t count)
{
    freeSystemPages(pointer, count);
}

namespace {

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file in memory: one read, then the decoder never waits on the disk. Only a
// plain file no larger than an image can be is read; what is wrong with anything else is
// said where the image is read again on the main thread.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::int64_t size = 0;
    std::string damage;
    const std::unique_ptr<std::FILE, FileClose> file(openPlainFile(path, fileLimits::image, size, damage));
    if (!file || size <= 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// A false return may leave image partly filled; decodePngFile clears it. The decoder reads bytes
// in place, so they must outlive the context.
bool decode(
    const std::vector<std::uint8_t>& bytes, std::uint32_t maxSide, const std::atomic<bool>* stop, DecodedImage& image)
{
    const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
    if (!context)
        return false;
    spng_ctx* png = context.get();
    // The limits are set before the header is read, so an oversized image fails there, before its
    // pixels are allocated.
    if (spng_set_png_buffer(png, bytes.data(), bytes.size()) != 0 || spng_set_image_limits(png, maxSide, maxSide) != 0)
        return false;
    spng_ihdr header{};
    std::size_t size = 0;
    if (spng_get_ihdr(png, &header) != 0 || spng_decoded_image_size(png, SPNG_FMT_RGBA8, &size) != 0)
        return false;
    image.pixels.resize(size);
    // Interlaced rows arrive over several passes, so such an image is decoded in one call and does
    // not notice stop midway.
    if (!stop || header.interlace_method != SPNG_INTERLACE_NONE) {
        if (spng_decode_image(png, image.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
            return false;
    } else {
        // Row by row, so that a decode nobody wants any more stops at the next row.
        if (spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
            return false;
        // Four bytes a pixel: 640 by 480 gives a size of 1228800 and rows of 2560 bytes.
        const std::size_t rowBytes = size / header.height;
        int status = 0;
        do {
            if (stop->load(std::memory_order_relaxed))
                return false;
            spng_row_info row{};
            status = spng_get_row_info(png, &row);
            if (status == 0)
                status = spng_decode_row(png, image.pixels.data() + row.row_num * rowBytes, rowBytes);
        } while (status == 0);
        // The last row is written and returns SPNG_EOI in the same call; any other status that
        // ends the loop is an error.
        if (status != SPNG_EOI)
            return false;
    }
    // The window library refuses a file that stops before its end chunk; so does this.
    if (spng_decode_chunks(png) != 0)
        return false;
    image.width = static_cast<std::int32_t>(header.width);
    image.height = static_cast<std::int32_t>(header.height);
    return true;
}

} // namespace

bool decodePngFile(const std::string& path, std::uint32_t maxSide, DecodedImage& image, const std::atomic<bool>* stop)
{
    // Cleared first and again on failure, so the caller gets a whole image or an empty one.
    // Running out of memory counts as a failed decode rather than escaping into the worker.
    image = DecodedImage();
    bool decoded = false;
    try {
        std::vector<std::uint8_t> bytes;
        decoded = readWholeFile(path, bytes) && decode(bytes, maxSide, stop, image);
    } catch (const std::bad_alloc&) {
        decoded = false;
    }
    if (!decoded)
        image = DecodedImage();
    return decoded;
}

namespace {

// What a worker made of one image. Shared with the work item, so that a worker still
// decoding when the loading gives up writes into something that is still there.
struct Outcome {
    std::shared_ptr<DecodedImage> image = std::make_shared<DecodedImage>();
    bool decoded = false;
};

} // namespace

struct ImageDecoder::Entry {
    std::string name;
    // Takes still to come.
    int uses = 1;
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    std::shared_ptr<WorkItem> item;
};

namespace {

// The largest side decoded before the driver can be asked: what the software rasterizer
// takes. A larger image is read again the window library's way, which decides.
constexpr std::uint32_t sideBeforeAnyContext = 16384;

} // namespace

ImageDecoder::ImageDecoder(WorkerPool* pool, std::int32_t maxSide)
    : pool(pool),
      decodeLimit(maxSide > 0 ? static_cast<std::uint32_t>(maxSide) : sideBeforeAnyContext),
      maxSide(decodeLimit)
{}

// Changes only what take accepts: items already requested keep decodeLimit. With a side of 8192,
// an image 9000 wide still decodes under 16384, then take turns it down.
void ImageDecoder::setMaxSide(std::int32_t side)
{
    maxSide = side > 0 ? static_cast<std::uint32_t>(side) : sideBeforeAnyContext;
}

// Defined here, where Entry is complete.
ImageDecoder::~ImageDecoder() = default;

void ImageDecoder::request(const std::string& name)
{
    // A repeated name adds a take, not a decode: ship3at, listed for two slots, is decoded once
    // with uses at 2.
    for (const std::unique_ptr<Entry>& entry : entries) {
        if (entry->name == name) {
            ++entry->uses;
            return;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    // The path is made here: a worker reads no environment and no shared state.
    entry->item = std::make_shared<WorkItem>(
        [outcome = entry->outcome, path = resourcePath(name + ".png"), side = decodeLimit] {
            outcome->decoded = decodePngFile(path, side, *outcome->image);
        });
    if (pool)
        pool->post(entry->item);
    entries.push_back(std::move(entry));
}

std::shared_ptr<DecodedImage> ImageDecoder::take(const std::string& name)
{
    const StartupSpan span("decoding (waits and decodes on the main thread)");
    std::shared_ptr<DecodedImage> image;
    auto it = entries.begin();
    while (it != entries.end() && (*it)->name != name)
        ++it;
    if (it != entries.end()) {
        Entry& entry = **it;
        // The outcome may be read only after this, as a worker could still be writing it.
        entry.item->finish();
        if (entry.outcome->decoded)
            image = entry.outcome->image;
        // The last take drops the entry, and entry dangles from here on; the pixels live on
        // through the returned pointer.
        if (--entry.uses == 0)
            entries.erase(it);
    } else {
        image = std::make_shared<DecodedImage>();
        if (!decodePngFile(resourcePath(name + ".png"), maxSide, *image))
            image.reset();
    }
    const auto fits = [this](std::int32_t side) { return static_cast<std::uint32_t>(side) <= maxSide; };
    if (image && fits(image->width) && fits(image->height))
        return image;
    // Also reached when the decode succeeded but a side exceeds maxSide; what comes back is not
    // checked against it again.
    ++fallbacks;
    return readImageWithBox(name);
}

// Never returns null: a failed read gives an image without pixels, so callers can dereference the
// result.
std::shared_ptr<DecodedImage> readImageWithBox(const std::string& name)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::shared_ptr<sf::Image> loaded = loadImageFile(name, width, height);
    auto image = std::make_shared<DecodedImage>();
    if (width > 0 && height > 0) {
        image->width = width;
        image->height = height;
        const std::uint8_t* pixels = loaded->getPixelsPtr();
        // Copied because the pixels belong to loaded. Widened before multiplying, as a large
        // image's byte count can overflow 32 bits.
        image->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
    return image;
}
