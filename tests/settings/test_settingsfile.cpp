// "Settings.ini": reading rules, the exact bytes written, and a save that
// never leaves a damaged file behind.
#include <gtest/gtest.h>

#include "i18n/GTestQtPrinters.h"
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "settings/IniFile.h"
#include "settings/Settings.h"

using namespace Qt::StringLiterals;

namespace {
// The exact bytes of a default save: CR LF line ends, a blank line between sections, none after
// the last, the ten table names in HashTypes, and no MoreHashTypes or UseRelativePath key.
const QByteArray kDefaultFile =
    "[General]\r\n"
    "UpperCaseHash=0\r\n"
    "HashTypes=CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K\r\n"
    "ToolbarCaptions=0\r\n"
    "CompareToAnyHash=0\r\n"
    "LanguageCode=\r\n"
    "BiDiCode=\r\n"
    "StayOnTop=0\r\n"
    "\r\n"
    "[SaveLog]\r\n"
    "HashType=\r\n"
    "VerifyFormat=SFV\r\n"
    "FileName=\r\n"
    "UseFullPath=0\r\n"
    "\r\n"
    "[Location]\r\n"
    "MainForm=0\r\n"
    "LogViewer=0\r\n";

// An unreadable file gives a marker instead of an empty array, so it can never match an expected
// empty content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Parses settings from bytes in memory, so the reading rules are tested without touching the disk.
TSettings Read(const QByteArray& ini) {
  TSettings s;
  s.ReadFromIni(TIniFile::FromData(ini));
  return s;
}

// UpperCaseHash is set before SetDefaults, so the "0" in the file shows that SetDefaults resets
// it. The missing parent folders are created by SaveToFile.
TEST(SettingsFile, DefaultsWrittenExactly) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"Velnor/Digrex/Settings.ini"_s);  // folders created on save
  TSettings s;
  s.UpperCaseHash = true;
  s.SetDefaults();
  ASSERT_TRUE(s.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), kDefaultFile);
}

TEST(SettingsFile, ValuesWrittenExactlyAndReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"Settings.ini"_s);
  // The old content is longer than nothing, so an exact match below also shows that no tail of it
  // survives the save.
  WriteAll(path, "old content that is longer than nothing");
  TSettings s;
  s.UpperCaseHash = true;
  // The htNone bit is not written out: HashTypes shows only MD5 and SHA1, and it does not come
  // back on reading.
  s.HashTypes = HashTypeBit(htMD5) | HashTypeBit(htSHA1) | HashTypeBit(htNone);
  s.HashType = htSHA256;
  s.VerifyFormat = vfSUM;
  s.FileName = u"/home/anna/Prüfsummen.md5"_s;
  s.UseFullPath = true;
  s.ToolbarCaptions = true;
  s.CompareToAnyHash = true;
  s.LanguageCode = u"pt_BR"_s;
  s.BiDiCode = u"RTL"_s;
  s.StayOnTop = true;
  s.MainForm.FromText(u"1,-8,-8,1040,800"_s);
  s.LogViewer.FromText(u"0,10,20,300,200"_s);
  ASSERT_TRUE(s.SaveToFile(path));
  // The non-ASCII file name is written as UTF-8 bytes.
  EXPECT_EQ(ReadAll(path),
            "[General]\r\nUpperCaseHash=1\r\nHashTypes=MD5,SHA1\r\nToolbarCaptions=1\r\nCompareToAnyHash=1\r\n"
            "LanguageCode=pt_BR\r\nBiDiCode=RTL\r\nStayOnTop=1\r\n\r\n"
            "[SaveLog]\r\nHashType=SHA256\r\nVerifyFormat=SUM\r\nFileName=/home/anna/Pr\xC3\xBC"
            "fsummen.md5\r\nUseFullPath=1\r\n\r\n"
            "[Location]\r\nMainForm=1,-8,-8,1040,800\r\nLogViewer=0,10,20,300,200\r\n");

  TSettings r;
  ASSERT_TRUE(r.LoadFromFile(path));
  EXPECT_TRUE(r.UpperCaseHash);
  EXPECT_EQ(r.HashTypes, HashTypeBit(htMD5) | HashTypeBit(htSHA1));
  EXPECT_EQ(r.HashType, htSHA256);
  EXPECT_EQ(r.VerifyFormat, vfSUM);
  EXPECT_EQ(r.FileName, s.FileName);
  EXPECT_TRUE(r.UseFullPath && r.ToolbarCaptions && r.CompareToAnyHash && r.StayOnTop);
  EXPECT_EQ(r.LanguageCode, u"pt_BR"_s);
  EXPECT_EQ(r.BiDiCode, u"RTL"_s);
  EXPECT_EQ(r.MainForm.AsText(), u"1,-8,-8,1040,800"_s);
  EXPECT_EQ(r.LogViewer.AsText(), u"0,10,20,300,200"_s);
}

// Rows beyond the ten: one key more, and only for a user who chose some; the ticked ones
// join HashTypes in table order. Without a choice the file stays byte for byte as before.
TEST(SettingsFile, MoreRowsKeyOnlyWhenChosen) {
  // With no extra rows chosen, the file matches kDefaultFile byte for byte. With two chosen,
  // MoreHashTypes follows StayOnTop, and HashTypes lists only the ticked types, in table order.
  struct Case {
    const char* what;
    THashTypes more, ticked;
    QByteArray expected;
  } cases[] = {
      {"no choice", 0, AllHashTypes(), kDefaultFile},
      {"two rows chosen, one ticked", HashTypeBit(htXXH3) | HashTypeBit(htSHA3_256),
       HashTypeBit(htMD5) | HashTypeBit(htXXH3),
       QByteArray(kDefaultFile)
           .replace("HashTypes=CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K",
                    "HashTypes=MD5,XXH3")
           .replace("StayOnTop=0\r\n", "StayOnTop=0\r\nMoreHashTypes=SHA3-256,XXH3\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Settings.ini"_s);
    TSettings s;
    s.MoreHashTypes = c.more;
    s.HashTypes = c.ticked;
    ASSERT_TRUE(s.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), c.expected);
    TSettings r;
    ASSERT_TRUE(r.LoadFromFile(path));
    EXPECT_EQ(r.MoreHashTypes, c.more);
    EXPECT_EQ(r.HashTypes, c.ticked);
  }
  // The key names shown types only: one of the ten or an unknown name adds nothing.
  const TSettings r = Read("[General]\nMoreHashTypes=BLAKE3,MD5,SM3,blake2b\n[SaveLog]\nHashType=CRC32C\n");
  EXPECT_EQ(r.MoreHashTypes, HashTypeBit(htBLAKE3));
  EXPECT_EQ(r.HashType, htCRC32C);
}

// Names relative to the log's folder: a key of its own, written only once chosen.
TEST(SettingsFile, RelativeLogNamesKeyOnlyWhenChosen) {
  // UseRelativePath is written right after UseFullPath when true, and when false there is no key
  // at all.
  TSettings s;
  s.UseRelativePath = true;
  TIniFile ini;
  s.WriteToIni(ini);
  EXPECT_TRUE(ini.ToData().contains("\r\nUseFullPath=0\r\nUseRelativePath=1\r\n")) << ini.ToData().constData();
  EXPECT_TRUE(Read(ini.ToData()).UseRelativePath);
  s.UseRelativePath = false;
  TIniFile without;
  s.WriteToIni(without);
  EXPECT_FALSE(without.HasKey(u"SaveLog"_s, u"UseRelativePath"_s));
}

// Each case parses its text with Read and runs its own checks on the result.
TEST(SettingsFile, ReadingRules) {
  struct Case {
    const char* what;
    QByteArray ini;
    std::function<void(const TSettings&)> check;
  } cases[] = {
      {"booleans", "[General]\nUpperCaseHash=true\nToolbarCaptions=10\nCompareToAnyHash=1\nStayOnTop=\n",
       [](const TSettings& s) {
         // Only some numeric text counts as true: "true" and an empty value read as false, while
         // "10" and "1" read as true.
         EXPECT_FALSE(s.UpperCaseHash);
         EXPECT_TRUE(s.ToolbarCaptions);
         EXPECT_TRUE(s.CompareToAnyHash);
         EXPECT_FALSE(s.StayOnTop);
       }},
      {"empty HashTypes gives an empty set", "[General]\nHashTypes=\n",
       [](const TSettings& s) { EXPECT_EQ(s.HashTypes, 0u); }},
      {"missing HashTypes keeps all", "[General]\nUpperCaseHash=1\n",
       [](const TSettings& s) { EXPECT_EQ(s.HashTypes, AllHashTypes()); }},
      {"names match case exactly", "[General]\nHashTypes=md5,SHA1\n",
       [](const TSettings& s) {
         // An unknown name sets the htNone bit instead of being ignored, and HashTypesToNames
         // leaves that bit out.
         EXPECT_EQ(s.HashTypes, HashTypeBit(htSHA1) | HashTypeBit(htNone));
         EXPECT_EQ(HashTypesToNames(s.HashTypes), u"SHA1"_s);
       }},
      {"empty pieces skipped", "[General]\nHashTypes=CRC32,,MD5\n",
       [](const TSettings& s) { EXPECT_EQ(s.HashTypes, HashTypeBit(htCRC32) | HashTypeBit(htMD5)); }},
      {"verification format matches case", "[SaveLog]\nVerifyFormat=sfv\nHashType=sha1\n",
       [](const TSettings& s) {
         // A wrongly cased format or type name gives vfNone or htNone instead of the default.
         EXPECT_EQ(s.VerifyFormat, vfNone);
         EXPECT_EQ(s.HashType, htNone);
       }},
      {"names in any case, values trimmed", "[GENERAL]\n  languagecode = de \n[savelog]\nHASHTYPE=MD5\n",
       [](const TSettings& s) {
         // Section and key names match in any case, and spaces around keys and values are trimmed.
         EXPECT_EQ(s.LanguageCode, u"de"_s);
         EXPECT_EQ(s.HashType, htMD5);
       }},
      {"first occurrence wins", "[General]\nLanguageCode=fr\nlanguagecode=de\n[General]\nBiDiCode=RTL\n",
       [](const TSettings& s) {
         EXPECT_EQ(s.LanguageCode, u"fr"_s);
         // A repeated section or key after the first is ignored, including keys that appear only
         // in the later copy.
         EXPECT_EQ(s.BiDiCode, QString());  // only the first [General] counts
       }},
      {"comments, lines before any section, keys without '='",
       "LanguageCode=xx\n[General]\n;LanguageCode=yy\nStayOnTop\nLanguageCode=a=b\n",
       [](const TSettings& s) {
         // Lines before any section, ';' comments and keys without '=' are ignored. The value
         // splits at the first '=' only.
         EXPECT_EQ(s.LanguageCode, u"a=b"_s);
         EXPECT_FALSE(s.StayOnTop);
       }},
      {"backslash joins the next line", "[SaveLog]\nFileName=C:\\Logs\\\nUseFullPath=1\nHashType=MD5\n",
       [](const TSettings& s) {
         // A trailing backslash joins the next line onto the value, so "UseFullPath=1" becomes
         // part of FileName and is not read as a key.
         EXPECT_EQ(s.FileName, u"C:\\LogsUseFullPath=1"_s);
         EXPECT_FALSE(s.UseFullPath);
         EXPECT_EQ(s.HashType, htMD5);
       }},
      {"continuation over several lines", "[General]\nLanguage\\\nCo\\\nde=pt\\\n_BR\n",
       [](const TSettings& s) { EXPECT_EQ(s.LanguageCode, u"pt_BR"_s); }},
      {"locations: missing key resets, malformed text is not valid",
       "[Location]\nLogViewer=1,10,20,300,200,5\n",
       [](const TSettings& s) {
         // A missing location key gives "0". Six fields keep Remember from the first field but
         // leave the location not valid.
         EXPECT_EQ(s.MainForm.AsText(), u"0"_s);
         EXPECT_TRUE(s.LogViewer.Remember);
         EXPECT_FALSE(s.LogViewer.Valid);
       }},
      {"UTF-8 with byte-order mark and CR LF", "\xEF\xBB\xBF[SaveLog]\r\nFileName=\xC3\xA4.sfv\r\n",
       [](const TSettings& s) { EXPECT_EQ(s.FileName, u"ä.sfv"_s); }},
      {"unknown keys and sections ignored", "[Other]\nStayOnTop=1\n[General]\nColour=red\n",
       [](const TSettings& s) { EXPECT_FALSE(s.StayOnTop); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(Read(c.ini));
  }
}

// A missing file, a folder and an unreadable file all make LoadFromFile return false and leave the
// defaults untouched.
TEST(SettingsFile, MissingOrUnreadableFileKeepsDefaults) {
  QTemporaryDir dir;
  TSettings s;
  EXPECT_FALSE(s.LoadFromFile(dir.filePath(u"Settings.ini"_s)));
  EXPECT_FALSE(s.LoadFromFile(dir.path()));  // a folder is no settings file
  // The unreadable-file case is skipped for root, which can read files regardless of permissions.
  if (geteuid() != 0) {
    const QString path = dir.filePath(u"Locked.ini"_s);
    WriteAll(path, "[General]\nStayOnTop=1\n");
    QFile::setPermissions(path, QFileDevice::Permissions());
    EXPECT_FALSE(s.LoadFromFile(path));
  }
  EXPECT_EQ(s.HashTypes, AllHashTypes());
  EXPECT_FALSE(s.StayOnTop);
  EXPECT_EQ(s.VerifyFormat, vfSFV);
}

TEST(SettingsFile, HandAddedKeysDroppedOnSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"Settings.ini"_s);
  // Comments, unknown sections and unknown keys are all gone after a load and save, leaving
  // exactly the default file.
  WriteAll(path, "; mine\n[Extra]\nA=1\n[General]\nColour=red\n");
  TSettings s;
  ASSERT_TRUE(s.LoadFromFile(path));
  ASSERT_TRUE(s.SaveToFile(path));
  EXPECT_EQ(ReadAll(path), kDefaultFile);
}

TEST(SettingsFile, SaveFailureReportedAndOldFileKept) {
  QTemporaryDir dir;
  // The folder cannot be created: a file stands where it would go.
  WriteAll(dir.filePath(u"blocker"_s), "x");
  TSettings s;
  // A plain file sits where the parent folder would be created, so the save must fail.
  EXPECT_FALSE(s.SaveToFile(dir.filePath(u"blocker/Digrex/Settings.ini"_s)));

  // A write that runs out of space leaves the previous file whole.
  const QString path = dir.filePath(u"Settings.ini"_s);
  const QByteArray old = "[General]\r\nStayOnTop=1\r\n";
  WriteAll(path, old);
  // RLIMIT_FSIZE of 64 bytes makes the larger default file fail to write. SIGXFSZ is ignored so
  // the over-limit write returns an error instead of ending the process. Both are restored right
  // after the save.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = s.SaveToFile(path);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(path), old);
  // Hidden files are listed too, so any temporary file left by the failed save would show up here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{u"Settings.ini"_s, u"blocker"_s}));

  if (geteuid() != 0) {
    // An unwritable folder: the old file stays.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(s.SaveToFile(path));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAll(path), old);
  }
}

// The global object holds defaults before anything is loaded, and MainForm is not valid.
TEST(SettingsFile, GlobalObjectStartsWithDefaults) {
  EXPECT_EQ(Settings.HashTypes, AllHashTypes());
  EXPECT_EQ(Settings.VerifyFormat, vfSFV);
  EXPECT_FALSE(Settings.MainForm.Valid);
}
}  // namespace
