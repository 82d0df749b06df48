#pragma once
// The finished rows of a verify run, kept compactly so that a list of a million
// files fits in a few hundred bytes per row: the texts of every row sit one
// after another in large blocks as UTF-8, a computed digest that equals the
// listed one (the usual case) is not stored again, and the few verdicts and
// reasons are stored once each and referred to by number.
//
//   TVerifyRowStore rows;
//   rows.Append(row);
//   rows.Status(0); rows.Name(0); rows.CellName(0, 200);  // a long name's ends only
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

#include "verify/VerifyRunner.h"

class TVerifyRowStore {
 public:
  void Clear();
  void Append(const TVerifyRow& row);
  size_t Size() const { return Rows_.size(); }

  int Line(size_t row) const { return Rows_[row].Line; }
  TVerifyStatus Status(size_t row) const { return TVerifyStatus(Rows_[row].Status); }
  THashTypes Candidates(size_t row) const { return Rows_[row].Candidates; }
  THashType Matched(size_t row) const { return THashType(Rows_[row].Matched); }
  QString Name(size_t row) const;
  // The name, or for one longer than maxChars its start and end around "…":
  // shaping a name of millions of characters at every repaint would freeze the window.
  QString CellName(size_t row, int maxChars) const;
  // A moved file's name now, whole and as a cell shows it.
  QString NewName(size_t row) const;
  QString CellNewName(size_t row, int maxChars) const;
  QString Expected(size_t row) const;
  // The computed digest as it was produced.
  QString Computed(size_t row) const;
  bool ComputedIsExpected(size_t row) const { return (Rows_[row].Flags & SameDigestFlag) != 0; }
  QString Verdict(size_t row) const { return Words_[Rows_[row].Verdict]; }
  QString Detail(size_t row) const { return Words_[Rows_[row].Detail]; }
  TVerifyRow Row(size_t row) const;

  // Bytes held, reserve included.
  size_t MemoryBytes() const;

 private:
  static constexpr uint8_t SameDigestFlag = 1;
  static constexpr uint8_t UpperCaseFlag = 2;  // how the computed digest was written
  static constexpr qsizetype BlockBytes = 1 << 20;

  struct TCompactRow {
    uint32_t Block = 0;
    uint32_t Offset = 0;  // of the name; the listed and computed digests follow it
    uint32_t NameBytes = 0;
    uint32_t ExpectedBytes = 0;
    uint32_t ComputedBytes = 0;
    uint32_t NewNameBytes = 0;  // after the computed digest
    int32_t Line = 0;
    THashTypes Candidates = 0;
    uint32_t Verdict = 0;  // into Words_
    uint32_t Detail = 0;
    uint8_t Status = 0;
    int8_t Matched = 0;
    uint8_t Flags = 0;
  };

  const char* Text(const TCompactRow& row) const { return Blocks_[row.Block].constData() + row.Offset; }
  const char* NewNameText(const TCompactRow& row) const {
    return Text(row) + row.NameBytes + row.ExpectedBytes + row.ComputedBytes;
  }
  uint32_t Word(const QString& word);

  std::vector<TCompactRow> Rows_;
  std::vector<QByteArray> Blocks_;
  std::vector<QString> Words_{QString()};
  QHash<QString, uint32_t> WordIndex_{{QString(), 0}};
};
