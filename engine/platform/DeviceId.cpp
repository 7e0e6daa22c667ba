/*
 * Finds or makes the id that names this device and keeps it in a small text file inside the data
 * directory. Get is the cached entry point: it asks ForDirectory whenever the directory differs
 * from the cached one. ForDirectory prefers a valid stored id, then a salted hash of the machine
 * id, then random bits, and tries to write what it made before returning it. Sha256 serves the
 * hash route, where FromMachineId keeps only the leading half of the digest and Hex turns each
 * byte into two digits. One mutex guards the cached directory and id, which change together.
 */
#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Changing the salt changes every derived id, so it is fixed for good.
constexpr std::string_view kMachineIdSalt = "tarvelo.device-id.v1:";

// SHA-256 (FIPS 180-4). Written here rather than taken from a crypto library so that phone and web
// builds need no extra dependency for one hash at start-up.
class Sha256 {
public:
    // Fills the block byte by byte and compresses it as soon as it holds 64, so a call always ends
    // with 0 to 63 bytes waiting. Finish relies on that room for its first padding byte. Splitting
    // the input over several calls gives the same hash as one call with all of it.
    void Update(std::string_view data) {
        for (char c : data) {
            mBlock[mBlockSize++] = static_cast<std::uint8_t>(c);
            if (mBlockSize == mBlock.size()) {
                Compress();
                mBlockSize = 0;
            }
        }
        mLengthBytes += data.size();
    }

    // Call it once and last: it leaves mBlockSize at 64, with no room for another byte, and does
    // not reset the state.
    std::array<std::uint8_t, 32> Finish() {
        const std::uint64_t lengthBits = mLengthBytes * 8;
        mBlock[mBlockSize++] = 0x80;
        // The length needs the last 8 bytes of a block. With 55 bytes waiting, the marker makes 56
        // and the length still fits; with 56 it makes 57, so this block is filled with zeros and
        // compressed, and the length goes into a second one.
        if (mBlockSize > 56) {
            while (mBlockSize < 64) mBlock[mBlockSize++] = 0;
            Compress();
            mBlockSize = 0;
        }
        while (mBlockSize < 56) mBlock[mBlockSize++] = 0;
        for (int i = 7; i >= 0; --i) mBlock[mBlockSize++] = static_cast<std::uint8_t>(lengthBits >> (i * 8));
        Compress();

        std::array<std::uint8_t, 32> digest{};
        for (std::size_t i = 0; i < 8; ++i) {
            for (std::size_t j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<std::uint8_t>(mState[i] >> (24 - j * 8));
        }
        return digest;
    }

private:
    // n must stay within 1 to 31, since a shift by the full 32 bits is undefined.
    static std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void Compress() {
        static constexpr std::array<std::uint32_t, 64> kRound = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i) {
            // Bytes are joined high byte first, whatever the processor's own byte order. Widening
            // before the shift keeps a byte of 0x80 or more from being shifted into the sign bit
            // of an int.
            w[i] = (std::uint32_t{mBlock[i * 4]} << 24) | (std::uint32_t{mBlock[i * 4 + 1]} << 16) |
                   (std::uint32_t{mBlock[i * 4 + 2]} << 8) | std::uint32_t{mBlock[i * 4 + 3]};
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }

        std::array<std::uint32_t, 8> v = mState;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
            const std::uint32_t choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + choose + kRound[i] + w[i];
            const std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + majority;
            // The list on the right is built from the old values before it is assigned, so moving
            // the words along needs no temporaries.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (std::size_t i = 0; i < 8; ++i) mState[i] += v[i];
    }

    std::array<std::uint32_t, 8> mState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> mBlock{};
    std::size_t mBlockSize = 0;
    std::uint64_t mLengthBytes = 0;
};

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return text;
}

std::string Lowercase(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Empty when there is no file or it cannot be read.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Written next to the target and renamed over it, so a crash never leaves half an id behind.
bool WriteFileAtomically(const fs::path& path, const std::string& content, std::string& failure) {
    const fs::path temporary = fs::path(path).concat(".tmp");
    {
        // The inner scope closes the stream before the rename, which some systems refuse for an
        // open file. A failed open also leaves the stream in error, so the one check after the
        // flush covers both opening and writing.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        if (!out) {
            failure = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        failure = "cannot rename " + temporary.string() + ": " + error.message();
        // The message is built first because this call overwrites error.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// The machine's identity as the OS keeps it (systemd / D-Bus); empty where there is none. The value is
// used only as hash input, never stored or sent.
std::string ReadMachineId() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = Trimmed(ReadFile(path));
        // A booting image may hold "uninitialized" or zeros until first boot completes.
        if (DeviceId::IsValid(id) && id.find_first_not_of('0') != std::string::npos) return id;
    }
#endif
    return {};
}

struct DeviceIdCache {
    std::mutex mutex;
    std::string directory;
    std::string id;
};

DeviceIdCache& Cache() {
    static DeviceIdCache cache;
    return cache;
}
}  // namespace

std::string DeviceId::Get() {
    const std::string directory = DataDirectory::Path();
    const bool isDefault = DataDirectory::Source() == DataDirectorySource::PlatformDefault;

    DeviceIdCache& cache = Cache();
    // Held through ForDirectory as well, so two threads asking at first start cannot each make and
    // store a different id.
    std::lock_guard lock(cache.mutex);
    if (cache.id.empty() || cache.directory != directory) {
        cache.id = ForDirectory(directory, isDefault ? ReadMachineId() : std::string());
        cache.directory = directory;
    }
    return cache.id;
}

std::string DeviceId::ForDirectory(const std::string& dataDirectory, std::string_view machineId) {
    const fs::path file = fs::path(dataDirectory) / kFileName;
    std::error_code error;
    // The overload with an error code keeps a failed lookup from throwing; it then counts as no
    // file.
    const bool exists = fs::exists(file, error);
    if (exists) {
        std::string stored = Trimmed(ReadFile(file));
        if (IsValid(stored)) return Lowercase(stored);
        Log::Error("[DeviceId] " + file.string() + " does not hold a device id; making a new one");
    }

    std::string id = machineId.empty() ? Random() : FromMachineId(machineId);
    // The error is not examined here: if the directory is still missing, the write below fails and
    // is logged.
    fs::create_directories(dataDirectory, error);
    std::string failure;
    if (!WriteFileAtomically(file, id + "\n", failure)) {
        Log::Error("[DeviceId] " + failure + "; the device id will change on the next run");
    }
    return id;
}

std::string DeviceId::FromMachineId(std::string_view machineId) {
    Sha256 hash;
    hash.Update(kMachineIdSalt);
    hash.Update(machineId);
    const std::array<std::uint8_t, 32> digest = hash.Finish();
    // 16 of the 32 digest bytes become the 32 digits.
    return Hex(digest.data(), kLength / 2);
}

std::string DeviceId::Random() {
    std::random_device source;
    std::array<std::uint8_t, kLength / 2> bytes{};
    // Four draws of 4 bytes fill the 16. The inner loop writes whole groups, so the byte count
    // must stay a multiple of 4.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t draw = source();
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(draw >> (j * 8));
    }
    return Hex(bytes.data(), bytes.size());
}

bool DeviceId::IsValid(std::string_view id) {
    if (id.size() != kLength) return false;
    for (char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace engine
