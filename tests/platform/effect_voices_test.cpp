#include "game/sound_names.h"
#include "platform/effect_voices.h"
#include "platform/system_checks.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>

// The voices against a real audio device: the audio library's own null output, which
// mixes in real time and plays to nowhere, so these run on any machine, with a sound card
// or without. It is chosen before anything asks for a device.
namespace {

const bool nullOutputChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

const std::string resources = std::string(QUILLMOOR_BUILD_DIR) + "/Resources/";

int code(Sound sound)
{
    return static_cast<int>(sound);
}

// Voices with every generated sound loaded.
class EffectVoicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nullOutputChosen);
        ASSERT_TRUE(audioDeviceAvailable()) << "the null output is always there";
        ASSERT_TRUE(voices.hasDevice());
        for (int sound = 0; sound < soundCount; ++sound)
            ASSERT_TRUE(voices.load(sound, resources + soundNames[sound] + ".wav")) << soundNames[sound];
    }

    // Waits until no voice sounds, at most a few seconds.
    bool waitUntilSilent(std::chrono::milliseconds longest = std::chrono::seconds(5))
    {
        const auto until = std::chrono::steady_clock::now() + longest;
        while (voices.busyVoices() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return voices.busyVoices() == 0;
    }

    EffectVoices voices{soundCount};
};

TEST_F(EffectVoicesTest, AMissingOrDamagedFileLeavesItsSoundSilent)
{
    TempFolder folder;
    const std::string whole = readFile(resources + "crash.wav");
    writeFile(folder.file("empty.wav"), "");
    writeFile(folder.file("text.wav"), "Nothing to hear here: a text file under a sound's name.\n");
    writeFile(folder.file("truncated.wav"), whole.substr(0, whole.size() / 2));
    writeFile(folder.file("header.wav"), whole.substr(0, 44));
    for (const char* file : {"missing.wav", "empty.wav", "text.wav", "truncated.wav", "header.wav"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(voices.load(code(Sound::crash), folder.file(file)));
        EXPECT_FALSE(voices.isLoaded(code(Sound::crash)));
        voices.play(code(Sound::crash), 0, 1);
        EXPECT_EQ(voices.busyVoices(), 0);
        EXPECT_EQ(voices.started(), 0);
    }
    EXPECT_FALSE(voices.load(soundCount, resources + "crash.wav")) << "no such sound";
    voices.play(soundCount, 0, 1);
    voices.play(-1, 0, 1);
    EXPECT_EQ(voices.started(), 0);

    // The other sounds play on.
    voices.play(code(Sound::hover), -1, 1);
    EXPECT_EQ(voices.busyVoices(), 1);
}

// A mono 16-bit sound file whose header claims dataBytes of samples, followed by the
// payload it really holds.
std::string waveFile(std::uint32_t dataBytes, const std::string& payload)
{
    std::string file;
    const auto word = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    file += "RIFF";
    word(dataBytes > 0xffffffffu - 36 ? 0xffffffffu : dataBytes + 36, 4);
    file += "WAVEfmt ";
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(44100, 4);
    word(88200, 4);
    word(2, 2);
    word(16, 2);
    file += "data";
    word(dataBytes, 4);
    return file + payload;
}

// Loads a sound with the process's memory bounded to a quarter of a gigabyte.
bool loadsInLittleMemory(const std::string& path)
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers reserve terabytes of address space for themselves.
    const rlim_t quarterGigabyte = rlim_t{256} << 20;
    const rlimit bound{quarterGigabyte, quarterGigabyte};
    setrlimit(RLIMIT_AS, &bound);
#endif
    EffectVoices reader(soundCount);
    return reader.load(code(Sound::hover), path);
}

// A kilobyte file whose header claims far more: it is damaged, its sound stays silent, and
// what it claims is never held in memory (2 GB took 14 s to allocate and zero; 4 GB could
// not be had at all, and ended the game). The reading is done in a process of its own,
// whose memory is bounded far below the claims.
TEST_F(EffectVoicesTest, AHeaderClaimingMoreThanTheFileHoldsIsDamaged)
{
    struct Case {
        const char* name;
        std::uint32_t claimed;
        bool sound;
    };
    const std::string payload(1024, '\x11');
    const Case cases[] = {
        {"what it holds", 1024, true},
        {"a sample more", 1026, false},
        {"two gigabytes", 0x80000000u, false},
        {"four gigabytes", 0xffffffffu, false},
    };
    TempFolder folder;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("hover.wav");
        writeFile(path, waveFile(c.claimed, payload));
        EXPECT_EXIT(std::_Exit(loadsInLittleMemory(path) == c.sound ? 0 : 1), ::testing::ExitedWithCode(0), "");
    }
}

// More sounds at once than there are voices: each new one takes the voice that started
// longest ago, so the newest are heard, and never more than the pool holds.
TEST_F(EffectVoicesTest, WhenEveryVoiceIsBusyTheOldestIsTaken)
{
    const int extra = 3;
    for (int i = 0; i < EffectVoices::voiceCount + extra; ++i)
        voices.play(code(Sound::complete), i % 2 ? 1.0f : -1.0f, 0.5f);
    EXPECT_EQ(voices.busyVoices(), EffectVoices::voiceCount);
    EXPECT_EQ(voices.started(), EffectVoices::voiceCount + extra);
    EXPECT_EQ(voices.taken(), extra);

    voices.stopAll();
    EXPECT_EQ(voices.busyVoices(), 0);
    voices.play(code(Sound::hover), 0, 1);
    EXPECT_EQ(voices.taken(), extra) << "a free voice is taken before a busy one";
}

// Paused, nothing new starts and what was sounding holds until the game resumes.
TEST_F(EffectVoicesTest, PausedVoicesHoldAndNothingNewStarts)
{
    voices.play(code(Sound::hover), 0, 1);
    voices.setPaused(true);
    voices.play(code(Sound::crash), 0, 1);
    EXPECT_EQ(voices.started(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(voices.busyVoices(), 1) << "the tick (60 ms) would have ended unless held";

    voices.setPaused(false);
    EXPECT_TRUE(waitUntilSilent(std::chrono::seconds(2)));
    voices.play(code(Sound::hover), 0, 1);
    EXPECT_EQ(voices.started(), 2);
}

// The effects' volume is the player's setting over each sound's own: it reaches the sounds
// already under way as it changes, and every sound started after it.
TEST_F(EffectVoicesTest, TheLevelFollowsTheSettingWhileItChanges)
{
    voices.play(code(Sound::complete), 0, 1);
    voices.play(code(Sound::complete), 0.5f, 0.7f);
    EXPECT_FLOAT_EQ(voices.voiceVolume(0), 1.0f);
    EXPECT_FLOAT_EQ(voices.voiceVolume(1), 0.7f);
    for (const float level : {0.5f, 0.1f, 0.0f, 0.8f}) {
        SCOPED_TRACE(level);
        voices.setLevel(level);
        EXPECT_FLOAT_EQ(voices.level(), level);
        EXPECT_NEAR(voices.voiceVolume(0), level, 1e-5);
        EXPECT_NEAR(voices.voiceVolume(1), 0.7f * level, 1e-5);
        ASSERT_EQ(voices.busyVoices(), 2) << "the fanfare is still sounding";
    }
    voices.play(code(Sound::hover), 0, 0.5f);
    EXPECT_NEAR(voices.voiceVolume(2), 0.4f, 1e-5) << "a new sound at the level";
    voices.setLevel(3);
    EXPECT_FLOAT_EQ(voices.level(), 1.0f) << "no louder than the sounds themselves";
    voices.setLevel(-1);
    EXPECT_FLOAT_EQ(voices.level(), 0.0f);
    EXPECT_FLOAT_EQ(voices.voiceVolume(0), 0.0f);
}

// A long burst of sounds, far more than the voices, as a long session plays them: every
// voice comes free again once the last sound has rung out.
TEST_F(EffectVoicesTest, ThousandsOfSoundsLeaveNoVoiceBehind)
{
    const Sound quick[] = {Sound::hover, Sound::click, Sound::launch, Sound::anchor};
    for (int i = 0; i < 4000; ++i) {
        voices.play(code(quick[i % 4]), static_cast<float>(i % 21 - 10) / 10, (i % 3) / 2.0f);
        ASSERT_LE(voices.busyVoices(), EffectVoices::voiceCount);
        if (i % 200 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(voices.started(), 4000);
    EXPECT_TRUE(waitUntilSilent());
}

} // namespace
