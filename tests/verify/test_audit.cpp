// The audit of a folder against its list: each category, moves told from
// changes, and the names the sum tools escape or cannot show.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "support/Faults.h"
#include "util/PathCodec.h"
#include "verify/Audit.h"

namespace {

struct TFile {
  QByteArray Name;  // the name's bytes
  QByteArray Data;
};

// One change to the folder after its list was made: Data set writes the file,
// To set renames it, neither removes it.
struct TChange {
  QByteArray Name;
  QByteArray Data;
  QByteArray To;
};

QString Path(const QString& folder, const QByteArray& name) { return folder + u'/' + DecodePath(name); }

// Files and folders by their bytes, which Qt's own calls would take as UTF-8.
void MakeFolders(const QString& path) {
  const QByteArray bytes = EncodePath(path);
  for (qsizetype slash = bytes.indexOf('/', 1); slash > 0; slash = bytes.indexOf('/', slash + 1))
    ::mkdir(bytes.left(slash).constData(), 0755);
}

void WriteFile(const QString& path, const QByteArray& data) {
  MakeFolders(path);
  FILE* file = std::fopen(EncodePath(path).constData(), "wb");
  ASSERT_NE(file, nullptr) << path.toStdString();
  std::fwrite(data.constData(), 1, size_t(data.size()), file);
  std::fclose(file);
}

// The list as sha256sum writes it: a name with "\" or a line break escaped, its line marked with "\".
QByteArray SumLine(const TFile& file) {
  QByteArray name = file.Name;
  const bool escape = name.contains('\\') || name.contains('\n');
  name.replace("\\", "\\\\").replace("\n", "\\n");
  const QByteArray digest = QCryptographicHash::hash(file.Data, QCryptographicHash::Sha256).toHex();
  return (escape ? "\\" : "") + digest + "  " + name + '\n';
}

void Apply(const QString& dir, const TChange& change) {
  const QString from = Path(dir, change.Name);
  if (!change.To.isEmpty()) {
    const QString to = Path(dir, change.To);
    MakeFolders(to);
    ASSERT_EQ(::rename(EncodePath(from).constData(), EncodePath(to).constData()), 0) << from.toStdString();
  } else if (!change.Data.isNull()) {
    WriteFile(from, change.Data);
  } else {
    ASSERT_EQ(::unlink(EncodePath(from).constData()), 0) << from.toStdString();
  }
}

// "MOVED a -> b", names as their bytes.
QByteArray Described(const TAuditRow& row) {
  QByteArray text = AuditCategoryWord(row.Category).toLatin1() + ' ' + EncodePath(row.Name);
  if (!row.NewName.isEmpty()) text += " -> " + EncodePath(row.NewName);
  return text;
}

struct TAuditCase {
  const char* Case;
  std::vector<TFile> Listed;
  std::vector<TChange> Changes;
  std::vector<QByteArray> Expected;  // in the order the rows come
};

std::vector<TAuditCase> Cases() {
  const QByteArray a = "alpha\n", b = "bravo\n", c = "charlie\n";
  return {
      {"unchanged", {{"a", a}, {"sub/b", b}}, {}, {"OK a", "OK sub/b"}},
      {"changed", {{"a", a}, {"b", b}}, {{"a", "alphA\n", {}}}, {"CHANGED a", "OK b"}},
      {"missing", {{"a", a}, {"b", b}}, {{"a", {}, {}}}, {"OK b", "MISSING a"}},
      {"moved", {{"a", a}, {"b", b}}, {{"a", {}, "z"}}, {"OK b", "MOVED a -> z"}},
      {"new, hidden ones and lists in folders below too", {{"a", a}},
       {{"c", c, {}}, {".hidden/d", b, {}}, {"sub/other.md5", c, {}}},
       {"OK a", "NEW .hidden/d", "NEW c", "NEW sub/other.md5"}},
      {"lists beside the list are no new files", {{"a", a}},
       {{"MD5SUMS", c, {}}, {"old.sfv", c, {}}, {"x.sha1", c, {}}}, {"OK a"}},
      {"moved and changed: missing and new", {{"a", a}, {"b", b}}, {{"a", {}, "z"}, {"z", "alphA\n", {}}},
       {"OK b", "MISSING a", "NEW z"}},
      {"two files swapped", {{"a", a}, {"b", b}}, {{"a", {}, "t"}, {"b", {}, "a"}, {"t", {}, "b"}},
       {"CHANGED a", "CHANGED b"}},
      {"moved into a new folder", {{"a", a}, {"b", b}}, {{"b", {}, "new/deeper/b"}},
       {"OK a", "MOVED b -> new/deeper/b"}},
      {"names with spaces", {{"my file", a}, {"b", b}}, {{"my file", {}, "other dir/my  file"}, {"n w", c, {}}},
       {"OK b", "MOVED my file -> other dir/my  file", "NEW n w"}},
      {"bytes that are not UTF-8", {{"caf\xE9", a}, {"b", b}}, {{"caf\xE9", {}, "f\xFF/\xE9t\xE9"}, {"\xC3", c, {}}},
       {"OK b", "MOVED caf\xE9 -> f\xFF/\xE9t\xE9", "NEW \xC3"}},
      {"line breaks and backslashes", {{"two\nlines", a}, {"back\\slash", b}},
       {{"two\nlines", {}, "moved\nhere"}, {"back\\slash", {}, {}}, {"new\\\n", c, {}}},
       {"MOVED two\nlines -> moved\nhere", "MISSING back\\slash", "NEW new\\\n"}},
      {"copies of a missing file: one is its move", {{"a", a}, {"b", b}}, {{"a", {}, "x1"}, {"x2", a, {}}},
       {"OK b", "MOVED a -> x1", "NEW x2"}},
      {"a missing file's twin listed too stays missing", {{"a", a}, {"b", a}}, {{"a", {}, {}}, {"b", {}, "c"}},
       {"MOVED a -> c", "MISSING b"}},
      {"a listed name that is a folder cannot be read", {{"a", a}, {"sub", b}}, {{"sub", {}, {}}, {"sub/x", c, {}}},
       {"OK a", "UNREADABLE sub", "NEW sub/x"}},
  };
}

class AuditTest : public ::testing::Test {
 protected:
  // Makes the listed files and their list, changes the folder, and audits it.
  std::vector<QByteArray> Audit(const std::vector<TFile>& listed, const std::vector<TChange>& changes,
                                TAuditOptions options = {}) {
    QByteArray list;
    for (const TFile& file : listed) {
      WriteFile(Path(Dir->path(), file.Name), file.Data);
      list += SumLine(file);
    }
    WriteFile(ListPath(), list);
    for (const TChange& change : changes) Apply(Dir->path(), change);
    TAudit audit(options);
    std::vector<QByteArray> rows;
    audit.OnRow = [&rows](const TAuditRow& row) { rows.push_back(Described(row)); };
    EXPECT_EQ(audit.Run(ListPath()).State, TListOutcome::TState::Read);
    Counts = audit.Counts();
    AllOk = audit.AllOk();
    return rows;
  }

  QString ListPath() const { return Dir->path() + QStringLiteral("/SHA256SUMS"); }

  // By bytes: Qt's own removal does not find names that are not UTF-8.
  void TearDown() override { std::filesystem::remove_all(QFile::encodeName(Dir->path()).toStdString()); }

  std::unique_ptr<QTemporaryDir> Dir = std::make_unique<QTemporaryDir>();
  TAuditCounts Counts{};
  bool AllOk = false;
};

// With several jobs too: rows come in the same order, each file read on one thread.
TEST_F(AuditTest, EachCategoryAndHardNames) {
  for (const TAuditCase& c : Cases())
    for (unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE(c.Case + std::string(jobs > 1 ? ", several jobs" : ""));
      TearDown();
      Dir = std::make_unique<QTemporaryDir>();
      TAuditOptions options;
      options.Jobs = jobs;
      const std::vector<QByteArray> rows = Audit(c.Listed, c.Changes, options);
      EXPECT_EQ(rows, c.Expected);
      // Every row is counted in its category; only all OK and nothing new is fine.
      TAuditCounts expected{};
      for (const QByteArray& row : c.Expected)
        for (int k = 0; k < AuditCategoryCount; ++k)
          if (row.startsWith(AuditCategoryWord(TAuditCategory(k)).toLatin1() + ' ')) ++expected[size_t(k)];
      EXPECT_EQ(Counts, expected);
      EXPECT_EQ(AllOk, expected[0] == int(c.Expected.size()));
    }
}

// A root other than the list's folder: names are found there, and only there.
TEST_F(AuditTest, RootGivenFindsNamesThereOnly) {
  const QString root = Dir->path() + QStringLiteral("/copy");
  WriteFile(root + QStringLiteral("/a"), "alpha\n");
  WriteFile(root + QStringLiteral("/n"), "new\n");
  TAuditOptions options;
  options.Root = root;
  const std::vector<QByteArray> rows = Audit({{"a", "alpha\n"}, {"b", "bravo\n"}}, {}, options);
  EXPECT_EQ(rows, (std::vector<QByteArray>{"OK a", "MISSING b", "NEW n"}));
}

// A new file is read only when a missing entry could be it: a file whose
// read fails is just NEW while nothing is missing, UNREADABLE once it is read.
TEST_F(AuditTest, NewFilesReadOnlyWhenAMoveIsPossible) {
  if (!ReadFaultWorks()) GTEST_SKIP() << "reads cannot be intercepted here (a sanitizer's runtime has them)";
  const QString broken = Path(Dir->path(), "broken");
  WriteFile(broken, QByteArray(4096, 'x'));
  ReadFaultArm(QDir::cleanPath(broken).toUtf8().constData(), rfEnd, 10);
  EXPECT_EQ(Audit({{"a", "alpha\n"}}, {}), (std::vector<QByteArray>{"OK a", "NEW broken"}));
  EXPECT_EQ(Audit({{"a", "alpha\n"}, {"b", "bravo\n"}}, {{"b", {}, {}}}),
            (std::vector<QByteArray>{"OK a", "MISSING b", "UNREADABLE broken"}));
  ReadFaultDisarm();
}

}  // namespace
