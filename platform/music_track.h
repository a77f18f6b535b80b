#pragma once

#include <memory>
#include <string>

namespace sf {
class Music;
}
class FileStream;

// The game's one streamed, looping music track. Without an audio device (a server, a
// virtual display) the audio library would spin a core in its streaming thread, so then
// no stream is ever created: the track still opens (the file is checked) and answers
// play and stop, silently.
class MusicTrack {
public:
    MusicTrack();
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    // False when the file is missing or not a readable sound file.
    bool openFromFile(const std::string& path);
    void setLoop(bool loop);
    void play();
    void stop();
    // Holds a playing track where it is, while the game is paused; resume goes on from
    // there. Neither changes whether the track counts as playing.
    void pause();
    void resume();

    // The music's volume, 0 to 100 percent (the player's setting), heard at once.
    void setVolume(float percent);
    float volume() const { return volumePercent; }
    // The volume the audio library plays the stream at, 0 to 100; 0 without a device.
    float streamVolume() const;

    // True between play and stop, with or without a device.
    bool isPlaying() const { return playing; }
    bool hasDevice() const { return stream != nullptr; }

private:
    // The music reads its file as it plays, so the file stays open as long as the stream.
    std::unique_ptr<FileStream> file;
    std::unique_ptr<sf::Music> stream;
    bool opened = false;
    bool playing = false;
    float volumePercent = 100;
};
