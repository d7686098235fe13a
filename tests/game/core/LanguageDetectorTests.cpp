/*
 * Checks that the detector turns the system language into a matching language name and two-letter
 * code. Detect sets the language through Application and then asks for both strings, so each test
 * sees the pair that a caller would get. The tables cover the supported languages, and a list of
 * other values covers the fallback to English.
 */
#include "game/core/LanguageDetector.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"

using namespace game;
using engine::Application;
using engine::SystemLanguage;

namespace {

class LanguageDetectorTest : public ::testing::Test {
protected:
    // The system language is global state, so it is reset to keep one test's choice out of the
    // next.
    void TearDown() override { Application::ResetForTests(); }
    static std::pair<std::string, std::string> Detect(int value) {
        // The cast lets tests pass numbers that no enumerator has, such as -1 or 1000.
        Application::set_systemLanguage(static_cast<SystemLanguage>(value));
        return {LanguageDetector::GetLanguageName(), LanguageDetector::GetLanguageCode()};
    }
};

TEST_F(LanguageDetectorTest, EachGameLanguageComesFromItsSystemLanguage) {
    const struct {
        SystemLanguage system;
        const char* name;
        const char* code;
    } cases[] = {
        {SystemLanguage::Chinese, "Chinese", "zh"},     {SystemLanguage::Danish, "Danish", "da"},
        {SystemLanguage::Dutch, "Dutch", "nl"},         {SystemLanguage::English, "English", "en"},
        {SystemLanguage::Finnish, "Finnish", "fi"},     {SystemLanguage::French, "French", "fr"},
        {SystemLanguage::German, "German", "de"},       {SystemLanguage::Italian, "Italian", "it"},
        {SystemLanguage::Japanese, "Japanese", "ja"},   {SystemLanguage::Korean, "Korean", "ko"},
        {SystemLanguage::Norwegian, "Norwegian", "no"}, {SystemLanguage::Polish, "Polish", "pl"},
        {SystemLanguage::Portuguese, "Portuguese", "pt"}, {SystemLanguage::Russian, "Russian", "ru"},
        {SystemLanguage::Spanish, "Spanish", "es"},     {SystemLanguage::Swedish, "Swedish", "sv"},
    };
    for (const auto& c : cases) {
        const auto [name, code] = Detect(static_cast<int>(c.system));
        EXPECT_EQ(name, c.name) << static_cast<int>(c.system);
        EXPECT_EQ(code, c.code) << static_cast<int>(c.system);
    }
}

// Name and code must fall back together; otherwise a caller could pair an English name with a
// foreign code.
TEST_F(LanguageDetectorTest, EveryOtherValueGivesEnglishForNameAndCodeAlike) {
    // The unlisted values inside the table, both ends outside it, the engine's unknown, and
    // values no enumerator has.
    for (int value : {7, 11, 12, 16, 17, 18, 19, 20, 24, 25, 29, 31, 32, 33, 0, 5, 36, 41, 42, -1, 1000}) {
        const auto [name, code] = Detect(value);
        EXPECT_EQ(name, "English") << value;
        EXPECT_EQ(code, "en") << value;
    }
}

TEST_F(LanguageDetectorTest, ReadsTheSystemLanguageOnEveryCall) {
    // Two languages in one process: a detector that remembered its first answer would return "de"
    // for the second as well.
    EXPECT_EQ(Detect(static_cast<int>(SystemLanguage::German)).second, "de");
    EXPECT_EQ(Detect(static_cast<int>(SystemLanguage::Korean)).second, "ko");
}

}  // namespace
