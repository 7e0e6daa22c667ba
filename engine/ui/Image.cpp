/*
 * Keeps an image's fill amount within 0..1 when it is set.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) { mFillAmount = Mathf::Clamp01(amount); }

}  // namespace engine::ui
