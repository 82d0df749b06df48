#pragma once
// The digester interface: one object computes one algorithm over bytes fed
// in pieces. Init, Update any number of times, Final, then DigestText.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "engine/HashTypes.h"
#include "util/Exception.h"

DIGREX_DECLARE_ERROR(EDigrexError, Exception);

class TDigrex {
 public:
  virtual ~TDigrex() = default;
  virtual QString DigestText() const = 0;
  // After Final: the digest's bytes, which DigestText writes as text (the type's
  // DigestBytes of them); nullptr for a digester that gives text only.
  virtual const unsigned char* DigestBytes() const { return nullptr; }
  virtual void Init() {}
  virtual void Update(const void* data, uint32_t count) = 0;
  virtual void Final() {}
  // After Final: the digest of the same data in the form some other tools
  // write (ED2K's empty last chunk), and that form's name; empty when the
  // data has no other form.
  virtual QString OtherFormText() const { return {}; }
  virtual QString OtherFormName() const { return {}; }

  // One input digested in parts on several threads: each part is a digester
  // of its own (NewPart, then Init and Update) over a stretch of the input,
  // joined in order into the one that saw what comes before it. nullptr:
  // this type is digested in one piece only.
  virtual std::unique_ptr<TDigrex> NewPart() const { return nullptr; }
  // Parts begin at multiples of this many bytes from the start of the input;
  // 0 for a type digested in one piece only (NewPart gives nullptr).
  virtual uint64_t PartAlignment() const { return 0; }
  // Appends a part that digested the partBytes right after everything this
  // digester has seen; parts are joined in the input's order, before Final.
  virtual void JoinPart(TDigrex& part, uint64_t partBytes);

  // Feeds the raw bytes of an 8-bit text; nothing is converted.
  void UpdateString(const QByteArray& text);

  // A new digester for a type of the table; EDigrexError "Not supported hash type: %s" otherwise.
  static std::unique_ptr<TDigrex> CreateByType(int type);
  static bool SameDigest(const QString& a, const QString& b) { return ::SameDigest(a, b); }

  THashType HashType = htNone;

 protected:
  // NewPart for a type that can be split: a fresh digester of the same type.
  template <class Digester>
  std::unique_ptr<TDigrex> NewPartOf() const {
    auto part = std::make_unique<Digester>();
    part->HashType = HashType;
    return part;
  }
};
