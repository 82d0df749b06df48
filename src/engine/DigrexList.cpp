#include "engine/DigrexList.h"

#include "engine/HashList.h"

TDigrexList::TDigrexList() = default;

TDigrex* TDigrexList::Digester(int type) const {
  if (type < 0 || type >= HashTypeCount || !HasHashType(KnownHashTypes(), type)) return nullptr;
  std::unique_ptr<TDigrex>& digester = Digesters_[size_t(type)];
  if (!digester) digester = TDigrex::CreateByType(type);
  return digester.get();
}

TDigrexList::~TDigrexList() {
  for (auto& digester : Digesters_) digester.reset();
}

void TDigrexList::Init(THashTypes enabled) {
  // Slot 0 has no digester: a stray htNone bit (from an unknown name in the
  // settings) or bits beyond the table's types are dropped rather than followed.
  Enabled_ = enabled & KnownHashTypes();
  for (THashType t : HashTypesIn(Enabled_)) Digester(t)->Init();
}

void TDigrexList::Update(const void* data, uint32_t count) {
  for (THashType t : HashTypesIn(Enabled_)) Digesters_[t]->Update(data, count);
}

void TDigrexList::UpdateString(const QByteArray& text) {
  for (THashType t : HashTypesIn(Enabled_)) Digesters_[t]->UpdateString(text);
}

void TDigrexList::Final() {
  for (THashType t : HashTypesIn(Enabled_)) Digesters_[t]->Final();
}

void TDigrexList::GetResults(THashList& target) const {
  target.ReserveDigests(Enabled_);
  for (THashType t : HashTypesIn(Enabled_)) {
    // Bytes where the digester has them: no text made and parsed again for each file.
    if (const unsigned char* bytes = Digesters_[t]->DigestBytes()) target.SetDigest(t, bytes);
    else target.SetHash(t, Digesters_[t]->DigestText());
  }
}
