#pragma once
// One digester of every type, driven together so that one read of the data
// feeds every selected digest.
#include <QByteArray>
#include <array>
#include <memory>

#include "engine/Digrex.h"
#include "engine/HashTypes.h"

class THashList;

class TDigrexList {
 public:
  TDigrexList();
  ~TDigrexList();
  TDigrexList(const TDigrexList&) = delete;
  TDigrexList& operator=(const TDigrexList&) = delete;

  void Init(THashTypes enabled);
  void Update(const void* data, uint32_t count);
  void UpdateString(const QByteArray& text);
  void Final();
  void GetResults(THashList& target) const;

  THashTypes Enabled() const { return Enabled_; }
  // The digester of a type of the table, made when first asked for; nullptr
  // for htNone. One thread at a time asks: the one that drives the list.
  TDigrex* Digester(int type) const;

 private:
  THashTypes Enabled_ = 0;
  // Made on demand: a run of one type does not pay for setting up the others
  // (OpenSSL reads its configuration for its first digest).
  mutable std::array<std::unique_ptr<TDigrex>, HashTypeCount> Digesters_;
};
