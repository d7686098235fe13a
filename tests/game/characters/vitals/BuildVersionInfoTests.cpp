/*
 * Checks how the build version is cached, with a counting fake in place of the native reader. A
 * version that was read is kept, while a missing one is asked for again on the next call.
 */
#include "game/characters/vitals/BuildVersionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using game::BuildVersionInfo;

namespace {

int nativeCalls = 0;
const char* nativeAnswer = nullptr;

// The caller gets its own malloc copy, so it may free the result without touching the literal.
// Null plays a missing version.
char* FakeNative() {
    ++nativeCalls;
    if (nativeAnswer == nullptr) return nullptr;
    char* copy = static_cast<char*>(std::malloc(std::strlen(nativeAnswer) + 1));
    std::strcpy(copy, nativeAnswer);
    return copy;
}

class BuildVersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        nativeCalls = 0;
        // The cache is static and outlives a test, so it is emptied before and after each one.
        BuildVersionInfo::ForgetCachedVersion();
        BuildVersionInfo::SetNativeReader(&FakeNative);
    }
    void TearDown() override {
        BuildVersionInfo::SetNativeReader(nullptr);
        BuildVersionInfo::ForgetCachedVersion();
    }
};

}  // namespace

TEST_F(BuildVersionInfoTest, DeclaredVersionIsReadOnce) {
    nativeAnswer = "1.4.2";
    EXPECT_EQ(BuildVersionInfo::Version(), "1.4.2");
    EXPECT_EQ(BuildVersionInfo::Version(), "1.4.2");
    EXPECT_EQ(nativeCalls, 1);
}

TEST_F(BuildVersionInfoTest, MissingVersionIsAskedForAgain) {
    nativeAnswer = nullptr;
    EXPECT_EQ(BuildVersionInfo::Version(), std::nullopt);
    EXPECT_EQ(BuildVersionInfo::Version(), std::nullopt);
    EXPECT_EQ(nativeCalls, 2);
    nativeAnswer = "2.0";
    EXPECT_EQ(BuildVersionInfo::Version(), "2.0");
}
