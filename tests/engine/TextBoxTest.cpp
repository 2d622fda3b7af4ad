// The text box: what a numeric box accepts, the order of the delegate's notices for
// Return, a tap elsewhere and leaving the stage, one focus at a time, and the text
// shrinking to fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/TextBox.h"
#include "engine/TextLabel.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Writes every notice into one list, so a test can compare the whole order at once. The ending
// entry reads the text from the box at that moment.
class Notices : public TextBoxListener {
public:
    std::vector<std::string> seen;
    void onEditingBegan(TextBox*) override { seen.push_back("began"); }
    void onEditingEnded(TextBox* box) override { seen.push_back("ended:" + box->getText()); }
    void onTextChanged(TextBox*, const std::string& text) override { seen.push_back("changed:" + text); }
    void onReturnKey(TextBox*) override { seen.push_back("return"); }
};

class TextBoxTest : public EngineTest {
protected:
    // A 200 x 60 box centred at (320, 480).
    TextBox* make(TextBoxInput mode = TextBoxInput::Numeric)
    {
        TextBox* box = TextBox::create(Size(200, 60), nullptr);
        box->setInputMode(mode);
        // All boxes of a test share this recorder, so notices from two boxes appear in one
        // sequence.
        box->setListener(&notices);
        box->setPosition(320, 480);
        scene->addChild(box);
        return box;
    }
    void SetUp() override
    {
        // The base set-up has to come first, as show() belongs to that fixture.
        EngineTest::SetUp();
        scene = Scene::create();
        show(scene);
    }
    Scene* scene = nullptr;
    Notices notices;
};

TEST_F(TextBoxTest, ANumericBoxKeepsDigitsAndASignInFront)
{
    const struct {
        const char* typed;
        // A sign counts only as the first character, so "5-" loses it and "+-3" keeps just the
        // plus. Only ASCII digits pass: the full-width 4 in the sixth case is dropped.
        const char* kept;
    } cases[] = {{"12abc", "12"}, {"-5", "-5"}, {"5-", "5"}, {"+-3", "+3"}, {"abc", ""}, {"４2", "2"}, {"0", "0"}};
    for (const auto& c : cases) {
        TextBox* box = make();
        box->beginEditing();
        box->typeText(c.typed);
        EXPECT_EQ(box->getText(), c.kept) << c.typed;
        // Leaving the stage ends the editing, so the next case starts with no focused box.
        box->removeFromParent();
    }
    TextBox* any = make(TextBoxInput::Any);
    any->beginEditing();
    any->typeText("关卡 7");
    // Two deletions take away the 7 and the space before it.
    any->deleteLastCharacter();
    any->deleteLastCharacter();
    EXPECT_EQ(any->getText(), "关卡");
    // This character is three bytes in UTF-8; removing a single byte would leave broken text.
    any->deleteLastCharacter();
    EXPECT_EQ(any->getText(), "关") << "a whole character at a time";
}

TEST_F(TextBoxTest, ATapStartsEditingAndReturnEndsItWithTheReturnNotice)
{
    TextBox* box = make();
    box->setText("4");
    EXPECT_TRUE(notices.seen.empty()) << "setText tells nobody";
    tap(320, 480);
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(TextBox::focused(), box);
    // The digit is added to the existing "4" and the x is dropped, which gives one notice with the
    // whole text, "42".
    box->typeText("2x");
    box->typeText("x");  // nothing accepted: no notice
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    // The return notice comes before the ending one.
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"began", "changed:42", "return", "ended:42"}));
}

TEST_F(TextBoxTest, ATapElsewhereOrLeavingEndsEditingWithoutReturn)
{
    TextBox* box = make();
    tap(320, 480);
    // The box spans x 220..420, so this tap falls outside it.
    tap(20, 20);
    EXPECT_FALSE(box->isEditing());
    tap(320, 480);
    box->removeFromParent();
    // The focus is global, so it must be cleared when its box leaves, or it would point to a box
    // that may be gone.
    EXPECT_EQ(TextBox::focused(), nullptr);
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"began", "ended:", "began", "ended:"}));
}

TEST_F(TextBoxTest, OneBoxHasTheKeyboardAtATime)
{
    TextBox* first = make();
    TextBox* second = make();
    second->setPosition(320, 200);
    first->beginEditing();
    // The window is 960 high: 960 - 200 = 760.
    tap(320, 760);  // second box (window y down)
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    // The first box is told it ended before the second is told it began.
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"began", "ended:", "began"}));
}

TEST_F(TextBoxTest, AWideTextShrinksToFitTheBox)
{
    TextBox* box = make(TextBoxInput::Any);
    box->setFont("Arial", 40);
    box->setText("1");
    TextLabel* label = nullptr;
    // Finds the inner label by its text, so the "1" must be set before this search.
    for (Node* child : box->getChildren()) {
        auto* l = dynamic_cast<TextLabel*>(child);
        if (l && l->getText() == "1") {
            label = l;
        }
    }
    ASSERT_NE(label, nullptr);
    // A short text keeps its normal size and is not enlarged to fill the box.
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    box->setText("12345678901234567890");
    // The text may use the box's width of 200 less 24 for margins; 0.01 absorbs float rounding.
    // The same label must still be in use after setText.
    EXPECT_LE(label->getSize().width * label->getScale(), 200 - 24 + 0.01f);
}

}  // namespace
