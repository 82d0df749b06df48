/*
 * Fills a file record's properties, throwing EDigrexError when they cannot be read, and finds the
 * record before a given one in the log by searching for its pointer.
 */
#include "engine/HashFile.h"

#include <algorithm>

#include "engine/Digrex.h"
#include "i18n/ResourceStrings.h"

void THashFile::ReadProperties(TFilePropertiesCache* cache) {
  TFileProperties read;
  const bool found = GetFileProperties(FileName, read, cache);
  SetProperties(found, read);
}

void THashFile::SetProperties(bool found, const TFileProperties& read) {
  if (!found) throw EDigrexError(RS(rs::udigrex_sfailedtoreadfileproperties));
  Properties = read;
}

THashFile* THashFileList::Previous(const THashFile* record) const {
  const auto it =
      std::find_if(Items_.begin(), Items_.end(), [record](const THashFilePtr& item) { return item.get() == record; });
  // end means the record is not in the log, begin means it is the first.
  if (it == Items_.end() || it == Items_.begin()) return nullptr;
  return std::prev(it)->get();
}
