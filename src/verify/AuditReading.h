#pragma once
// The files of an audited folder that its list does not name, read for the
// digests that could show them to be listed files moved: several at once,
// each through a file reader of its own.
#include <QString>
#include <functional>
#include <vector>

#include "engine/HashList.h"
#include "engine/HashTypes.h"

struct TUnlistedFile {
  QString Path;  // empty for a folder that could not be listed
  QString Name;  // below the audited folder
  QString Error;  // why it, or the folder it is, could not be read
  THashTypes Types = 0;  // the types read, when Read
  THashList Digests;
  bool Read = false;
  bool MoveTarget = false;  // the new place of a listed file
};

// Reads each regular file of files for types, jobs at once; other files
// (devices, FIFOs, dangling links) are left unread. Nothing is read for no types.
void ReadUnlisted(std::vector<TUnlistedFile>& files, THashTypes types, unsigned jobs,
                  const std::function<bool()>& stop);
