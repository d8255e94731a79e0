// The program's build id: the GNU build-id note the linker writes, a hash of the whole program,
// so two programs that differ in any byte of code or constants have different ids.
#pragma once

#include <string>

namespace quorvel {

// The main program's build id in hex; "unknown" when it was linked without the note.
std::string BuildId();

}  // namespace quorvel
