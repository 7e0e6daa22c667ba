// Rich-text tags parsed into styled runs; whatever is not a known, well-formed tag stays as text.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {
using engine::Color;
using engine::ui::RichText;
using engine::ui::TextRun;

// One run a row expects. Most rows spell out just text and size, so the defaults then demand no
// vertical offset and no colour.
struct Expected {
    const char* text;
    float size;
    float offset = 0.0f;
    bool hasColor = false;
    Color color{};
};

struct ParseCase {
    const char* input;
    std::vector<Expected> runs;
};

// Percent and em values are worked out from the base size of 40: 60% gives 24, 2em gives 80 and
// 0.5em raises by 20. An em offset ignores a size tag nested inside it, so
// "<voffset=1em><size=10>x" still rises by 40. Empty runs are dropped, and neighbours with the
// same style merge, as "x<size=10></size>y" shows.
TEST(RichText, ParsesTagsIntoRuns) {
    const Color red = Color::FromBytes(255, 0, 0);
    const Color blue = Color::FromBytes(0, 0, 255);
    // Base size 40 throughout.
    const ParseCase cases[] = {
        {"", {}},
        {"plain", {{"plain", 40}}},
        // The leaderboard's power of two: a 2 with a raised, smaller exponent.
        {"2<voffset=0.5em><size=60%>11</size></voffset>", {{"2", 40}, {"11", 24, 20}}},
        {"<size=20>a</size>b", {{"a", 20}, {"b", 40}}},
        {"<SIZE=2em>big", {{"big", 80}}},
        {"<voffset=5>a<size=50%>b</size>c</voffset>d", {{"a", 40, 5}, {"b", 20, 5}, {"c", 40, 5}, {"d", 40}}},
        {"<voffset=1em><size=10>x", {{"x", 10, 40}}},
        {"<color=#FF000080>r</color>g", {{"r", 40, 0, true, Color::FromBytes(255, 0, 0, 128)}, {"g", 40}}},
        {"<color=red>a<color=#00F>b</color>c</color>",
         {{"a", 40, 0, true, red}, {"b", 40, 0, true, blue}, {"c", 40, 0, true, red}}},
        {"<color=\"white\">w", {{"w", 40, 0, true, Color::White()}}},
        {"x<size=10></size>y", {{"xy", 40}}},
        // Left as written: unknown tags, bad values, closing tags with nothing open, stray brackets.
        {"<b>bold</b>", {{"<b>bold</b>", 40}}},
        {"<size=abc>x", {{"<size=abc>x", 40}}},
        {"<voffset=10%>x", {{"<voffset=10%>x", 40}}},
        {"<color=#12345>x", {{"<color=#12345>x", 40}}},
        {"<color=chartreuse>x", {{"<color=chartreuse>x", 40}}},
        {"</size>x", {{"</size>x", 40}}},
        {"a < b > c", {{"a < b > c", 40}}},
        {"a<<size=20>b", {{"a<", 40}, {"b", 20}}},
        {"end<", {{"end<", 40}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<TextRun> runs = RichText::Parse(c.input, 40);
        // The loop below indexes both lists by the parsed count, so a mismatch has to stop here.
        // ASSERT leaves the whole test, so the rows after a failing one are not checked.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_FLOAT_EQ(runs[i].verticalOffset, c.runs[i].offset);
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor);
            // The colour of a run without a colour tag is left unchecked; hasColor alone says
            // whether it counts.
            if (c.runs[i].hasColor) {
                EXPECT_EQ(runs[i].color, c.runs[i].color);
            }
        }
    }
}

TEST(RichText, TaggedColourKeepsFadingWithTheText) {
    TextRun tagged{"r", 40, 0, true, Color::FromBytes(255, 0, 0)};
    // The tag's red replaces the label's green, but the label's alpha of 0.5 still comes through,
    // so a fading label fades its tagged runs too.
    EXPECT_EQ(tagged.Resolve({0, 1, 0, 0.5f}), Color(1, 0, 0, 0.5f));
    TextRun plain{"p", 40};
    EXPECT_EQ(plain.Resolve({0, 1, 0, 0.5f}), Color(0, 1, 0, 0.5f));
}

TEST(RichText, TextLabelReparsesWhenItsTextOrSizeChanges) {
    engine::Engine e;
    auto* text = engine::ui::CreateUIObject("label")->AddComponent<engine::ui::Text>();
    text->SetFontSize(50);
    // 50% follows the label's font size: 25 at size 50, then 10 at size 20, without the text being
    // set again.
    text->SetText("1<size=50%>2");
    ASSERT_EQ(text->Runs().size(), 2u);
    EXPECT_FLOAT_EQ(text->Runs()[1].size, 25);
    text->SetFontSize(20);
    EXPECT_FLOAT_EQ(text->Runs()[1].size, 10);
    // With rich text off the tag is ordinary text, so the two runs become one.
    text->SetSupportRichText(false);
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_EQ(text->Runs()[0].text, "1<size=50%>2");
    text->SetText("");
    // Empty text yields no runs at all, not a single empty one.
    EXPECT_TRUE(text->Runs().empty());
}

}  // namespace
