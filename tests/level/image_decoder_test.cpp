// The worker threads' PNG decoder against the window library's own, and the work items the
// loading shares between its workers and the thread that needs their results.
#include "level/image_decoder.h"
#include "level/worker_pool.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

const std::string resources = std::string(QUILLMOOR_BUILD_DIR) + "/Resources";

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every image the game ships decodes to the very pixels the window library gives.
TEST(PngDecoder, GivesTheWindowLibrarysPixelsForEveryImageOfTheResources)
{
    int compared = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(resources)) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        sf::Image expected;
        ASSERT_TRUE(expected.loadFromFile(entry.path().string()));
        DecodedImage decoded;
        ASSERT_TRUE(decodePngFile(entry.path().string(), 16384, decoded));
        ASSERT_EQ(decoded.width, static_cast<std::int32_t>(expected.getSize().x));
        ASSERT_EQ(decoded.height, static_cast<std::int32_t>(expected.getSize().y));
        const std::uint8_t* pixels = expected.getPixelsPtr();
        EXPECT_TRUE(std::equal(decoded.pixels.begin(), decoded.pixels.end(), pixels));
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no images in " << resources;
}

// A file the decoder refuses leaves an empty image; the loading then reads it the window
// library's way, which decides whether it loads and shows the box.
struct RefusedFile {
    const char* name;
    // The bytes of a good 64 by 32 image become these.
    std::string (*damage)(const std::string& good);
    std::uint32_t maxSide;
};

void PrintTo(const RefusedFile& row, std::ostream* out)
{
    *out << row.name;
}

const RefusedFile refusedFiles[] = {
    {"empty", [](const std::string&) { return std::string(); }, 1024},
    {"not_an_image", [](const std::string&) { return std::string("Nothing to see here.\n"); }, 1024},
    {"cut_in_its_pixels", [](const std::string& good) { return good.substr(0, good.size() / 2); }, 1024},
    // The last chunk (12 bytes) is the end chunk: the pixels are whole, the file is not.
    {"cut_before_its_end_chunk", [](const std::string& good) { return good.substr(0, good.size() - 12); }, 1024},
    {"wider_than_the_driver_takes", [](const std::string& good) { return good; }, 63},
    {"taller_than_the_driver_takes", [](const std::string& good) { return good; }, 31},
};

class RefusedPng : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedPng, LeavesAnEmptyImage)
{
    TempFolder folder;
    sf::Image good;
    good.create(64, 32, sf::Color(10, 20, 30, 40));
    ASSERT_TRUE(good.saveToFile(folder.file("good.png")));
    writeBytes(folder.file("damaged.png"), GetParam().damage(readBytes(folder.file("good.png"))));

    DecodedImage image;
    image.width = 5;
    EXPECT_FALSE(decodePngFile(folder.file("damaged.png"), GetParam().maxSide, image));
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedPng, ::testing::ValuesIn(refusedFiles),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return info.param.name; });

TEST(PngDecoder, RefusesAMissingFileAndGivesUpWhenStopped)
{
    DecodedImage image;
    EXPECT_FALSE(decodePngFile(resources + "/no_such_image.png", 16384, image));
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(decodePngFile(resources + "/cave1c.png", 16384, image, &stop));
    EXPECT_TRUE(image.pixels.empty());
    const std::atomic<bool> goOn{false};
    EXPECT_TRUE(decodePngFile(resources + "/cave1c.png", 16384, image, &goOn));
    EXPECT_EQ(image.width, 2048);
}

// No worker ever runs an item here: the thread that needs it runs it, once.
TEST(WorkItem, RunsOnTheThreadThatNeedsItWhenNoWorkerHasBegun)
{
    const WorkerPool idle(0);
    std::thread::id ranOn;
    int runs = 0;
    WorkItem item([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    EXPECT_FALSE(item.done());
    EXPECT_TRUE(item.finish());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(item.finish()) << "done already";
    item.runIfWaiting();
    EXPECT_EQ(runs, 1);
}

// Workers and the finishing thread race for every item, from both ends of the queue; each
// item still runs exactly once, and its result is there when finish returns.
TEST(WorkerPool, EveryItemRunsOnceWhoeverComesFirst)
{
    constexpr int itemCount = 400;
    std::vector<std::atomic<int>> runs(itemCount);
    std::vector<int> results(itemCount, 0);
    std::vector<std::shared_ptr<WorkItem>> items;
    {
        WorkerPool pool(2);
        for (int i = 0; i < itemCount; ++i) {
            items.push_back(std::make_shared<WorkItem>([&runs, &results, i] {
                ++runs[i];
                results[i] = i * 3;
            }));
            pool.post(items.back());
        }
        for (int i = itemCount - 1; i >= 0; --i) {
            items[i]->finish();
            EXPECT_EQ(results[i], i * 3);
        }
    }
    for (int i = 0; i < itemCount; ++i)
        EXPECT_EQ(runs[i].load(), 1) << "item " << i;
}

// A pool let go with work queued lets its worker end the item it is running, joins it,
// and leaves the rest to whoever finishes them.
TEST(WorkerPool, LetGoWithWorkQueuedLeavesItToWhoeverFinishesIt)
{
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    auto running = std::make_shared<WorkItem>([&] {
        started = true;
        while (!release)
            std::this_thread::yield();
    });
    auto queued = std::make_shared<WorkItem>([] {});
    std::thread releaser;
    {
        WorkerPool pool(1);
        pool.post(running);
        pool.post(queued);
        while (!started)
            std::this_thread::yield();
        releaser = std::thread([&release] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
    }
    releaser.join();
    EXPECT_TRUE(running->done());
    EXPECT_FALSE(queued->done());
    EXPECT_TRUE(queued->finish());
    EXPECT_TRUE(queued->done());
}

} // namespace
