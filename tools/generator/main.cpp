// quillmoor-gen FOLDER: makes every image, cave and the music the game loads, into FOLDER.
// The same source always gives the same bytes.
#include "artwork.h"
#include "caves.h"
#include "music.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmoor-gen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "quillmoor-gen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    if (!writeArtwork(folder) || !writeCaves(folder) || !writeMusic(folder)) {
        std::fprintf(stderr, "quillmoor-gen: could not write the resources into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
