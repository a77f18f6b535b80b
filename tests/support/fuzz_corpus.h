#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The inputs a fuzz target keeps in fuzz/corpus/TARGET (its seeds and every input that
// once upset it), so that the unit tests replay each one with the target's own checks.
struct SavedInput {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Every regular file of fuzz/corpus/target, sorted by name.
std::vector<SavedInput> savedFuzzInputs(const std::string& target);
