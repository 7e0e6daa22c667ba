#pragma once
// The device's unique identifier: 32 lowercase hex digits (128 bits). It keys the save files and the
// anonymous player, so it must stay the same across runs and across erasing the preference store; it is
// therefore kept in a file of its own, "device_id" in the data directory, never in the preference store.
//
// Where it comes from, decided once per data directory and then read back from that file:
//   - the file exists and holds a valid id: that id;
//   - else, for the platform's default data directory on a machine with an identity (Linux
//     /etc/machine-id): a salted SHA-256 of the machine id, so reinstalling the game on the same
//     machine keeps the same id while the raw machine id never leaves the machine;
//   - else (an overridden data directory, no machine id, or another platform): 128 random bits.
// An overridden directory gets a random id on purpose: tests, and several players on one machine, use
// separate data directories and must be separate devices.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class DeviceId {
public:
    static constexpr std::size_t kLength = 32;
    static constexpr const char* kFileName = "device_id";

    // The id for DataDirectory::Path(); read once per directory and then kept in memory.
    static std::string Get();

    // The id kept in `dataDirectory`'s device_id file. When the file is missing or does not hold a valid
    // id, one is made (from `machineId` if not empty, else random), written and returned; a failed write is
    // logged and the id is returned anyway (it then lasts only this run).
    static std::string ForDirectory(const std::string& dataDirectory, std::string_view machineId);

    // The id derived from a machine id: the first 128 bits of SHA-256 over an app-specific salt followed by
    // the machine id, as hex.
    static std::string FromMachineId(std::string_view machineId);

    // 128 bits from the system's random source, as hex.
    static std::string Random();

    // True for exactly kLength hex digits, either case.
    static bool IsValid(std::string_view id);
};

}  // namespace engine
