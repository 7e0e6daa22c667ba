#include "engine/ui/Text.h"

#include <utility>

namespace engine::ui {

// Dark grey, so a label placed without a colour reads on the usual light panels.
Text::Text() { SetColor(Color::FromBytes(50, 50, 50)); }

void Text::SetText(std::string text) {
    if (text == mText) return;
    mText = std::move(text);
    mRunsValid = false;
}

void Text::SetFontSize(int size) {
    mFontSize = size < 1 ? 1 : size;
    mRunsValid = false;
}

void Text::SetSupportRichText(bool value) {
    mRichText = value;
    mRunsValid = false;
}

const std::vector<TextRun>& Text::Runs() const {
    if (mRunsValid) return mRuns;
    float size = static_cast<float>(mFontSize);
    if (mRichText) {
        mRuns = RichText::Parse(mText, size);
    } else {
        mRuns.clear();
        if (!mText.empty()) mRuns.push_back(TextRun{mText, size});
    }
    mRunsValid = true;
    return mRuns;
}

}  // namespace engine::ui
