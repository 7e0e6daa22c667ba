#pragma once
// The haptics plug-in: light and medium impacts. Every request is recorded (tests read them), then goes to
// the device:
//   - phones: a HapticDriver the app installs, over the system's haptic API (see README.md);
//   - desktop: the rumble hook, which the app points at a connected game controller's motors;
//   - neither installed: nothing is felt.
// No fallback to a plain vibration: a device without haptics gets none. Whether haptics are wanted at all
// (the player's switch) is the caller's business. Main thread only.
#include <cstddef>
#include <vector>
#include <functional>

namespace services {

enum class HapticType { ImpactLight, ImpactMedium };

// The phone side: one implementation per platform, installed with Haptics::SetDriver.
class HapticDriver {
public:
    virtual ~HapticDriver() = default;
    virtual void Impact(HapticType type) = 0;
};

class Haptics {
public:
    // Rumble of a controller: low- and high-frequency motor strengths 0..1, duration in milliseconds;
    // returns whether anything rumbled.
    using RumbleHook = std::function<bool(float lowFrequency, float highFrequency, int durationMs)>;

    // How each impact feels on a controller: the medium one is stronger and longer, so the two stay apart.
    struct RumbleShape {
        float lowFrequency;
        float highFrequency;
        int durationMs;
    };
    static constexpr RumbleShape kLightRumble{0.0f, 0.35f, 25};
    static constexpr RumbleShape kMediumRumble{0.45f, 0.7f, 45};

    // The most recent requests kept for reading; older ones are dropped (counts go on).
    static constexpr std::size_t kKeptRequests = 256;

    static void ImpactLight() { Play(HapticType::ImpactLight); }
    static void ImpactMedium() { Play(HapticType::ImpactMedium); }
    static void Play(HapticType type);

    // Installs the phone driver (not owned) or, with nullptr, removes it; it takes precedence over rumble.
    static void SetDriver(HapticDriver* driver);
    // An empty hook removes it.
    static void SetRumbleHook(RumbleHook hook);

    static std::vector<HapticType> Requests();
    static std::size_t Count(HapticType type);
    // Forgets the requests and counts; for tests.
    static void ClearRequests();
};

}  // namespace services
