#pragma once
// A sprite drawn in the rectangle, tinted by the colour. No sprite draws a plain rectangle of the
// colour. Sliced images keep the sprite's border (set with the sprite asset) unscaled; filled images
// show only FillAmount of the sprite, cut by the fill method.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::string& Sprite() const { return mSprite; }
    void SetSprite(std::string name) { mSprite = std::move(name); }
    Type GetType() const { return mType; }
    void SetType(Type type) { mType = type; }
    FillMethod GetFillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod method) { mFillMethod = method; }
    // 0..1, read by Filled images only.
    float FillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount);
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int origin) { mFillOrigin = origin; }
    bool FillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool clockwise) { mFillClockwise = clockwise; }
    // Fit the sprite inside the rectangle keeping its width-to-height ratio.
    bool PreserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool value) { mPreserveAspect = value; }

private:
    std::string mSprite;
    Type mType = Type::Simple;
    FillMethod mFillMethod = FillMethod::Horizontal;
    float mFillAmount = 1.0f;
    int mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mPreserveAspect = false;
};

}  // namespace engine::ui
