// Process start: a program started with an argument text, not waited for and
// outliving its starter; and the identity of a started or running process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// A process as it can be found again later: its id and the moment it started,
// as the system tells it (on POSIX the boot and the start time in clock ticks
// from /proc/<pid>/stat, on Windows the creation time). A process that ended
// and one that got its id afterwards differ in the start.
struct ProcessIdentity {
  std::int64_t pid = 0;
  std::string start;  // opaque text without line breaks

  bool operator==(const ProcessIdentity&) const = default;
};

// The identity of this process.
Status IdentifyOwnProcess(ProcessIdentity* identity);

// Starts `executable` with `arguments`, an argument text by the Windows rules
// (what follows the program token of a command line; empty for none). The
// program receives exactly the arguments SplitArguments finds in the text,
// wherever `executable` lies and whatever its path holds:
// - Windows: the command line is CommandLineOf(executable, arguments), and
//   CreateProcess is named the executable apart, so a blank in its path cannot
//   start another program. A console program gets a console of its own, so
//   closing the starter's console or pressing Ctrl+C there does not end it.
// - POSIX: no shell. The program is the file ResolvePath finds for
//   `executable`; its first argument is that path itself (never read back from
//   a command-line text: no program token can carry a quote), the others are
//   SplitArguments(arguments). The child gets a session of its own,
//   default signal handling and the starter's standard streams. A Windows
//   executable is started through `wine` when that is on PATH, which hands it
//   a command line that splits into the same arguments.
// A start that fails (no such program, not executable) is reported with its
// reason; once started, the program is not watched.
Status StartProcess(const std::string& executable, std::string_view arguments);

}  // namespace platform
