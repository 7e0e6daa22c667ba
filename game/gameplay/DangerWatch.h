#pragma once
// The danger zone at the launch line: every frame of play it asks physics whether a resting cube (one
// not being shot) lies in the box 2.5 x 2.0 x 1.5 (half extents, world units) around InitPos. The
// first such frame starts the warning: after 0.2 s the marker beats eight times from its calm colour
// to red and back, faster each time (3.94 s of game time in all, so it stands still under a pop-up),
// and if it runs out the game is over. A frame with the zone clear again calls the warning off and
// fades the marker back to calm over 0.2 s.
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Component;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DangerWatch {
public:
    // The scene content is read where it stands each time: the owner's fields are set after it is made.
    DangerWatch(const engine::Component& owner, const engine::Vector3& initPos, const std::uint32_t& boxOverlap,
                const engine::Ref<engine::SpriteRenderer>& spriteWarning, const engine::Color& warningNormal,
                const engine::Color& warningRed, std::function<void()> onWarningComplete);

    bool IsDanger() const { return isDanger; }
    // One frame of watching: starts the warning when the zone fills, calls it off when it clears.
    void Watch();
    void PlaySequenceWarning();
    // Stops the warning (not as run out) and fades the marker back to calm.
    void CancelWarning();
    // No danger any more, and the warning called off.
    void Calm();

    // The danger box around InitPos, half extents in world units.
    static constexpr engine::Vector3 kDangerHalfExtents{2.5f, 2.0f, 1.5f};

private:
    const engine::Component& mOwner;
    const engine::Vector3& mInitPos;
    const std::uint32_t& mBoxOverlap;
    const engine::Ref<engine::SpriteRenderer>& mSpriteWarning;
    const engine::Color& mWarningNormal;
    const engine::Color& mWarningRed;
    std::function<void()> mOnWarningComplete;

    engine::Sequence SequenceSprite;
    bool isDanger = false;
};

}  // namespace game
