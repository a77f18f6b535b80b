/*
 * Reads each regular file in one fuzz target's corpus folder into a name and its bytes, in the
 * order namesIn gives; QUILLMOOR_SOURCE_DIR must be defined when this is compiled.
 */
#include "support/fuzz_corpus.h"

#include "support/temp_folder.h"

#include <filesystem>

std::vector<SavedInput> savedFuzzInputs(const std::string& target)
{
    const std::filesystem::path folder = std::filesystem::path(QUILLMOOR_SOURCE_DIR) / "fuzz/corpus" / target;
    std::vector<SavedInput> inputs;
    for (const std::string& name : namesIn(folder.string())) {
        const std::filesystem::path path = folder / name;
        if (!std::filesystem::is_regular_file(path))
            continue;
        const std::string contents = readFile(path.string());
        inputs.push_back({name, std::vector<std::uint8_t>(contents.begin(), contents.end())});
    }
    return inputs;
}
