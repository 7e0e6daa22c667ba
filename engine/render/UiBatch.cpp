/*
 * Collects convex polygons into shared vertex and index arrays and groups them into draw commands.
 * The setters only record state; AddPolygon asks Current for a command that matches it, so setting
 * a state and changing it back before adding anything splits nothing.
 */
#include "engine/render/UiBatch.h"

namespace engine::render {

void UiBatch::Clear() {
    mVertices.clear();
    mIndices.clear();
    mCommands.clear();
    mRawTexture.clear();
    mClipped = false;
    mClip = {};
    mSources = 0;
}

void UiBatch::SetRawTexture(const std::string& name) {
    mRawTexture = name;
}

void UiBatch::SetClip(bool clipped, ScreenRect clip) {
    mClipped = clipped;
    // Without clipping the rectangle is reset, so a leftover one cannot make equal states compare
    // as different.
    mClip = clipped ? clip : ScreenRect{};
}

UiDrawCommand& UiBatch::Current() {
    if (!mCommands.empty()) {
        UiDrawCommand& last = mCommands.back();
        bool sameState = last.rawTexture == mRawTexture && last.clipped == mClipped && last.clip == mClip;
        // An empty command can take the new state instead of leaving a gap.
        if (sameState) return last;
        if (last.indexCount == 0) {
            last.rawTexture = mRawTexture;
            last.clipped = mClipped;
            last.clip = mClip;
            return last;
        }
    }
    UiDrawCommand command;
    command.rawTexture = mRawTexture;
    command.clipped = mClipped;
    command.clip = mClip;
    command.firstIndex = int(mIndices.size());
    mCommands.push_back(command);
    return mCommands.back();
}

void UiBatch::AddPolygon(const UiVertex* vertices, int count) {
    if (count < 3) return;
    UiDrawCommand& command = Current();
    const auto base = std::uint32_t(mVertices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + count);
    // The remainder drops the 8 added for alpha-only use: mode 9 and mode 1 both set bit 1,
    // Sprites.
    mSources |= 1u << (unsigned(vertices[0].mode) % 8u);  // one source per polygon
    // Every triangle starts at the first vertex: five vertices give (0,1,2), (0,2,3) and (0,3,4),
    // each offset by base.
    for (int i = 1; i + 1 < count; ++i) {
        mIndices.push_back(base);
        mIndices.push_back(base + std::uint32_t(i));
        mIndices.push_back(base + std::uint32_t(i + 1));
    }
    command.indexCount = int(mIndices.size()) - command.firstIndex;
}

std::vector<UiDrawCommand> UiBatch::Commands() const {
    std::vector<UiDrawCommand> out;
    for (const UiDrawCommand& command : mCommands) {
        if (command.indexCount > 0) out.push_back(command);
    }
    return out;
}

}  // namespace engine::render
