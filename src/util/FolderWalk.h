#pragma once
// Lists every file below a folder, depth first, in the file system's own order.
#include <QString>
#include <functional>

// Calls onFile with folder + "/" + name for every entry that is not a folder (hidden
// files, links to files, dangling links, pipes, sockets and devices included), as each
// is listed; then walks the subfolders in listing order, each whole tree before the next.
// Links to folders are followed, but every real folder is walked once, so link loops
// end. Folders that cannot be read add nothing; onUnreadable, when given, hears of each
// with the system's error number: one that cannot be listed, one removed after its
// parent was listed, one whose path is longer than the system takes (ENAMETOOLONG), one
// whose listing fails part-way. The folder asked for is told too when it is missing. Nothing is sorted. Names are in the form of PathCodec.h.
// When stop is given, the walk ends early once it returns true (asked before each entry).
void WalkFolder(const QString& folder, const std::function<void(const QString& file)>& onFile,
                const std::function<void(const QString& folder, int error)>& onUnreadable = {},
                const std::function<bool()>& stop = {});
