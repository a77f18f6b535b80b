#include "platform/music_track.h"

#include "platform/file_stream.h"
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
    auto opening = std::make_unique<FileStream>();
    opened = opening->open(path, fileLimits::music);
    if (!opening->damage().empty())
        reportDamagedFile(path, opening->damage());
    // Whatever follows the track's pages is never scanned for more of them.
    if (opened)
        opening->endAtOggPages();
    if (opened && stream) {
        opened = stream->openFromStream(*opening);
    } else if (opened) {
        sf::InputSoundFile probe;
        opened = probe.openFromStream(*opening);
    }
    // The stream may still read the file it had until it has one anew.
    file = std::move(opening);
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

void MusicTrack::setVolume(float percent)
{
    volumePercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (stream)
        stream->setVolume(volumePercent);
}

float MusicTrack::streamVolume() const
{
    return stream ? stream->getVolume() : 0;
}
