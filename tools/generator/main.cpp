// quillmoor-gen makes every image, cave, the music and the sound effects the game loads. The same source always
// gives the same bytes.
//
//   quillmoor-gen [--only PARTS] OUTPUT_FOLDER
//       PARTS is a comma-separated choice of artwork, caves, music and sounds (all of them by
//       default).
//   quillmoor-gen --preview RESOURCES_FOLDER OUTPUT_FOLDER
//       composes mock screenshots (title, signs, play) from the generated images.
#include "artwork.h"
#include "caves.h"
#include "music.h"
#include "platform/printable_text.h"
#include "preview.h"
#include "sound_effects.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace gen {

namespace {

struct Parts {
    bool artwork = true;
    bool caves = true;
    bool music = true;
    bool sounds = true;
};

bool parseParts(const std::string& list, Parts& parts)
{
    parts = Parts{false, false, false, false};
    std::stringstream stream(list);
    std::string part;
    while (std::getline(stream, part, ',')) {
        if (part == "artwork")
            parts.artwork = true;
        else if (part == "caves")
            parts.caves = true;
        else if (part == "music")
            parts.music = true;
        else if (part == "sounds")
            parts.sounds = true;
        else
            return false;
    }
    return parts.artwork || parts.caves || parts.music || parts.sounds;
}

int usage()
{
    std::fprintf(stderr,
        "usage: quillmoor-gen [--only artwork,caves,music,sounds] OUTPUT_FOLDER\n"
        "       quillmoor-gen --preview RESOURCES_FOLDER OUTPUT_FOLDER\n");
    return 2;
}

bool makeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(
            stderr, "quillmoor-gen: cannot create %s: %s\n", printableText(folder).c_str(), error.message().c_str());
        return false;
    }
    return true;
}

int run(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--preview") == 0) {
        if (!makeFolder(argv[3]))
            return 1;
        return writePreviews(argv[2], argv[3]) ? 0 : 1;
    }
    Parts parts;
    int next = 1;
    if (argc == 4 && std::strcmp(argv[1], "--only") == 0) {
        if (!parseParts(argv[2], parts))
            return usage();
        next = 3;
    }
    if (argc != next + 1)
        return usage();
    const std::string folder = argv[next];
    if (!makeFolder(folder))
        return 1;
    if ((parts.artwork && !writeArtwork(folder)) || (parts.caves && !writeCaves(folder))
        || (parts.music && !writeMusic(folder)) || (parts.sounds && !writeSoundEffects(folder))) {
        std::fprintf(stderr, "quillmoor-gen: could not write the resources into %s\n", printableText(folder).c_str());
        return 1;
    }
    return 0;
}

} // namespace
} // namespace gen

int main(int argc, char** argv)
{
    // A full disk, a file size limit or a closed pipe fails a write, which is reported,
    // instead of ending the generator midway through a file.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return gen::run(argc, argv);
}
