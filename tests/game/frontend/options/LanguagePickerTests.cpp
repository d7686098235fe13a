/*
 * Drives a language picker of four pages through opening, scrolling, confirming and cancelling,
 * and checks what its two events report. It is put together while inactive, so its list and
 * buttons are in place before it first wakes. Confirming hands out the language of the page the
 * list rests on and leaves the game options alone, while cancelling has an event of its own.
 * Scroll starts are counted to tell a direct placement from an animated one.
 */
#include "game/frontend/options/LanguagePicker.h"

#include <gtest/gtest.h>

#include "game/frontend/FrontEndPagesSupport.h"

using namespace game;

namespace {

// The picker on the menu canvas (closed): pages English, French, German and a last page that is
// no language, a confirm and a cancel button, and what its two events reported.
class LanguagePickerTest : public frontendtest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        const Ref<GameObject> go = Box(canvasObject, "Picker")->gameObject();
        // Waking checks that the list is assigned, so the object must be inactive before the
        // component is added.
        go->SetActive(false);
        picker = go->AddComponent<LanguagePicker>();
        list = Strip<SnapPageItem>(go, "lang", {0, 1, 2, 3});
        const char* codes[] = {"en", "fr", "de"};
        for (int i = 0; i < 3; ++i) {
            const Ref<GameObject> pageObject = list->content()->transform()->GetChild(i)->gameObject();
            // The plain page item is removed at once, before the language item takes its place.
            // The last page keeps its plain item and so has no language.
            Object::DestroyImmediate(pageObject->GetComponent<SnapPageItem>());
            pageObject->AddComponent<LanguageOptionItem>()->languageCode = codes[i];
        }
        picker->languageList = list;
        picker->confirmButton = Picture(go, "confirm")->gameObject()->AddComponent<Button>();
        picker->cancelButton = Picture(go, "cancel")->gameObject()->AddComponent<Button>();
        picker->onConfirmed.AddListener([this](std::optional<LanguageInfo> l) { confirmed.push_back(l); });
        picker->onCancelled.AddListener([this] { ++cancelled; });
        list->onScrollStarted.AddListener([this] { ++scrolls; });
    }

    Ref<LanguagePicker> picker;
    Ref<SnappingScrollRect> list;
    std::vector<std::optional<LanguageInfo>> confirmed;
    int cancelled = 0;
    int scrolls = 0;
};

TEST_F(LanguagePickerTest, OpensOnTheCurrentLanguagesPageWithoutScrolling) {
    ASSERT_TRUE(options->SetLanguage(Language("de")));
    picker->Open();
    Step(2);
    EXPECT_EQ(PaintedPage(list), "lang2");
    // German is the third code, hence "lang2". No scroll may start: the list is placed on the page
    // directly.
    EXPECT_EQ(scrolls, 0);
    picker->Close();
    Step();
    EXPECT_FALSE(Shows("confirm"));
    // Again, in another language: that page, at once.
    ASSERT_TRUE(options->SetLanguage(Language("fr")));
    picker->Open();
    Step(2);
    EXPECT_EQ(PaintedPage(list), "lang1");
    EXPECT_TRUE(Shows("confirm"));
    EXPECT_EQ(scrolls, 0);
}

TEST_F(LanguagePickerTest, ConfirmReportsThePagesLanguageAndChangesNothing) {
    picker->Open();
    Step(2);
    EXPECT_EQ(PaintedPage(list), "lang0");
    list->NextPage();
    // Enough frames for the scroll to come to rest on the French page before confirming.
    Step(20);
    picker->confirmButton->onClick().Invoke();
    ASSERT_EQ(confirmed.size(), 1u);
    ASSERT_TRUE(confirmed[0]);
    EXPECT_EQ(confirmed[0]->languageCode, "fr");
    EXPECT_EQ(options->get_Language()->languageCode, "en");
    EXPECT_EQ(Sounds(LanguagePicker::kConfirmSound), 1);
    // Off a language page: none.
    list->ScrollToPage(3);
    Step(20);
    // The event is still raised off a language page, but it carries an empty optional that
    // listeners must check.
    picker->confirmButton->onClick().Invoke();
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_FALSE(confirmed[1]);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(LanguagePickerTest, CancelRaisesOnlyTheCancellation) {
    picker->Open();
    Step(2);
    picker->cancelButton->onClick().Invoke();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(Sounds(LanguagePicker::kCancelSound), 1);
    EXPECT_EQ(Sounds(LanguagePicker::kConfirmSound), 0);
    // Closed, the buttons reach it no more.
    picker->Close();
    // The click is invoked directly, without input, so an unchanged count means the closed picker
    // no longer responds to its buttons.
    picker->cancelButton->onClick().Invoke();
    EXPECT_EQ(cancelled, 1);
}

TEST_F(LanguagePickerTest, AMissingListFailsOnWake) {
    // The picker has not woken yet, so activating it next is the first time it looks for its list.
    picker->languageList = {};
    picker->gameObject()->SetActive(true);
    EXPECT_TRUE(Debug::Contains("LanguagePicker: the language list is not assigned"));
}

}  // namespace
