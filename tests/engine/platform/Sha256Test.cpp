/*
 * Checks the SHA-256 code against published digests, compared as lower-case hex text. Short
 * messages go through the single call Of, while a long one is fed through Update in pieces and
 * closed with Finish, so both ways of hashing are held to known answers.
 */
#include "engine/platform/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
namespace {

std::string Hex(const Sha256::Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        // The high half comes first, so 0xba reads "ba".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

// FIPS 180-2 appendix B: one block, the 448-bit message whose padding needs a second block, and a
// million 'a' below.
TEST(Sha256Test, KnownAnswers) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Sha256::Of(c.message)), c.digest) << c.message;
}

TEST(Sha256Test, AMillionAFedInUnevenPiecesGivesTheKnownAnswer) {
    const std::string million(1000000, 'a');
    Sha256 hash;
    std::size_t fed = 0;
    // Sizes run from 1 to 127 and start over, so pieces begin at changing offsets within the
    // 64-byte blocks. The last one is cut to what remains.
    for (std::size_t piece = 1; fed < million.size(); piece = piece % 127 + 1) {
        const std::size_t size = std::min(piece, million.size() - fed);
        hash.Update(std::string_view(million).substr(fed, size));
        fed += size;
    }
    EXPECT_EQ(Hex(hash.Finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace engine
