/*
 * Stores what the loading device hands over; the name is moved in.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine::audio {

AudioClip::AudioClip(std::string name, double length, int handle, int device)
    : mName(std::move(name)), mLength(length), mHandle(handle), mDevice(device) {}

}  // namespace engine::audio
