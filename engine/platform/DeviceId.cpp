/*
 * Settles one identifier per data directory and hands it out as text. Get takes the path and its
 * source from DataDirectory, then, under a mutex, goes to ForDirectory only when the cached id is
 * empty or belongs to another directory. ForDirectory tries the stored file first and otherwise
 * makes an id by hashing or by random draw, then writes it back. IsValid screens both the stored
 * text and the machine id, so neither is used unless it has the full length in hex digits.
 */
#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Sha256.h"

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

// Two digits per byte, high half first, so 0x3a becomes "3a" and 16 bytes give 32 digits.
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
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // For blank text both searches give npos, and substr would throw on that start position.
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
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        // The flush comes first so that errors in buffered output show here; the closing brace
        // then closes the stream before the rename.
        if (!out) {
            failure = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        failure = "cannot rename " + temporary.string() + ": " + error.message();
        // This call overwrites `error`, so the message above has to be built before it.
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

// `id` belongs to `directory`; the two change together, with `mutex` held.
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
    // Held through ForDirectory as well, so threads making the first call together get one id
    // instead of each making their own.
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
    const bool exists = fs::exists(file, error);
    if (exists) {
        std::string stored = Trimmed(ReadFile(file));
        // Uppercase digits in the file are accepted, but callers get lowercase; the file itself is
        // left as it is.
        if (IsValid(stored)) return Lowercase(stored);
        Log::Error("[DeviceId] " + file.string() + " does not hold a device id; making a new one");
    }

    std::string id = machineId.empty() ? Random() : FromMachineId(machineId);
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
    const Sha256::Digest digest = hash.Finish();
    // Only the first 16 of the digest's 32 bytes are used, giving the 32 digits IsValid requires.
    return Hex(digest.data(), kLength / 2);
}

std::string DeviceId::Random() {
    std::random_device source;
    std::array<std::uint8_t, kLength / 2> bytes{};
    // Each 32-bit draw fills four bytes, lowest first, so 16 bytes take four draws; the array size
    // must stay a multiple of 4 or the inner loop would write past its end.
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
