#pragma once
// Where the source tree of this build lies: a developer build reads its bundled content and the
// tests their fixtures from there. Only SourceTree.cpp is compiled with the folder's name, so the
// same sources built in another folder (a second checkout, a clean clone) compile to the same
// units everywhere else and the compiler cache serves them.
#include <string>

namespace engine {

// The source tree's folder; empty when the build names none.
const std::string& SourceTreeDir();
// The tests' fixtures folder in that tree.
const std::string& FixturesDir();

}  // namespace engine

#define TANDEM_SOURCE_DIR (::engine::SourceTreeDir().c_str())
#define TANDEM_FIXTURES_DIR (::engine::FixturesDir().c_str())
