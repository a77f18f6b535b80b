#include "platform/sha256.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Vector {
    const char* name;
    std::string message;
    const char* digest;
};

// The standard's examples, and messages whose padding ends at each edge of a block: 55
// bytes leave room for the length in the last block, 56 do not, 64 fill one exactly.
const Vector vectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896 bits",
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
        "rstu",
        "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"55 bytes", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"56 bytes", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"64 bytes", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
};

TEST(Sha256, GivesTheStandardsDigests)
{
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(sha256Hex(v.message), v.digest);
    }
}

// A message given in pieces is the same message, wherever the pieces break the blocks.
TEST(Sha256, PiecesOfAnySizeGiveTheWholesDigest)
{
    const Vector& v = vectors[3];
    for (std::size_t pieceSize = 1; pieceSize <= 130; ++pieceSize) {
        Sha256 sha;
        for (std::size_t at = 0; at < v.message.size(); at += pieceSize)
            sha.add(v.message.data() + at, std::min(pieceSize, v.message.size() - at));
        EXPECT_EQ(hexDigest(sha.finish()), v.digest) << "pieces of " << pieceSize;
    }
}

TEST(Sha256, DigestsAFilesBytes)
{
    TempFolder folder;
    // More than one of the reader's pieces, with bytes a text reading would change.
    std::string bytes(200000, 'a');
    bytes[1000] = '\r';
    bytes[1001] = '\n';
    bytes[150000] = '\0';
    writeFile(folder.file("map.png"), bytes);
    std::string hex, error;
    ASSERT_TRUE(sha256OfFile(folder.file("map.png"), hex, error)) << error;
    EXPECT_EQ(hex, sha256Hex(bytes));

    EXPECT_FALSE(sha256OfFile(folder.file("missing.png"), hex, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

} // namespace
