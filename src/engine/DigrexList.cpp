#include "engine/DigrexList.h"

#include "engine/HashList.h"

TDigrexList::TDigrexList() {
  for (THashType t : EveryKnownHashType()) Digesters_[t] = TDigrex::CreateByType(t);
}

TDigrexList::~TDigrexList() {
  for (auto& digester : Digesters_) digester.reset();
}

void TDigrexList::Init(THashTypes enabled) {
  // Slot 0 has no digester: a stray htNone bit (from an unknown name in the
  // settings) or bits beyond the table's types are dropped rather than followed.
  Enabled_ = enabled & KnownHashTypes();
  for (THashType t : HashTypesIn(Enabled_)) Digesters_[t]->Init();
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
  for (THashType t : HashTypesIn(Enabled_)) target.SetHash(t, Digesters_[t]->DigestText());
}
