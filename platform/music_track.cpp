/*
 * Plays one streamed track through SFML, or only keeps its state when there is no audio device.
 * Calls reach the stream only if it exists and, except for setLoop, if the last open succeeded.
 */
#include "platform/music_track.h"

#include "platform/quiet_errors.h"
#include "platform/system_checks.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>

MusicTrack::MusicTrack()
{
    if (audioDeviceAvailable())
        stream = std::make_unique<sf::Music>();
}

MusicTrack::~MusicTrack() = default;

bool MusicTrack::openFromFile(const std::string& path)
{
    // A missing track is reported by the game in its own message.
    const QuietLibraryErrors quiet;
    if (stream) {
        opened = stream->openFromFile(path);
    } else {
        // Opening for reading needs no device, so a bad file is still found.
        sf::InputSoundFile probe;
        opened = probe.openFromFile(path);
    }
    return opened;
}

void MusicTrack::setLoop(bool loop)
{
    if (stream)
        stream->setLoop(loop);
}

void MusicTrack::play()
{
    playing = true;
    if (stream && opened)
        stream->play();
}

void MusicTrack::stop()
{
    playing = false;
    if (stream && opened)
        stream->stop();
}

void MusicTrack::pause()
{
    if (playing && stream && opened)
        stream->pause();
}

void MusicTrack::resume()
{
    // After stop, playing is false, so resume does not restart the track.
    if (playing && stream && opened)
        stream->play();
}
