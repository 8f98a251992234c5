#include "platform/canvas/Text.h"

#include "platform/canvas/tests/CanvasFixture.h"

using namespace engine;
using namespace canvas_test;

namespace {

Text* MakeText(CanvasFixture& f) {
    return CanvasFixture::Place("T", f.root(), 0, 0, 100, 40)->gameObject()->AddComponent<Text>();
}

}  // namespace

TEST(Text, RichTextMarkupIsNotCounted) {
    struct Case {
        const char* text;
        bool rich;
        const char* parsed;
        int count;
    };
    const Case cases[] = {
        {"plain", true, "plain", 5},
        {"<color=#FF0000>red</color> x", true, "red x", 5},
        {"<b>bold</b><size=40>big</size>", true, "boldbig", 7},
        {"<color=#FF0000>red</color>", false, "<color=#FF0000>red</color>", 26},
        {"a < b", true, "a < b", 5},
        {"unclosed <color=#FF0000", true, "unclosed <color=#FF0000", 23},
        {"<color=nonsense>x</color>", true, "<color=nonsense>x", 17},
        {"h\xC3\xA9llo", true, "h\xC3\xA9llo", 5},  // one code point for é
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CanvasFixture f;
        Text* t = MakeText(f);
        t->SetRichText(c.rich);
        t->SetText(c.text);
        EXPECT_EQ(t->parsedText(), c.parsed);
        EXPECT_EQ(t->characterCount(), c.count);
    }
}

TEST(Text, ColourTagsColourTheirSpans) {
    CanvasFixture f;
    Text* t = MakeText(f);
    t->SetColor({0.5f, 0.5f, 0.5f, 1});
    t->SetText("a<color=#00FF0080>b<color=red>c</color>d</color>e");
    const auto runs = t->GetColorRuns();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_NEAR(runs[1].color.g, 1.f, 1e-6f);
    EXPECT_NEAR(runs[1].color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[2].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].color, runs[1].color);
    EXPECT_EQ(runs[4].text, "e");
}

// DejaVu Sans advances, in 2048ths of an em: a 1255, b 1300, c 1126, d 1300, e 1260, f 721.
TEST(Text, PreferredWidthIsTheLongestLineInTheWindowsFont) {
    constexpr float kAbcd = (1255 + 1300 + 1126 + 1300) / 2048.f;
    constexpr float kAbcdef = kAbcd + (1260 + 721) / 2048.f;
    constexpr float kAb = (1255 + 1300) / 2048.f;
    struct Case {
        const char* text;
        float fontSize, spacing, lineSpacing;
        float width, height;
    };
    const Case cases[] = {
        {"", 40, 0, 0, 0, 0},
        {"abcd", 40, 0, 0, kAbcd * 40, 48},
        {"abcd", 40, 2, 0, kAbcd * 40 + 8, 48},
        {"ab\nabcdef\nc", 20, 0, 0, kAbcdef * 20, 72},
        {"ab\nc", 20, 0, 6, kAb * 20, 60},
        {"<color=red>abcd</color>", 40, 0, 0, kAbcd * 40, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CanvasFixture f;
        Text* t = MakeText(f);
        t->SetFontSize(c.fontSize);
        t->SetCharacterSpacing(c.spacing);
        t->SetLineSpacing(c.lineSpacing);
        t->SetText(c.text);
        EXPECT_NEAR(t->preferredWidth(), c.width, 1e-3f);
        EXPECT_FLOAT_EQ(t->preferredHeight(), c.height);
    }
}

// In a 100-wide rect: a text that fits keeps its size; a wider one shrinks to the width, but not
// below the smallest size; without best fit it keeps its size whatever its width.
TEST(Text, BestFitShrinksAWideTextToItsRect) {
    struct Case {
        const char* text;
        bool bestFit;
        float smallest;
        float shownSize;  // 0: whatever fits the 100 points exactly
    };
    const Case cases[] = {
        {"abc", true, 10, 40},
        {"abcdabcd", true, 10, 0},
        {"abcd\nabcdabcdabcd", true, 10, 0},
        {"abcdabcdabcdabcdabcd", true, 30, 30},
        {"abcdabcd", false, 10, 40},
        {"", true, 10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CanvasFixture f;
        Text* t = MakeText(f);
        t->SetFontSize(40);
        t->SetBestFit(c.bestFit, c.smallest);
        t->SetText(c.text);
        if (c.shownSize > 0) {
            EXPECT_FLOAT_EQ(t->shownFontSize(), c.shownSize);
        } else {
            EXPECT_LT(t->shownFontSize(), 40.f);
            EXPECT_NEAR(t->shownWidth(), 100.f, 0.01f);
        }
        EXPECT_FLOAT_EQ(t->fontSize(), 40.f);
        EXPECT_NEAR(t->shownWidth(), t->WidthAt(t->shownFontSize()), 1e-4f);
    }
    // Spacing stays as the size goes down: the fit still lands on the width.
    CanvasFixture f;
    Text* t = MakeText(f);
    t->SetBestFit(true, 1);
    t->SetCharacterSpacing(3);
    t->SetText("abcdabcdabcd");
    EXPECT_NEAR(t->shownWidth(), 100.f, 0.01f);
}

TEST(Text, AnimatedTextRevealsCharactersOneByOne) {
    CanvasFixture f;
    Text* t = MakeText(f);
    t->SetTextHidden("<color=red>Hey</color>!");
    EXPECT_EQ(t->characterCount(), 4);
    EXPECT_EQ(t->visibleCharacterCount(), 0);
    t->SetCharacterVisible(0, true);
    t->SetCharacterVisible(2, true);
    t->SetCharacterVisible(9, true);  // out of range: ignored
    EXPECT_EQ(t->visibleText(), "Hy");
    t->SetFirstVisibleCharacter(1);
    EXPECT_EQ(t->visibleText(), "y");
    t->SetText("Next");  // a new text is fully visible again
    t->SetFirstVisibleCharacter(0);
    t->SetMaxVisibleCharacters(2);
    EXPECT_EQ(t->visibleText(), "Ne");
    EXPECT_FALSE(t->IsCharacterVisible(2));
}

TEST(Text, BadFontSizeIsRefused) {
    CanvasFixture f;
    Text* t = MakeText(f);
    t->SetFontSize(0);
    EXPECT_FLOAT_EQ(t->fontSize(), 36.f);
}

// Wrapping breaks a line at its last space that fits the 100-wide rect; a word wider than the
// rect stands alone; off, or with room, the lines stay as written.
TEST(Text, WrappingBreaksLinesAtSpacesToTheRectsWidth) {
    struct Case {
        const char* text;
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab cd", true, {"ab cd"}},
        {"abcd abcd abcd", true, {"abcd", "abcd", "abcd"}},
        {"ab ab ab ab ab ab", true, {"ab ab", "ab ab", "ab ab"}},
        {"abcdabcdabcd ab", true, {"abcdabcdabcd", "ab"}},
        {"abcd abcd\nab", true, {"abcd", "abcd", "ab"}},
        {"abcd abcd abcd", false, {"abcd abcd abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CanvasFixture f;
        Text* t = MakeText(f);
        t->SetFontSize(30);
        t->SetWrap(c.wrap);
        t->SetText(c.text);
        EXPECT_EQ(t->shownLines(), c.lines);
        EXPECT_FLOAT_EQ(t->preferredHeight(), float(c.lines.size()) * 36.f);
    }
}

// What a text shows is kept between reads: a text read once and then changed reads as a text
// made with the change from the start, whatever the change (its letters, a setting, its rect).
TEST(Text, AChangeAfterAReadShowsAsOnAFreshText) {
    struct Case {
        const char* what;
        void (*change)(Text&);
    };
    const auto rect = [](Text& t) { return static_cast<RectTransform*>(t.transform()); };
    const Case cases[] = {
        {"text", [](Text& t) { t.SetText("abcd abcd abcd abcd abcd"); }},
        {"rich text off", [](Text& t) { t.SetRichText(false); }},
        {"font size", [](Text& t) { t.SetFontSize(20); }},
        {"spacing", [](Text& t) { t.SetCharacterSpacing(4); }},
        {"wrap off", [](Text& t) { t.SetWrap(false); }},
        {"best fit off", [](Text& t) { t.SetBestFit(false); }},
        {"smallest size", [](Text& t) { t.SetBestFit(true, 35); }},
        {"rect width",
         [](Text& t) {
             static_cast<RectTransform*>(t.transform())->SetSizeDelta({60, 40});
         }},
    };
    const auto setUp = [](Text& t) {
        t.SetFontSize(40);
        t.SetWrap(true);
        t.SetBestFit(true, 10);
        t.SetText("<color=red>abcd</color> abcd abcd");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanvasFixture f;
        Text* read = MakeText(f);
        setUp(*read);
        (void)read->shownLines();
        (void)read->shownWidth();
        c.change(*read);
        Text* fresh = MakeText(f);
        setUp(*fresh);
        c.change(*fresh);
        EXPECT_EQ(read->shownLines(), fresh->shownLines());
        EXPECT_EQ(read->shownLineCount(), int(fresh->shownLines().size()));
        EXPECT_FLOAT_EQ(read->shownFontSize(), fresh->shownFontSize());
        EXPECT_FLOAT_EQ(read->shownWidth(), fresh->shownWidth());
    }
    // The parent's width reaches a stretched text's rect: its lines follow.
    CanvasFixture f;
    RectTransform* box = CanvasFixture::Place("Box", f.root(), 0, 0, 300, 40);
    auto* t = CanvasFixture::Place("T", box, 0, 0, 0, 40)->gameObject()->AddComponent<Text>();
    rect(*t)->SetAnchorMin({0, 0.5f});
    rect(*t)->SetAnchorMax({1, 0.5f});
    t->SetFontSize(30);
    t->SetWrap(true);
    t->SetText("abcd abcd abcd");
    EXPECT_EQ(t->shownLineCount(), 1);
    box->SetSizeDelta({100, 40});
    EXPECT_EQ(t->shownLines(), (std::vector<std::string>{"abcd", "abcd", "abcd"}));
}
