#include "level/cave_preloader.h"

#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/level_table.h"
#include "level/load_level.h"
#include "level/map_parser.h"
#include "level/worker_pool.h"
#include "platform/paths.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int readingThreads = 2;

// What the worker made of one image.
struct Decoded {
    // Shared, so that the map's pixels can be handed on to the cave's shape (see parsedMap)
    // and outlive the upload that frees them here.
    std::shared_ptr<DecodedImage> image = std::make_shared<DecodedImage>();
    bool decoded = false;
};

// An image decoded before the driver's largest side was known, and larger, is taken as one
// the worker could not decode: read again at load, it gets its box there. Only once its
// decode is done.
void refuseOversize(Decoded& decoded, std::int32_t maxSide)
{
    if (!decoded.decoded || maxSide <= 0 || (decoded.image->width <= maxSide && decoded.image->height <= maxSide))
        return;
    decoded.decoded = false;
    decoded.image = std::make_shared<DecodedImage>();
}

// The map also brings its objects, parsed aside. Start and exit are not-a-number unless the
// map marks them, for a map that marks none keeps those of the cave before.
struct DecodedMap : Decoded {
    ::Cave objects;
};

// One texture of the cave, filled a strip of rows at a time.
struct Upload {
    std::shared_ptr<Decoded> source;
    std::shared_ptr<WorkItem> item;
    TextureWrap wrap = TextureWrap::clamp;
    GLuint texture = 0;
    std::int32_t height = 0;
    std::int32_t rowsDone = 0;

    bool started() const { return texture != 0; }
    bool complete() const { return started() && rowsDone >= height; }
};

// The unpack state and binding an upload changes, put back afterwards: the pass's drawing
// must find the context as it left it.
class UploadState {
public:
    UploadState()
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    }
    ~UploadState()
    {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
    }
    UploadState(const UploadState&) = delete;
    UploadState& operator=(const UploadState&) = delete;

private:
    GLint binding = 0;
    GLint rowLength = 0;
    GLint alignment = 4;
};

// Up to maxRows more rows of the decoded image into the upload's texture, allocated at its
// first strip with the parameters uploadTexture gives. Returns the rows uploaded.
std::int32_t uploadRows(Upload& upload, std::int32_t maxRows)
{
    const DecodedImage& image = *upload.source->image;
    const UploadState saved;
    if (!upload.started()) {
        upload.height = image.height;
        glGenTextures(1, &upload.texture);
        glBindTexture(GL_TEXTURE_2D, upload.texture);
        const GLint wrapMode = upload.wrap == TextureWrap::mirroredRepeat ? GL_MIRRORED_REPEAT : GL_CLAMP;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
        glTexImage2D(
            GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    } else {
        glBindTexture(GL_TEXTURE_2D, upload.texture);
    }
    const std::int32_t rows = std::min(maxRows, upload.height - upload.rowsDone);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::size_t offset = static_cast<std::size_t>(upload.rowsDone) * static_cast<std::size_t>(image.width) * 4;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, upload.rowsDone, image.width, rows, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV,
        image.pixels.data() + offset);
    upload.rowsDone += rows;
    return rows;
}

void applyObjects(const ::Cave& objects, ::Cave& cave)
{
    // Only the recorded entries, as the parse leaves the rest of the arrays alone.
    cave.blockCount = objects.blockCount;
    std::copy(objects.blocks, objects.blocks + objects.blockCount, cave.blocks);
    cave.pickupCount = objects.pickupCount;
    std::copy(objects.pickups, objects.pickups + objects.pickupCount, cave.pickups);
    if (!std::isnan(objects.start.x))
        cave.start = objects.start;
    if (!std::isnan(objects.exit.x))
        cave.exit = objects.exit;
}

} // namespace

struct CavePreloader::Cave {
    int row = 0;
    // Set when the cave is dropped: its decodes stop at their next row.
    std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<DecodedMap> map = std::make_shared<DecodedMap>();
    std::shared_ptr<Decoded> bump = std::make_shared<Decoded>();
    std::shared_ptr<Decoded> background = std::make_shared<Decoded>();
    // In the order load takes them: slot 0's pair, then slot 21's.
    Upload uploads[4];

    Upload& walls() { return uploads[0]; }
    Upload& wallsBump() { return uploads[1]; }
    Upload& backdrop() { return uploads[2]; }
    Upload& backdropBump() { return uploads[3]; }

    // Frees each image once every texture made from it is whole.
    void releaseUploaded()
    {
        for (const std::shared_ptr<Decoded>& source : {std::shared_ptr<Decoded>(map), bump, background}) {
            bool whole = true;
            for (const Upload& upload : uploads)
                whole = whole && (upload.source != source || upload.complete());
            if (whole && !source->image->pixels.empty())
                source->image = std::make_shared<DecodedImage>();
        }
    }
};

CavePreloader::CavePreloader(std::int32_t maxSide) : maxSide(maxSide)
{}

// The worker is told to drop what it reads and joined before the cave is let go.
CavePreloader::~CavePreloader()
{
    if (cave)
        cave->dropped->store(true);
    workers.reset();
}

bool CavePreloader::holds(int row) const
{
    return cave && cave->row == row;
}

bool CavePreloader::ready() const
{
    if (!cave)
        return false;
    for (const Upload& upload : cave->uploads) {
        if (!upload.item->done() || (upload.source->decoded && !upload.complete()))
            return false;
    }
    return true;
}

void CavePreloader::adoptLoaded(int row, const ::Cave& objects)
{
    loadedRow = row;
    loadedObjects = std::make_unique<::Cave>();
    applyObjects(objects, *loadedObjects);
}

void CavePreloader::prepare(int row)
{
    if (holds(row) || loadedRow == row)
        return;
    discard();
    // The dropped cave's workers stop at their next row.
    if (workers && workersInBackground != background)
        workers.reset();
    if (!workers) {
        // Two workers, as the loading sequence has: the map, the largest image, on one
        // while the bump map and the background go on the other, so that beside other
        // programs' rendering threads, which the scheduler serves thread by thread, the
        // reading gets two shares. Behind play they give way to the game's threads: at the
        // normal priority three workers (these two and the cave's shape) took every core
        // from the rasterizer's threads, and the passes after an early Play waited for them.
        // Not much lower: a niceness of 10 let a busy machine starve the reading, and
        // nearly every load then had to finish it in its pass.
        workers = std::make_unique<WorkerPool>(readingThreads, background);
        workersInBackground = background;
    }
    auto next = std::make_unique<Cave>();
    next->row = row;
    const LevelImageNames& names = levelImages[row];
    const auto side = static_cast<std::uint32_t>(maxSide > 0 ? maxSide : INT_MAX);
    const float unmarked = std::numeric_limits<float>::quiet_NaN();
    next->map->objects.start = {unmarked, unmarked};
    next->map->objects.exit = {unmarked, unmarked};
    // The paths are made here: a worker reads no environment and no shared state.
    auto mapItem = std::make_shared<WorkItem>(
        [map = next->map, path = resourcePath(std::string(names.map) + ".png"), side, stop = next->dropped] {
            map->decoded = decodePngFile(path, side, *map->image, stop.get());
            if (map->decoded)
                parseLevelMap(map->image->pixels.data(), map->image->width, map->image->height, map->objects);
        });
    auto decodeItem = [side, stop = next->dropped](const std::shared_ptr<Decoded>& into, const std::string& name) {
        return std::make_shared<WorkItem>([into, path = resourcePath(name + ".png"), side, stop] {
            into->decoded = decodePngFile(path, side, *into->image, stop.get());
        });
    };
    auto bumpItem = decodeItem(next->bump, names.bump);
    auto backgroundItem = decodeItem(next->background, names.background);
    next->walls() = {next->map, mapItem, TextureWrap::mirroredRepeat};
    next->wallsBump() = {next->bump, bumpItem, TextureWrap::mirroredRepeat};
    next->backdrop() = {next->background, backgroundItem, TextureWrap::clamp};
    next->backdropBump() = {next->bump, bumpItem, TextureWrap::clamp};
    // All three at once: handed over one at a time, each once the last is uploaded, they
    // took too long to be ready within a slide-out on a busy machine, for 4 to 16 MB of
    // memory saved.
    workers->post(mapItem);
    workers->post(bumpItem);
    workers->post(backgroundItem);
    cave = std::move(next);
}

std::shared_ptr<const DecodedImage> CavePreloader::parsedMap(int row, LevelPoint& start, LevelPoint& exit) const
{
    if (!holds(row) || !cave->walls().item->done() || !cave->map->decoded || cave->map->image->pixels.empty())
        return nullptr;
    start = cave->map->objects.start;
    exit = cave->map->objects.exit;
    return cave->map->image;
}

bool CavePreloader::mapRead(int row) const
{
    return holds(row) && cave->walls().item->done();
}

void CavePreloader::advance(std::int32_t rows)
{
    if (!cave)
        return;
    std::int32_t budget = rows;
    for (Upload& upload : cave->uploads) {
        if (upload.complete())
            continue;
        // In load's order: a texture still decoding holds back those after it.
        if (!upload.item->done())
            break;
        refuseOversize(*upload.source, maxSide);
        if (!upload.source->decoded)
            continue;
        budget -= uploadRows(upload, budget);
        if (budget <= 0)
            break;
    }
    cave->releaseUploaded();
}

void CavePreloader::discard()
{
    if (!cave)
        return;
    cave->dropped->store(true);
    for (Upload& upload : cave->uploads) {
        if (upload.texture)
            glDeleteTextures(1, &upload.texture);
    }
    cave.reset();
}

namespace {

// One texture of the prepared cave into its field: what is left of its rows uploaded, the
// old texture deleted. An image the worker could not decode is read here, with its box.
// Returns whether anything was left to do.
bool takeTexture(Upload& upload, std::uint32_t& field, const std::string& name, std::int32_t maxSide)
{
    bool unfinished = upload.item->finish();
    refuseOversize(*upload.source, maxSide);
    if (!upload.source->decoded) {
        uploadImage(field, *readImageWithBox(name), upload.wrap);
        return unfinished;
    }
    if (!upload.complete()) {
        unfinished = true;
        uploadRows(upload, INT_MAX);
    }
    glDeleteTextures(1, &field);
    field = upload.texture;
    upload.texture = 0;
    return unfinished;
}

} // namespace

void CavePreloader::load(CCSprite& sprite, ::Cave& objects, int row)
{
    const LevelImageNames& names = levelImages[row];
    if (loadedRow == row) {
        applyObjects(*loadedObjects, objects);
        return;
    }
    if (!holds(row)) {
        discard();
        ++unprepared;
        ImageDecoder images(nullptr, maxSide);
        const bool marked = loadLevelFrom(images, names.map, sprite, objects, names.bump, names.background);
        if (marked && images.libraryReads() == 0)
            adoptLoaded(row, objects);
        else
            loadedRow = -1;
        return;
    }
    const std::unique_ptr<Cave> taken = std::move(cave);

    bool unfinished = taken->walls().item->finish();
    refuseOversize(*taken->map, maxSide);
    bool marked = false;
    if (taken->map->decoded) {
        applyObjects(taken->map->objects, objects);
        const MapMarks marks{!std::isnan(taken->map->objects.start.x), !std::isnan(taken->map->objects.exit.x)};
        reportMissingMarkers(names.map, marks);
        marked = marks.complete();
        unfinished = takeTexture(taken->walls(), sprite.textures[slotLevelWalls], names.map, maxSide) || unfinished;
    } else {
        // Read here as loadLevel reads it, the parse included.
        const std::shared_ptr<DecodedImage> map = readImageWithBox(names.map);
        marked = parseDecodedMap(*map, objects, names.map);
        uploadImage(sprite.textures[slotLevelWalls], *map, TextureWrap::mirroredRepeat);
        unfinished = true;
    }
    unfinished
        = takeTexture(taken->wallsBump(), sprite.bumpTextures[slotLevelWalls], names.bump, maxSide) || unfinished;
    unfinished
        = takeTexture(taken->backdrop(), sprite.textures[slotLevelBackground], names.background, maxSide) || unfinished;
    unfinished = takeTexture(taken->backdropBump(), sprite.bumpTextures[slotLevelBackground], names.bump, maxSide)
        || unfinished;
    if (unfinished)
        ++finishedInPass;
    // A cave with a failure to report is read again at its next load, and reported again.
    loadedRow = -1;
    if (marked && taken->map->decoded && taken->bump->decoded && taken->background->decoded) {
        loadedRow = row;
        loadedObjects = std::make_unique<::Cave>(taken->map->objects);
    }
}
