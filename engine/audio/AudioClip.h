#pragma once
// A decoded sound, loaded by name through AudioDevice and shared by every source that plays it. It stays
// usable after its device has gone: playing it then does nothing.
#include <string>

namespace engine::audio {

class AudioClip {
public:
    const std::string& Name() const { return mName; }
    // Seconds of sound at normal speed.
    double Length() const { return mLength; }

private:
    friend class AudioDevice;
    AudioClip(std::string name, double length, int handle, int device);

    std::string mName;
    double mLength;
    int mHandle;  // the backend's clip
    int mDevice;  // which AudioDevice loaded it
};

}  // namespace engine::audio
