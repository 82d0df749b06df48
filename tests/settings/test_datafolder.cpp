// Choosing the data folder from "Storage.ini" and expanding %NAME% references.
#include <gtest/gtest.h>

#include "i18n/GTestQtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "settings/DataFolder.h"

using namespace Qt::StringLiterals;

namespace {
// Sets (or, given no value, unsets) a variable for the scope and puts back what was there.
class EnvVar {
 public:
  // The old value is recorded only when the variable is set, so the destructor can tell unset
  // apart from set to an empty value.
  EnvVar(const char* name, const std::optional<QByteArray>& value) : Name_(name) {
    if (qEnvironmentVariableIsSet(name)) Old_ = qgetenv(name);
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  // This puts back the old value, or unsets the variable if it had none. Objects in one scope are
  // destroyed in reverse order, so guards on the same name unwind correctly.
  ~EnvVar() {
    if (Old_) {
      qputenv(Name_, *Old_);
    } else {
      qunsetenv(Name_);
    }
  }

 private:
  const char* Name_;
  std::optional<QByteArray> Old_;
};

// An empty or unset variable leaves its reference as written. After an empty or unset name, the
// search resumes after that name's closing '%'. For example, in
// "%DIGREX_T_UNSET%DIGREX_T_A%DIGREX_T_C%" the first two '%' enclose the unset name, and the third
// and fourth enclose DIGREX_T_C, which gives "C". The text DIGREX_T_A between them is left as it
// is.
TEST(ExpandPercentVariables, References) {
  EnvVar a("DIGREX_T_A", "/data");
  EnvVar b("DIGREX_T_PCT", "x%DIGREX_T_A%y");
  EnvVar c("DIGREX_T_C", "C");
  EnvVar empty("DIGREX_T_EMPTY", "");
  struct Case {
    QString in, out;
  } cases[] = {
      {u"%DIGREX_T_A%/Digrex/"_s, u"/data/Digrex/"_s},
      {u"%DIGREX_T_UNSET%/x/"_s, u"%DIGREX_T_UNSET%/x/"_s},
      {u"%DIGREX_T_EMPTY%/x/"_s, u"%DIGREX_T_EMPTY%/x/"_s},
      {u"%%%DIGREX_T_A%"_s, u"%%/data"_s},  // empty name kept, search goes on after the second '%'
      {u"a%%DIGREX_T_A%"_s, u"a%%DIGREX_T_A%"_s},
      {u"%DIGREX_T_UNSET%DIGREX_T_A%DIGREX_T_C%"_s, u"%DIGREX_T_UNSET%DIGREX_T_AC"_s},
      {u"%DIGREX_T_PCT%%DIGREX_T_A%"_s, u"x%DIGREX_T_A%y/data"_s},  // inserted values are not expanded
      {u"/a/%DIGREX_T_A"_s, u"/a/%DIGREX_T_A"_s},                   // unmatched '%'
      {u"%digrex_t_a%"_s, u"/data"_s},                              // names without regard to case
      {u"no references"_s, u"no references"_s},
  };
  // The input is added to each failure message so the failing case can be identified.
  for (const Case& t : cases) EXPECT_EQ(ExpandPercentVariables(t.in), t.out) << t.in.toStdString();
}

// The settings folder of a packaged install, "%XDG_CONFIG_HOME%/Velnor/Digrex", in every session.
TEST(ExpandPercentVariables, XdgConfigHomeDefaultsToHomeConfig) {
  // Expected results use the uppercase reference. The loop below swaps in the spelling actually
  // used, so the case where nothing expands keeps that spelling.
  struct Case {
    const char* what;
    std::optional<QByteArray> home, configHome;
    QString out;
  } cases[] = {
      {"set", "/home/anna", "/cfg/anna", u"/cfg/anna/Velnor"_s},
      {"unset", "/home/anna", std::nullopt, u"/home/anna/.config/Velnor"_s},
      {"empty", "/home/anna/", "", u"/home/anna/.config/Velnor"_s},
      {"relative, which the XDG rules ignore", "/home/anna", "cfg", u"/home/anna/.config/Velnor"_s},
      {"unset without a home", std::nullopt, std::nullopt, u"%XDG_CONFIG_HOME%/Velnor"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvVar home("HOME", c.home);
    EnvVar configHome("XDG_CONFIG_HOME", c.configHome);
    for (const QString& reference : {u"%XDG_CONFIG_HOME%"_s, u"%xdg_config_home%"_s}) {
      EXPECT_EQ(ExpandPercentVariables(reference + u"/Velnor"_s),
                QString(c.out).replace(u"%XDG_CONFIG_HOME%"_s, reference));
    }
  }
  // Other variables keep the rule that an unset one stays as written.
  EnvVar dataHome("XDG_DATA_HOME", std::nullopt);
  // Only XDG_CONFIG_HOME has a fallback, so XDG_DATA_HOME when unset stays literal.
  EXPECT_EQ(ExpandPercentVariables(u"%XDG_DATA_HOME%/x"_s), u"%XDG_DATA_HOME%/x"_s);
}

// Each test gets a fresh program folder ending in '/' inside a temporary folder. Choose writes
// Storage.ini there only when given content, and then asks ChooseDataFolder with the given
// document folders.
class StorageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Program = Dir.path() + u"/prog/"_s;
    QDir().mkpath(Program);
  }
  TDataFolderChoice Choose(const std::optional<QByteArray>& content) { return Choose(content, Docs); }
  TDataFolderChoice Choose(const std::optional<QByteArray>& content, const TDocumentFolders& docs) {
    if (content) {
      QFile file(Program + u"Storage.ini"_s);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*content);
    }
    return ChooseDataFolder(Program, u"Storage.ini"_s, u"Velnor"_s, u"Digrex"_s, docs);
  }
  QTemporaryDir Dir;
  QString Program;
  // The shared folder has no trailing slash and the user folder has one. The expected folders in
  // Kinds show exactly one '/' before the appended names either way.
  TDocumentFolders Docs{u"/shared/docs"_s, u"/home/anna/Documents/"_s};
};

// An existing but empty storage file still means the program folder, with StorageFileFound true.
// Markers match without regard to case but are not trimmed, so "#USER#\n" becomes a custom folder
// that keeps its line break. Custom folders get a '/' appended when missing, keep their spaces,
// are not resolved against the program folder, and have %NAME% references expanded, with unset
// ones kept.
TEST_F(StorageFile, Kinds) {
  EnvVar data("DIGREX_T_DATA", "/srv/data");
  struct Case {
    const char* what;
    std::optional<QByteArray> content;
    TStorageKind kind;
    QString folder;  // "@" stands for the program folder
  } cases[] = {
      {"no storage file", std::nullopt, skProgramFolder, u"@"_s},
      {"empty file", "", skProgramFolder, u"@"_s},
      {"#ALL#", "#ALL#", skSharedDocuments, u"/shared/docs/Velnor/Digrex/"_s},
      {"#user# in lower case", "#user#", skUserDocuments, u"/home/anna/Documents/Velnor/Digrex/"_s},
      {"marker with a line break is a folder", "#USER#\n", skCustomFolder, u"#USER#\n/"_s},
      {"folder ending with a slash", "/opt/digrex/", skCustomFolder, u"/opt/digrex/"_s},
      {"folder without a slash", "/opt/digrex", skCustomFolder, u"/opt/digrex/"_s},
      {"relative folder used as written", "conf/here", skCustomFolder, u"conf/here/"_s},
      {"variables expanded", "%DIGREX_T_DATA%/Digrex %UNSET_DIGREX%", skCustomFolder,
       u"/srv/data/Digrex %UNSET_DIGREX%/"_s},
      {"spaces kept", " /x ", skCustomFolder, u" /x /"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Choose writes no file for the "no storage file" case, so any file from an earlier case is
    // removed first.
    QFile::remove(Program + u"Storage.ini"_s);
    const TDataFolderChoice choice = Choose(c.content);
    EXPECT_EQ(choice.Kind, c.kind);
    EXPECT_EQ(choice.DataFolder, c.folder == u"@"_s ? Program : c.folder);
    EXPECT_EQ(choice.StorageFileFound, c.content.has_value());
  }
}

TEST_F(StorageFile, DocumentsFolderUnavailableFallsBackToProgramFolder) {
  // An empty document folder for the chosen marker falls back to the program folder, even when the
  // other document folder is set.
  EXPECT_EQ(Choose("#ALL#", {QString(), u"/u"_s}).DataFolder, Program);
  QFile::remove(Program + u"Storage.ini"_s);
  EXPECT_EQ(Choose("#USER#", {u"/s"_s, QString()}).DataFolder, Program);
}

TEST_F(StorageFile, FolderNamedLikeStorageFileIsIgnored) {
  // A folder with the storage file's name is not read and does not count as found.
  QDir().mkpath(Program + u"Storage.ini"_s);
  const TDataFolderChoice choice = Choose(std::nullopt);
  EXPECT_FALSE(choice.StorageFileFound);
  EXPECT_EQ(choice.DataFolder, Program);
}

// The folder must end in '/', hold the running test_settings executable, and equal its own
// canonical path plus '/'.
TEST(ProgramFolder, IsTheFolderOfThisExecutable) {
  const QString folder = GetProgramFolder();
  ASSERT_TRUE(folder.endsWith(u'/'));
  EXPECT_TRUE(QFileInfo(folder + u"test_settings"_s).isFile());
  EXPECT_EQ(QFileInfo(folder).canonicalFilePath() + u'/', folder);
}

TEST(ProgramFolder, ResolvedOnceAndSettingsPathFixed) {
  // The build folder has no storage file: the program folder is the data folder.
  ASSERT_FALSE(QFileInfo::exists(GetProgramFolder() + u"Storage.ini"_s));
  // ResolveDataFolder returns false here because no storage file was found.
  EXPECT_FALSE(ResolveDataFolder(u"Storage.ini"_s, u"Velnor"_s, u"Digrex"_s));
  EXPECT_EQ(GetStorageKind(), skProgramFolder);
  EXPECT_EQ(GetDataFolder(), GetProgramFolder());
  const QString path = GetSettingsFilePath();
  EXPECT_EQ(path, GetProgramFolder() + u"Settings.ini"_s);
  // A second resolve with other names leaves the settings path as first resolved.
  ResolveDataFolder(u"Other.ini"_s, u"V"_s, u"D"_s);
  EXPECT_EQ(GetSettingsFilePath(), path);
}

TEST(ProgramFolder, UserDocumentsFromPlatform) {
  const TDocumentFolders docs = PlatformDocumentFolders();
  // On this platform only a user documents folder is given.
  EXPECT_TRUE(docs.Shared.isEmpty());
  EXPECT_FALSE(docs.User.isEmpty());
}
}  // namespace
