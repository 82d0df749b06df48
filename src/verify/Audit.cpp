/*
 * Audits a folder against a checksum list. TAudit::Run builds a TImpl, which verifies the listed
 * entries through a TVerifySession. OK, CHANGED and UNREADABLE rows are emitted at once, while
 * missing rows are held back. It then walks the root for unlisted files and reads their digests in
 * the types the missing entries could match. Each read file takes the first missing entry with its
 * digest as a move. Held missing rows follow, then the remaining unlisted files as NEW or
 * UNREADABLE. Every row goes through TAudit::Emit, which counts it for AllOk and Summary;
 * StopRequested turns the outcome into Cancelled between stages.
 */
#include "verify/Audit.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "checksums/ListFormats.h"
#include "util/FolderWalk.h"
#include "verify/AuditReading.h"

namespace {

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A listed entry whose file is not there: it may have moved.
struct TMissing {
  TAuditRow Row;
  // The row's possible hash types; Moved is set once an unlisted file claims the entry.
  THashTypes Candidates = 0;
  bool Moved = false;
};

// The type a row's digest was compared as: the one matched, else the first candidate.
THashType TypeOf(const TVerifyRow& row) {
  if (row.Matched != htNone) return row.Matched;
  // With no match, the first type in HashTypesIn's order is used; htNone when there are no
  // candidates.
  return row.Candidates != 0 ? *HashTypesIn(row.Candidates).begin() : htNone;
}

// Of several candidates, the quick ones: MD5 rather than MD2 for 32 digits.
THashTypes QuickOf(THashTypes candidates) {
  const THashTypes quick = candidates & ~SlowHashTypes();
  return quick != 0 ? quick : candidates;
}

}  // namespace

QString AuditCategoryWord(TAuditCategory category) {
  // Indexed by the category's value, so the order must follow TAuditCategory.
  static const char* const Words[AuditCategoryCount] = {"OK", "CHANGED", "MISSING", "MOVED", "NEW", "UNREADABLE"};
  return QString::fromLatin1(Words[int(category)]);
}

QString AuditReportLine(const TAuditRow& row) {
  auto hasBreak = [](const QString& name) { return name.contains(u'\n') || name.contains(u'\r'); };
  // When either name holds a line break, both names are escaped and the line starts with a
  // backslash.
  const bool escape = hasBreak(row.Name) || hasBreak(row.NewName);
  auto shown = [escape](const QString& name) {
    bool escaped = false;
    return escape ? EscapeFileName(name, escaped) : name;
  };
  QString line = (escape ? QStringLiteral("\\") : QString()) + shown(row.Name) + QStringLiteral(": ") +
                 AuditCategoryWord(row.Category);
  if (row.Category == TAuditCategory::Moved) line += QStringLiteral(" to ") + shown(row.NewName);
  return line;
}

class TAudit::TImpl {
 public:
  TImpl(TAudit& owner, const QString& listPath) : Owner_(owner), ListPath_(listPath) {
    const QFileInfo list(listPath);
    ListFolder_ = QDir::cleanPath(list.absolutePath());
    // Root defaults to the list's folder; both are absolute and cleaned so they compare as strings
    // with walked paths.
    const QString root = owner.Options_.Root.isEmpty() ? ListFolder_ : owner.Options_.Root;
    Root_ = QDir::cleanPath(QDir(root).absolutePath());
  }

  TListOutcome Run() {
    // Only a list that was read goes on to the walk; any other state is returned as it came.
    const TListOutcome outcome = VerifyListed();
    if (outcome.State != TListOutcome::TState::Read) return outcome;
    // ListType_ must be set before Walk and TypesToRead, which use it.
    Owner_.ListType_ = ListType();
    std::vector<TUnlistedFile> unlisted = Walk();
    if (Stopping()) return Cancelled(outcome);
    ReadUnlisted(unlisted, TypesToRead(), Owner_.Options_.Jobs, Owner_.StopRequested);
    if (Stopping()) return Cancelled(outcome);
    MatchMoves(unlisted);
    // Emitted only after matching, so a moved entry is reported once as MOVED rather than MISSING.
    for (TMissing& missing : Missing_) {
      if (!missing.Moved) missing.Row.Category = TAuditCategory::Missing;
      Owner_.Emit(missing.Row);
    }
    for (TUnlistedFile& file : unlisted) {
      // A file claimed by a move is already shown in its entry's MOVED row.
      if (file.MoveTarget) continue;
      TAuditRow row;
      row.Name = file.Name;
      // A non-empty Error, as from an unreadable subfolder, makes the row UNREADABLE with that
      // text.
      row.Category = file.Error.isEmpty() ? TAuditCategory::New : TAuditCategory::Unreadable;
      row.Detail = file.Error;
      if (Owner_.Options_.DigestNew && file.Read) {
        row.Type = Owner_.ListType_;
        row.Actual = file.Digests.GetHash(row.Type);
      }
      Owner_.Emit(row);
    }
    return outcome;
  }

 private:
  bool Stopping() const { return Owner_.StopRequested && Owner_.StopRequested(); }

  static TListOutcome Cancelled(TListOutcome outcome) {
    outcome.State = TListOutcome::TState::Cancelled;
    return outcome;
  }

  // Where a name points, as the walk names it, for finding listed files in it.
  QString Key(const QString& name) const {
    // A relative name is taken against Root_: root /data and "./a//b" give "/data/./a//b", cleaned
    // to "/data/a/b".
    const QString path = name.startsWith(u'/') ? name : Root_ + u'/' + name;
    return IsClean(path) ? path : QDir::cleanPath(path);
  }

  // Most names need no cleaning ("./a", "a//b", "a/../b" do): a list of
  // thousands is looked through without it.
  static bool IsClean(const QString& path) {
    // A trailing '/' counts as unclean, except in "/" itself.
    return !path.contains(QLatin1String("//")) && !path.contains(QLatin1String("/./")) &&
           !path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/.")) &&
           !path.endsWith(QLatin1String("/..")) && (path.size() < 2 || !path.endsWith(u'/'));
  }

  TListOutcome VerifyListed() {
    TVerifyOptions options;
    options.Chosen = Owner_.Options_.Chosen;
    options.Lookup = TLookupOrder::ListFolderOnly;
    // Listed names are looked up only under the audit root, not the list's own folder.
    options.Folder = Root_ + u'/';
    options.Jobs = Owner_.Options_.Jobs;
    TVerifySession session(options);
    session.StopRequested = Owner_.StopRequested;
    session.OnRow = [this](TVerifyRow& row) { Listed(row); };
    if (Owner_.OnSession) Owner_.OnSession(session);
    return session.Run(ListPath_);
  }

  void Listed(TVerifyRow& row) {
    // Lines the session could not understand are neither recorded nor reported.
    if (row.Status == TVerifyStatus::NotUnderstood) return;
    Listed_.insert(Key(row.Name));
    // A name with backslashes is also recorded with slashes, so it still covers the file the walk
    // finds.
    if (row.Name.contains(u'\\')) Listed_.insert(Key(QString(row.Name).replace(u'\\', u'/')));
    // The first understood row sets the type; the first OK row replaces it once with its matched
    // type. A row that is not OK gives its first quick candidate.
    if (FirstType_ == htNone || (row.Status == TVerifyStatus::Ok && !FirstOk_)) {
      FirstType_ = row.Status == TVerifyStatus::Ok ? row.Matched : *HashTypesIn(QuickOf(row.Candidates)).begin();
      FirstOk_ = row.Status == TVerifyStatus::Ok;
    }
    TAuditRow audit;
    audit.LineNumber = row.LineNumber;
    audit.Name = row.Name;
    audit.Type = TypeOf(row);
    audit.Expected = row.Expected;
    audit.Actual = row.Computed;
    switch (row.Status) {
      case TVerifyStatus::Ok:
        audit.Category = TAuditCategory::Ok;
        break;
      case TVerifyStatus::Failed:
        audit.Category = TAuditCategory::Changed;
        break;
      case TVerifyStatus::Missing:
        // Held back until the walk shows whether the file moved.
        Missing_.push_back({std::move(audit), row.Candidates});
        return;
      default:
        audit.Category = TAuditCategory::Unreadable;
        // A non-regular file comes first, then the session's detail, else the system error's text.
        audit.Detail = row.NotRegular         ? QStringLiteral("not a regular file")
                       : row.Detail.isEmpty() ? SystemText(row.SystemError)
                                              : row.Detail;
        break;
    }
    Owner_.Emit(audit);
  }

  THashType ListType() const {
    // Falls back from the first row's type, to the list name's hint, to the first chosen type, to
    // SHA-256.
    if (FirstType_ != htNone) return FirstType_;
    const TListHint hint = ListHintFromName(ListPath_);
    if (hint.Type != htNone) return hint.Type;
    return Owner_.Options_.Chosen != 0 ? *HashTypesIn(Owner_.Options_.Chosen).begin() : htSHA256;
  }

  // The list itself, and lists beside it, are no files of the folder.
  bool IsList(const QString& path) const {
    const QFileInfo file(path);
    // Only files in the list's own folder are skipped as lists: the list itself and any name
    // ListHintFromName recognises.
    if (QDir::cleanPath(file.absolutePath()) != ListFolder_) return false;
    if (file.fileName() == QFileInfo(ListPath_).fileName()) return true;
    const TListHint hint = ListHintFromName(path);
    return hint.Format != vfNone || hint.Type != htNone;
  }

  std::vector<TUnlistedFile> Walk() {
    std::vector<TUnlistedFile> unlisted;
    // Root_ "/data" gives 6, so "/data/a/b" is named "a/b"; a root ending in '/' adds nothing.
    const qsizetype prefix = Root_.size() + (Root_.endsWith(u'/') ? 0 : 1);
    WalkFolder(
        Root_,
        [&](const QString& path) {
          // Listed_ holds cleaned keys, so the walked path is cleaned the same way before the
          // lookup.
          if (Listed_.contains(IsClean(path) ? path : QDir::cleanPath(path)) || IsList(path)) return;
          TUnlistedFile file;
          file.Path = path;
          file.Name = path.mid(prefix);
          unlisted.push_back(std::move(file));
        },
        [&](const QString& folder, int error) {
          // The root itself adds no row; an unreadable subfolder becomes an entry with an error
          // and no path.
          if (folder == Root_) return;
          TUnlistedFile file;
          file.Name = folder.mid(prefix);
          file.Error = SystemText(error);
          unlisted.push_back(std::move(file));
        },
        [this] { return Stopping(); });
    // Sorted by name, so MatchMoves hands out missing entries to files in name order.
    std::sort(unlisted.begin(), unlisted.end(),
              [](const TUnlistedFile& a, const TUnlistedFile& b) { return a.Name < b.Name; });
    return unlisted;
  }

  // The types unlisted files are read for: what a missing entry could match,
  // and the list's own type when new files are to be added.
  THashTypes TypesToRead() const {
    // An entry whose candidates include the list's type is read only in that type, others in their
    // quick candidates.
    THashTypes types = Owner_.Options_.DigestNew ? HashTypeBit(Owner_.ListType_) : 0;
    for (const TMissing& missing : Missing_)
      types |= HasHashType(missing.Candidates, Owner_.ListType_) ? HashTypeBit(Owner_.ListType_)
                                                                 : QuickOf(missing.Candidates);
    return types;
  }

  // Each unlisted file read, by name, takes the first missing entry in list
  // order whose digest it has.
  void MatchMoves(std::vector<TUnlistedFile>& unlisted) {
    std::unordered_multimap<std::u16string, size_t> byDigest;
    for (size_t i = 0; i < Missing_.size(); ++i)
      byDigest.emplace(Missing_[i].Row.Expected.toLower().toStdU16String(), i);
    for (TUnlistedFile& file : unlisted) {
      if (!file.Read) continue;
      size_t best = Missing_.size();
      THashType bestType = htNone;
      for (THashType t : HashTypesIn(file.Types)) {
        const QString digest = file.Digests.GetHash(t);
        const auto [first, last] = byDigest.equal_range(digest.toLower().toStdU16String());
        for (auto it = first; it != last; ++it) {
          const TMissing& missing = Missing_[it->second];
          // The lowest index over every type read wins, giving the earliest listed entry; entries
          // already Moved are passed over.
          if (it->second < best && !missing.Moved && HasHashType(missing.Candidates, t) &&
              SameDigest(digest, missing.Row.Expected)) {
            best = it->second;
            bestType = t;
          }
        }
      }
      if (best == Missing_.size()) continue;
      TMissing& missing = Missing_[best];
      // Marks both sides, so each entry and each file takes part in at most one move.
      missing.Moved = file.MoveTarget = true;
      missing.Row.Category = TAuditCategory::Moved;
      missing.Row.NewName = file.Name;
      missing.Row.Type = bestType;
      missing.Row.Actual = file.Digests.GetHash(bestType);
    }
  }

  TAudit& Owner_;
  const QString ListPath_;
  QString ListFolder_;
  QString Root_;
  QSet<QString> Listed_;
  std::vector<TMissing> Missing_;
  THashType FirstType_ = htNone;
  bool FirstOk_ = false;
};

TAudit::TAudit(TAuditOptions options) : Options_(std::move(options)) {}

TAudit::~TAudit() = default;

TListOutcome TAudit::Run(const QString& listPath) {
  // Counts start from zero on each run; TImpl holds the rest of the state for this run only.
  Counts_ = {};
  return TImpl(*this, listPath).Run();
}

void TAudit::Emit(TAuditRow& row) {
  // Indexed by the category's value, as AllOk and Summary read it.
  ++Counts_[size_t(row.Category)];
  if (OnRow) OnRow(row);
}

bool TAudit::AllOk() const {
  // True when only OK rows were emitted, and also when none were.
  for (int c = 0; c < AuditCategoryCount; ++c)
    if (c != int(TAuditCategory::Ok) && Counts_[size_t(c)] != 0) return false;
  return true;
}

QString TAudit::Summary() const {
  QStringList parts;
  for (int c = 0; c < AuditCategoryCount; ++c)
    parts << QStringLiteral("%1 %2").arg(Counts_[size_t(c)]).arg(AuditCategoryWord(TAuditCategory(c)));
  return parts.join(QLatin1String(", "));
}
