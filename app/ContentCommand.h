#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zq::app {

// `zandor content FILE...`: reads each augmentation or quest content description, runs its check
// and prints one line per file: "FILE: ok", the check's message, or why the file does not read
// (with the member path). Returns the number of files that failed.
int checkContentFiles(const std::vector<std::string>& files, std::ostream& out);

} // namespace zq::app
