#include "game/sound_names.h"
#include "platform/effect_voices.h"
#include "platform/system_checks.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
