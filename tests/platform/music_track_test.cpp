#include "platform/music_track.h"
#include "platform/system_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The music on the audio library's null output, which streams in real time to nowhere,
// so that the track plays on any machine. It is chosen before anything asks for a device.
namespace {

const bool nullOutputChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

const std::string music = std::string(QUILLMOOR_BUILD_DIR) + "/Resources/quil.ogg";

// The player's volume reaches the stream at once while it plays, and holds from before the
// track is opened, as the game sets it from the settings before its start-up.
TEST(MusicTrack, TheVolumeFollowsTheSettingWhileItChanges)
{
    ASSERT_TRUE(nullOutputChosen);
    ASSERT_TRUE(audioDeviceAvailable()) << "the null output is always there";
    MusicTrack track;
    ASSERT_TRUE(track.hasDevice());
    track.setVolume(40);
    ASSERT_TRUE(track.openFromFile(music));
    track.setLoop(true);
    track.play();
    EXPECT_FLOAT_EQ(track.streamVolume(), 40);
    for (const float percent : {70.0f, 10.0f, 0.0f, 100.0f}) {
        track.setVolume(percent);
        EXPECT_FLOAT_EQ(track.volume(), percent);
        EXPECT_FLOAT_EQ(track.streamVolume(), percent);
    }
    track.pause();
    track.setVolume(30);
    track.resume();
    EXPECT_FLOAT_EQ(track.streamVolume(), 30) << "changed while paused";
    track.setVolume(250);
    EXPECT_FLOAT_EQ(track.streamVolume(), 100);
    track.setVolume(-5);
    EXPECT_FLOAT_EQ(track.streamVolume(), 0);
    EXPECT_TRUE(track.isPlaying());
    track.stop();
}

} // namespace
