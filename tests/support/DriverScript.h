#pragma once
// Driver scripts under tests/scripts/: each states its command line
// ("#> args ...") and the output lines it must produce, in order
// ("#> expect ..."; a line matches when it starts with the text; <TAB>
// stands for a tab). A script that plays on what others left in the prefs
// names them ("#> after NAME ...", '#' ending the names); they run first,
// on the same prefs.

#include <string>
#include <vector>

namespace soothe::test {

// Runs the scripts one after another on one prefs file (a replay of several
// app starts), each after the scripts it names that have not run yet, and
// checks every one's exit code and expected lines.
void expectScriptsPass(const std::vector<std::string>& names);

}  // namespace soothe::test
