/*
 * Defines the members shared by every digester: feeding long byte arrays, the default refusal to
 * join parts, and making a digester from the hash-type table.
 */
#include "engine/Digrex.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/DigrexED2K.h"
#include "engine/DigrexStandard.h"
#include "i18n/ResourceStrings.h"

void TDigrex::UpdateString(const QByteArray& text) {
  // Update takes 32-bit counts; a longer text goes in several pieces.
  const char* data = text.constData();
  qsizetype left = text.size();
  // A text of 4,294,967,300 bytes goes in as 4,294,967,295 bytes and then 5. An empty text feeds
  // nothing.
  while (left > 0) {
    const auto n = static_cast<uint32_t>(std::min<qsizetype>(left, std::numeric_limits<uint32_t>::max()));
    Update(data, n);
    data += n;
    left -= n;
  }
}

void TDigrex::JoinPart(TDigrex&, uint64_t) {
  throw std::logic_error("this digest is not split into parts");
}

std::unique_ptr<TDigrex> TDigrex::CreateByType(int type) {
  if (type < 0 || type >= HashTypeCount || HashTypeInfo(type).Create == nullptr)
    throw EDigrexError(RSFormat(rs::udigrex_snotsupportedhashtype, {QString::number(type)}));
  std::unique_ptr<TDigrex> digester = HashTypeInfo(type).Create();
  // The type is stamped here, so the table's Create function does not have to know its own index.
  digester->HashType = static_cast<THashType>(type);
  return digester;
}
