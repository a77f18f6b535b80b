/*
 * Computes SHA-256 over a message that arrives in pieces. add passes each full 64-byte block to
 * compress, which folds it into the eight words of h, and keeps the remainder in pending for the
 * next call. finish pads the message through add itself and then reads the digest out of h, so it
 * alters the state it reports. sha256Hex and sha256OfFile each run one fresh object through add
 * and finish and spell the result with hexDigest.
 */
#include "platform/sha256.h"

#include "platform/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint32_t roundConstants[64] = {0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
    0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7,
    0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85,
    0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c,
    0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t initialHash[8]
    = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

std::uint32_t rotateRight(std::uint32_t x, int n)
{
    // n must lie between 1 and 31, as it does in compress: at 0 the left shift would be by 32,
    // which is undefined for a 32-bit value.
    return (x >> n) | (x << (32 - n));
}

// A file read in pieces of this size, so that a large map needs no copy of itself.
constexpr std::size_t filePiece = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

Sha256::Sha256()
{
    std::memcpy(h, initialHash, sizeof h);
}

void Sha256::add(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    totalBytes += size;
    // A block begun earlier is filled first, to keep the bytes in order. With 60 bytes pending and
    // 10 added, 4 complete the block and the other 6 become the new pending bytes.
    if (pendingSize > 0) {
        const std::size_t taken = std::min(size, sizeof pending - pendingSize);
        std::memcpy(pending + pendingSize, bytes, taken);
        pendingSize += taken;
        bytes += taken;
        size -= taken;
        // The input ended before the block was full. Going on would set pendingSize to the zero
        // bytes left over and lose what is held.
        if (pendingSize < sizeof pending)
            return;
        compress(pending);
        pendingSize = 0;
    }
    for (; size >= sizeof pending; bytes += sizeof pending, size -= sizeof pending)
        compress(bytes);
    // Fewer than 64 bytes are left here, so pending never stays full between calls.
    std::memcpy(pending, bytes, size);
    pendingSize = size;
}

Sha256::Digest Sha256::finish()
{
    // The message's length in bits, big-endian, after a one bit and the zeros that bring
    // the last block to 56 bytes.
    const std::uint64_t bits = totalBytes * 8;
    const std::uint8_t one = 0x80;
    // bits is worked out before this, because add counts the padding in totalBytes too.
    add(&one, 1);
    const std::uint8_t zero = 0;
    // The zeros may run into another block. After "abc" and the one bit 4 bytes are pending and 52
    // zeros follow; from 60 message bytes, 3 zeros finish that block and 56 more go into the next.
    while (pendingSize != 56)
        add(&zero, 1);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // These 8 bytes bring the block from 56 to 64, so add compresses it and h is final.
    add(length, sizeof length);

    Digest digest;
    for (int i = 0; i < 8; ++i) {
        for (int b = 0; b < 4; ++b)
            digest[4 * i + b] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * b));
    }
    return digest;
}

void Sha256::compress(const std::uint8_t* block)
{
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Bytes are read big-endian whatever the machine's order. The casts come before the shifts
        // because a byte promotes to a signed int, whose sign bit a shift by 24 could reach.
        w[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 | static_cast<std::uint32_t>(block[4 * i + 1]) << 16
            | static_cast<std::uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    }
    // Stretches the 16 words of the block to one for each round. The sums here and below are meant
    // to wrap at 32 bits.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = k + s1 + choice + roundConstants[i] + w[i];
        const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // The words move down from the last to the first, so each takes its neighbour's old value;
        // e must read d before d is replaced.
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The rounds' result is added to the earlier state rather than replacing it, which chains each
    // block to those before.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

std::string hexDigest(const Sha256::Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        // The high half goes first, so 0x0a gives "0a" and each byte takes two digits.
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

std::string sha256Hex(std::string_view bytes)
{
    Sha256 sha;
    sha.add(bytes.data(), bytes.size());
    return hexDigest(sha.finish());
}

bool sha256OfFile(const std::string& path, std::string& hex, std::string& error)
{
    const std::unique_ptr<std::FILE, FileCloser> file(openFile(path, "rb"));
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    Sha256 sha;
    std::unique_ptr<std::uint8_t[]> piece(new std::uint8_t[filePiece]);
    for (;;) {
        const std::size_t read = std::fread(piece.get(), 1, filePiece, file.get());
        sha.add(piece.get(), read);
        // A short read means the end or an error. A file of exactly 64 KiB takes a second read of
        // 0 bytes, which adds nothing.
        if (read < filePiece)
            break;
    }
    // Asked before the digest is given out, since a failed read would otherwise pass for a shorter
    // file. hex is left as it was on failure.
    if (std::ferror(file.get())) {
        error = "cannot read " + path;
        return false;
    }
    hex = hexDigest(sha.finish());
    return true;
}
