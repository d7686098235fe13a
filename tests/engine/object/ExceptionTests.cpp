/*
 * Checks that an engine fault caught by its base class still reports its own type name and text.
 */
#include <gtest/gtest.h>

#include "engine/object/Exception.h"

TEST(Exception, FaultsCarryTheirTypeName) {
    try {
        throw engine::MissingReferenceException("gone");
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.TypeName(), "MissingReferenceException");
        EXPECT_STREQ(e.what(), "gone");
    }
}
