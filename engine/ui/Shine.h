#pragma once
// A one-shot highlight band that sweeps across the graphic on the same object, left to right, on
// unscaled time (it plays while pop-ups hold the time scale at 0). The renderer draws the band at
// Progress() while IsPlaying().
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::ui {

class Shine : public Component {
public:
    // Starts a sweep from the beginning, also when one is running.
    void Play();
    void Stop() { mPlaying = false; }
    bool IsPlaying() const { return mPlaying; }
    // 0 when the band enters at the left edge, 1 when it has left at the right edge.
    float Progress() const { return mProgress; }

    Color BandColor() const { return mBandColor; }
    void SetBandColor(Color color) { mBandColor = color; }
    // Width of the band as a fraction of the graphic's width.
    float Width() const { return mWidth; }
    void SetWidth(float fraction) { mWidth = fraction; }
    // Slant of the band from vertical, in degrees.
    float Angle() const { return mAngle; }
    void SetAngle(float degrees) { mAngle = degrees; }
    // Seconds for one sweep; 0 or less ends the sweep on the next frame.
    float Duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }

    void Update() override;
    void OnDisable() override { mPlaying = false; }

private:
    Color mBandColor{1.0f, 1.0f, 1.0f, 0.6f};
    float mWidth = 0.25f;
    float mAngle = 20.0f;
    float mDuration = 0.6f;
    float mProgress = 0.0f;
    bool mPlaying = false;
};

}  // namespace engine::ui
