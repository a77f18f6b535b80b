#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4), for naming a file by its bytes: a run names the cave map it was
// played in by this digest, so a run kept beside a cave that has changed says so.

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    // Adds bytes to the message; any number of calls, of any lengths.
    void add(const void* data, std::size_t size);
    // The digest of everything added. The object is spent: add and finish again only after
    // assigning a fresh Sha256 to it.
    Digest finish();

private:
    void compress(const std::uint8_t* block);

    std::uint32_t h[8];
    std::uint8_t pending[64];
    std::size_t pendingSize = 0;
    std::uint64_t totalBytes = 0;
};

// The digest as 64 lower-case hexadecimal digits.
std::string hexDigest(const Sha256::Digest& digest);

// The digest of bytes, in hexadecimal.
std::string sha256Hex(std::string_view bytes);

// The digest of a file's bytes, in hexadecimal. False when it cannot be read, with what
// failed in error.
bool sha256OfFile(const std::string& path, std::string& hex, std::string& error);
