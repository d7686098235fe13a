#pragma once
// The running test's own folder for files it writes: unique to the test and the process (tests
// share processes and run in parallel ones), and removed with everything in it when the test ends.
#include <string>

namespace testsupport {

std::string TestFolder();

}  // namespace testsupport
