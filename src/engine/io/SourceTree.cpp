/*
 * Builds each path once in a function-local static, so the returned references stay valid and
 * static initialisers elsewhere may call in.
 */
#include "engine/io/SourceTree.h"

namespace engine {

const std::string& SourceTreeDir() {
#ifdef TANDEM_SOURCE_TREE
    static const std::string dir = TANDEM_SOURCE_TREE;
#else
    static const std::string dir;
#endif
    return dir;
}

const std::string& FixturesDir() {
    static const std::string dir = SourceTreeDir() + "/tests/fixtures";
    return dir;
}

}  // namespace engine
