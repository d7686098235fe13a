#pragma once
// Files of the player's made in folders other users may reach (a shared temp folder, a data
// folder given on the command line): never opened under a name someone else could have chosen
// first, so no file or link planted there is followed.
#include <string>

namespace engine {

// Creates a new empty file beside path, "<path>.XXXXXX.tmp" with six unpredictable characters,
// mode 0600, exclusively (an existing file or link of that name makes another name, never an
// open of it). Returns its descriptor, open for writing and closed on exec, and sets temp to its
// path; throws IOException.
int CreateTempFileBeside(const std::string& path, std::string& temp);

// Whether a file can be made in the folder (created when missing, 0700): a probe file of an
// unpredictable name is written and removed.
bool CanWriteInFolder(const std::string& folder);

}  // namespace engine
