/*
 * Works out, once at start-up, which folder holds the settings file, from an optional storage file
 * in the program folder. ChooseDataFolder makes the choice from whatever folders it is given.
 * ResolveDataFolder feeds it the running program's folders and keeps the result in one
 * function-local state, which the getters then read. GetSettingsFilePath fixes its path on its
 * first call, so ResolveDataFolder has to run before it. A custom folder may name environment
 * variables as %NAME%, and ExpandPercentVariables replaces them from an environment that is read
 * at most once per call.
 */
#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "i18n/AsciiText.h"
#include "i18n/ProgramFile.h"

namespace {
struct TDataFolderState {
  TStorageKind Kind = skProgramFolder;
  QString DataFolder;
  QString SettingsFilePath;
  // A separate flag, because the settings path is fixed once by the first GetSettingsFilePath call
  // and later changes of DataFolder do not move it.
  bool SettingsFilePathSet = false;
};

// A function-local static is built on its first use, so the getters work whatever the order in
// which globals are initialised.
TDataFolderState& State() {
  static TDataFolderState state;
  return state;
}

// The environment, read once for a whole text: a storage file may hold any
// number of references. Names are matched exactly first; a name that differs
// only in letter case is accepted as well, as the storage file may be written
// by hand.
class TEnvironment {
 public:
  QString Value(const QString& name) {
    if (!Read_) {
      Env_ = QProcessEnvironment::systemEnvironment();
      for (const QString& key : Env_.keys()) {
        const QString folded = key.toCaseFolded();
        // Two names that fold to the same text, such as "Path" and "PATH", map to whichever one
        // keys() lists first.
        if (!Folded_.contains(folded)) Folded_.insert(folded, key);  // the first one counts
      }
      Read_ = true;
    }
    // The exact name wins, so of "Path" and "PATH" each reference gets its own value; only a name
    // matching neither falls back to the folded lookup.
    if (Env_.contains(name)) return Env_.value(name);
    const auto folded = Folded_.constFind(name.toCaseFolded());
    return folded == Folded_.cend() ? QString() : Env_.value(*folded);
  }

 private:
  bool Read_ = false;
  QProcessEnvironment Env_;
  QHash<QString, QString> Folded_;  // name without letter case -> name
};
}  // namespace

QString IncludeTrailingSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// The XDG base directory rule: XDG_CONFIG_HOME unset, empty or relative means $HOME/.config,
// so a storage file naming %XDG_CONFIG_HOME% works in every session, not only where it is set.
static QString VariableValue(TEnvironment& environment, const QString& name) {
  if (name.isEmpty()) return QString();
  QString value = environment.Value(name);
  // With XDG_CONFIG_HOME unset and HOME=/home/u, this yields "/home/u/.config", and so does a
  // relative value such as "cfg". With HOME empty the result is empty, so the reference stays as
  // written.
  if (SameTextAscii(name, u"XDG_CONFIG_HOME") && !value.startsWith(u'/')) {
    const QString home = environment.Value(QStringLiteral("HOME"));
    value = home.isEmpty() ? QString() : IncludeTrailingSlash(home) + QStringLiteral(".config");
  }
  return value;
}

QString ExpandPercentVariables(const QString& text) {
  TEnvironment environment;
  QString out = text;
  qsizetype p = out.indexOf(u'%');
  while (p >= 0) {
    const qsizetype q = out.indexOf(u'%', p + 1);
    // A lone "%" with no closing one ends the scan, and the rest of the text stays as it is.
    if (q < 0) break;
    const QString name = out.mid(p + 1, q - p - 1);
    const QString value = VariableValue(environment, name);
    if (!value.isEmpty()) {
      out.replace(p, q - p + 1, value);
      // The search restarts after the inserted value, so a "%" inside it never opens a reference:
      // with A="x%y", "%A%" becomes "x%y" and stays so.
      p = out.indexOf(u'%', p + value.size());
    } else {
      // An unset name is skipped together with its closing "%". In "%NOPE%A%", the text "A" is
      // then never taken as a name, because the "%" after NOPE cannot also open the next
      // reference.
      p = out.indexOf(u'%', q + 1);
    }
  }
  return out;
}

TDocumentFolders PlatformDocumentFolders() {
  TDocumentFolders folders;
  folders.User = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return folders;
}

TDataFolderChoice ChooseDataFolder(const QString& programFolder, const QString& storageFileName,
                                   const QString& companyFolder, const QString& productFolder,
                                   const TDocumentFolders& documents) {
  TDataFolderChoice choice;
  const QString storagePath = programFolder + storageFileName;
  if (QFileInfo(storagePath).isFile()) {
    choice.StorageFileFound = true;
    QString value;
    QFile file(storagePath);
    if (file.open(QIODevice::ReadOnly)) {
      // No folder path is this long: a larger file counts as one that cannot be read in full.
      constexpr qint64 maxSize = 64 * 1024;
      // Reading one byte past the limit lets a larger file be told apart by its size. Such a file
      // leaves value empty, which means the program folder.
      const QByteArray bytes = file.read(maxSize + 1);
      if (file.error() == QFile::NoError && bytes.size() <= maxSize) value = QString::fromUtf8(bytes);
    }
    if (value.isEmpty()) {
      choice.Kind = skProgramFolder;
    } else if (SameTextAscii(value, u"#ALL#")) {
      choice.Kind = skSharedDocuments;
    } else if (SameTextAscii(value, u"#USER#")) {
      choice.Kind = skUserDocuments;
    } else {
      choice.Kind = skCustomFolder;
      choice.DataFolder = IncludeTrailingSlash(value);
    }
  }

  switch (choice.Kind) {
    case skCustomFolder:
      // Expansion runs after the slash is appended, so a value such as "%HOME%" comes out as the
      // home folder with a trailing "/".
      choice.DataFolder = ExpandPercentVariables(choice.DataFolder);
      break;
    case skSharedDocuments:
    case skUserDocuments: {
      const QString folder = choice.Kind == skSharedDocuments ? documents.Shared : documents.User;
      if (!folder.isEmpty()) {
        // For example, a documents folder "/home/u/Documents" with company "Co" and product "App"
        // gives "/home/u/Documents/Co/App/".
        choice.DataFolder =
            IncludeTrailingSlash(IncludeTrailingSlash(IncludeTrailingSlash(folder) + companyFolder) + productFolder);
        break;
      }
      // An empty documents folder falls back to the program folder. On Linux the shared folder is
      // always empty, so "#ALL#" always ends here.
      choice.DataFolder = programFolder;
      break;
    }
    case skProgramFolder:
      choice.DataFolder = programFolder;
      break;
  }
  return choice;
}

bool ResolveDataFolder(const QString& storageFileName, const QString& companyFolder, const QString& productFolder) {
  const TDataFolderChoice choice =
      ChooseDataFolder(GetProgramFolder(), storageFileName, companyFolder, productFolder, PlatformDocumentFolders());
  State().Kind = choice.Kind;
  State().DataFolder = choice.DataFolder;
  return choice.StorageFileFound;
}

QString GetDataFolder() { return State().DataFolder; }
TStorageKind GetStorageKind() { return State().Kind; }

QString GetProgramFolder() {
  const QString path = GetProgramFilePath();
  const qsizetype slash = path.lastIndexOf(u'/');
  // The slash is kept, so the folder ends with "/"; a path with no slash gives an empty folder.
  return slash < 0 ? QString() : path.left(slash + 1);
}

QString GetSettingsFilePath() {
  TDataFolderState& state = State();
  // Fixed on the first call: a later ResolveDataFolder changes GetDataFolder but not this path.
  if (!state.SettingsFilePathSet) {
    state.SettingsFilePath = state.DataFolder + QStringLiteral("Settings.ini");
    state.SettingsFilePathSet = true;
  }
  return state.SettingsFilePath;
}
