#pragma once
// SHA-256 (FIPS 180-4), fed in pieces. It derives the device id from the machine id; the reason it is ours
// and not a crypto library's is in this folder's README.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    // The digest of `data` in one call.
    static Digest Of(std::string_view data);

    void Update(std::string_view data);
    // The digest of everything passed to Update. Call it once: it pads the message in place.
    Digest Finish();

private:
    void Compress();

    std::array<std::uint32_t, 8> mState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> mBlock{};
    std::size_t mBlockSize = 0;
    std::uint64_t mLengthBytes = 0;
};

}  // namespace engine
