/*
 * Builds picture entries on a panelled board, steps the menu and judges them mostly by the draw
 * commands their widgets leave behind. An entry gets its child widgets and fields first and is
 * stepped afterwards, because its start reads them. Draw commands are looked up by object name, so
 * the names given to the child objects tie an assertion to the part it is about. Highlight depths
 * come from a counter shared by the whole widget class, which the fixture resets before a test.
 */
#include "game/ui/widgets/ThumbnailWidget.h"

#include <gtest/gtest.h>

#include "game/frontend/menus/MenuTestSupport.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UISprite.h"

namespace {

using namespace menutest;
using kits::widgets::UIButtonColor;
using kits::widgets::UISprite;
using kits::widgets::UITexture;

class ThumbnailWidgetTest : public MenuTest {
protected:
    // The class state is reset because the next highlight depth outlives single entries: the test
    // expecting depths 100 and 101 would otherwise depend on which tests ran before it. The base
    // set-up comes first since it provides the menu root the board hangs on.
    void SetUp() override {
        MenuTest::SetUp();
        ThumbnailWidget::ResetClassState();
        board = Node(menuRoot, "Board");
        board->AddComponent<UIPanel>();
    }
    static Ref<UISprite> Sprite(const Ref<GameObject>& parent, const std::string& name) {
        const Ref<UISprite> sprite = Node(parent, name)->AddComponent<UISprite>();
        sprite->SetDimensions(40, 40);
        return sprite;
    }
    // A picture entry: a visual root with a button colour tinting its backdrop, a frame holding
    // the picture, a fill, the three icons and a title.
    Ref<ThumbnailWidget> Entry(const std::string& name) {
        // Fill and icons hang on the entry itself, while backdrop, frame and title sit under the
        // visual root. Nothing is stepped here, so a test can still change fields before the entry
        // starts.
        const Ref<GameObject> go = Node(board, name);
        const Ref<ThumbnailWidget> entry = go->AddComponent<ThumbnailWidget>();
        entry->visualRoot = Node(go, name + " visuals");
        const Ref<UISprite> backdrop = Sprite(entry->visualRoot, name + " backdrop");
        const Ref<UIButtonColor> button = entry->visualRoot->AddComponent<UIButtonColor>();
        // The button colour tints the backdrop, not the frame, so a test can read the button's
        // colour and the frame's own colour apart.
        button->tweenTarget = backdrop->gameObject();
        button->duration = 0.1f;
        entry->frame = Sprite(entry->visualRoot, name + " frame");
        entry->picture = Node(entry->frame->gameObject(), name + " picture")->AddComponent<UITexture>();
        entry->fill = Sprite(go, name + " fill");
        entry->readyIcon = Sprite(go, name + " ready")->gameObject();
        entry->lockIcon = Sprite(go, name + " lock")->gameObject();
        entry->pendingIcon = Sprite(go, name + " pending")->gameObject();
        entry->titleLabel = Node(entry->visualRoot, name + " title")->AddComponent<UILabel>();
        entry->titleLabel->set_text(name);
        return entry;
    }
    // The visible command of a widget's object, or null.
    static const WidgetDrawCommand* PaintedWidget(const std::string& name) {
        // A widget faded to an alpha of 0.01 or less counts as not painted. The first match wins,
        // so two live objects must not share a name. The result points into the draw list, so the
        // tests fetch it after their last step.
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.widget && c.widget->gameObject()->name() == name && c.color.a > 0.01f) return &c;
        return nullptr;
    }
    Ref<GameObject> board;
};

// Locked content shows the lock whether or not it is available; availability only decides between
// ready and pending once the content is unlocked. The fill follows availability alone, so locked
// but available content shows lock and fill together.
TEST_F(ThumbnailWidgetTest, TheReadyIconShowsOnlyForUnlockedAvailableContent) {
    struct Case {
        bool lockedContent;
        bool available;
        bool ready, lock, pending;
    } cases[] = {
        {true, true, false, true, false},
        {true, false, false, true, false},
        {false, true, true, false, false},
        {false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "locked content " << c.lockedContent << ", available " << c.available);
        const Ref<ThumbnailWidget> entry = Entry("Clip");
        entry->SetLocked(c.lockedContent);
        entry->SetAvailable(c.available);
        Step();
        EXPECT_EQ(PaintedWidget("Clip ready") != nullptr, c.ready);
        EXPECT_EQ(PaintedWidget("Clip lock") != nullptr, c.lock);
        EXPECT_EQ(PaintedWidget("Clip pending") != nullptr, c.pending);
        // Available content fades its fill in.
        EXPECT_EQ(PaintedWidget("Clip fill") != nullptr, c.available);
        // The next case builds another "Clip", and a lookup by name would find this one first if
        // it stayed alive.
        GameObject::DestroyImmediate(entry->gameObject());
    }
}

// The texture name is the picture name plus "_unlocked" or "_locked", so "Resume" with locked
// content loads "Resume_locked". An empty name loads nothing and takes the frame's width to 0.
TEST_F(ThumbnailWidgetTest, APictureLoadsByFolderNameAndSuffixAndSizesTheFrame) {
    struct Case {
        std::string name;
        bool unlocked;
        std::string texture;  // "" for none
        int frameWidth;
    } cases[] = {
        {"Resume", true, "Resume_unlocked", 120},
        {"Resume", false, "Resume_locked", 120},
        {"", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        const Ref<ThumbnailWidget> entry = Entry("Picture");
        entry->pictureName = c.name;
        entry->contentUnlocked = c.unlocked;
        // The starting width of 60 differs from both expected results, 120 and 0, so a frame that
        // was never resized fails in either case.
        entry->frame->SetDimensions(60, 60);
        Step();  // its start loads the picture
        EXPECT_EQ(entry->frame->width(), c.frameWidth);
        const WidgetDrawCommand* frame = PaintedWidget("Picture frame");
        const WidgetDrawCommand* picture = PaintedWidget("Picture picture");
        if (c.texture.empty()) {
            // Collapsed: nothing of the frame or its picture is painted.
            EXPECT_EQ(frame, nullptr);
            EXPECT_EQ(picture, nullptr);
        } else {
            // The fatal assertions here end the test before a null command or texture is read.
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->color.a, 1.0f);
            ASSERT_NE(picture, nullptr);
            ASSERT_TRUE(picture->texture);
            EXPECT_EQ(picture->texture->name(), c.texture);
        }
        GameObject::DestroyImmediate(entry->gameObject());
    }
}

TEST_F(ThumbnailWidgetTest, EntriesHighlightedInTurnDrawTheLatestOnTop) {
    std::vector<Ref<ThumbnailWidget>> entries;
    for (const std::string name : {"First", "Second"}) {
        const Ref<ThumbnailWidget> entry = Entry(name);
        // The nested panel stands for the entry's own layer. Its card is drawn through that panel,
        // so the card's command reveals the depth the highlight gave it.
        const Ref<GameObject> layer = Node(entry->gameObject(), name + " layer");
        layer->AddComponent<UIPanel>();
        Sprite(layer, name + " card");
        entries.push_back(entry);
    }
    Step();
    entries[0]->SetHighlighted(true);
    entries[1]->SetHighlighted(true);
    entries[0]->SetHighlighted(false);  // un-highlighting changes no depth
    Step();
    const WidgetDrawCommand* first = PaintedWidget("First card");
    const WidgetDrawCommand* second = PaintedWidget("Second card");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first highlight takes 100 and the second 101, leaving 102 as the next. The un-highlight
    // between them and the step neither hands a depth back nor uses one up, so the first card
    // stays at 100.
    EXPECT_EQ(first->panelDepth, 100);
    EXPECT_EQ(second->panelDepth, 101);
    EXPECT_EQ(ThumbnailWidget::get_NextDepth(), 102);
    // Within a panel the labels take no shadow: the lifted panel is the highlight.
    EXPECT_TRUE(Highlighted().empty());
}

TEST_F(ThumbnailWidgetTest, ALockedEntryGreysAndAnUnlockedOneTurnsCyan) {
    const Ref<ThumbnailWidget> locked = Entry("Locked");
    // Set before the first step, so the entry starts out locked.
    locked->locked = true;
    const Ref<ThumbnailWidget> open = Entry("Open");
    Step();
    locked->SetHighlighted(true);
    open->SetHighlighted(true);
    Step(20);  // the button colour's fade ends
    const WidgetDrawCommand* lockedFrame = PaintedWidget("Locked frame");
    const WidgetDrawCommand* lockedBackdrop = PaintedWidget("Locked backdrop");
    const WidgetDrawCommand* openFrame = PaintedWidget("Open frame");
    const WidgetDrawCommand* openBackdrop = PaintedWidget("Open backdrop");
    ASSERT_TRUE(lockedFrame && lockedBackdrop && openFrame && openBackdrop);
    EXPECT_NEAR(lockedFrame->color.r, 0.3f, 1e-4f);
    EXPECT_NEAR(lockedBackdrop->color.r, 0.5f, 1e-4f);  // the engine's grey, at once
    // The unlocked frame stays white and only its backdrop turns cyan, which is red 0 with green
    // and blue 1. The locked entry dims both, by different amounts.
    EXPECT_EQ(openFrame->color, Color::white);
    EXPECT_NEAR(openBackdrop->color.r, 0.0f, 1e-4f);
    EXPECT_NEAR(openBackdrop->color.g, 1.0f, 1e-4f);
    EXPECT_NEAR(openBackdrop->color.b, 1.0f, 1e-4f);
    // Only the unlocked entry's title takes the shadow.
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Open"});
}

TEST_F(ThumbnailWidgetTest, AFrozenEntryIgnoresTheHighlight) {
    const Ref<ThumbnailWidget> entry = Entry("Frozen");
    entry->frozen = true;
    // This step lets the entry start, so the refusal below comes from the frozen flag and not from
    // an entry that is not running yet.
    Step();
    entry->SetHighlighted(true);
    Step();
    // The request is not merely left undrawn: the highlighted state itself stays false.
    EXPECT_FALSE(entry->get_Highlighted());
    EXPECT_TRUE(Highlighted().empty());
}

}  // namespace
