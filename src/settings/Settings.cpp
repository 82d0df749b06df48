/*
 * Keeps the user's preferences in one global object and maps its fields to the INI sections
 * General, SaveLog and Location. ReadFromIni passes each field's current value as the default, so
 * a key missing from the file leaves its field unchanged; this is why start-up calls SetDefaults
 * before loading. WriteToIni writes every key, except two that are written only when the user has
 * chosen them. LoadFromFile reads the whole file into a TIniFile, capped in size, and SaveToFile
 * builds a fresh TIniFile, creates the folder and writes through SaveFileSafely.
 */
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/IniFile.h"
#include "util/SafeSave.h"

// The constructor calls SetDefaults, so every field has a value before any file is loaded.
TSettings Settings;

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kSaveLog = QStringLiteral("SaveLog");
const QString kLocation = QStringLiteral("Location");

QString BoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Any type of the table by its exact name; a name of none sets bit 0 (htNone), as for the ten.
THashTypes KnownTypesFromNames(const QString& text) {
  THashTypes set = 0;
  // SkipEmptyParts drops empty pieces, so ",," or an empty text yields an empty set.
  for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) set |= HashTypeBit(KnownHashTypeFromName(piece));
  return set;
}

bool ReadBool(const TIniFile& ini, const QString& section, const QString& key, bool current) {
  const QString value = ini.ReadString(section, key, QString());
  // A missing or empty key keeps the current value. Otherwise only text that starts with "1" means
  // true: "true" or "yes" reads as false.
  return value.isEmpty() ? current : value.startsWith(u'1');
}
}  // namespace

TSettings::TSettings() { SetDefaults(); }

void TSettings::SetDefaults() {
  UpperCaseHash = false;
  HashTypes = AllHashTypes();
  MoreHashTypes = 0;
  HashType = htNone;
  VerifyFormat = vfSFV;
  FileName.clear();
  UseFullPath = false;
  UseRelativePath = false;
  ToolbarCaptions = false;
  CompareToAnyHash = false;
  LanguageCode.clear();
  BiDiCode.clear();
  StayOnTop = false;
  MainForm.Reset();
  LogViewer.Reset();
}

void TSettings::ReadFromIni(const TIniFile& ini) {
  UpperCaseHash = ReadBool(ini, kGeneral, QStringLiteral("UpperCaseHash"), UpperCaseHash);
  // A missing key falls back to the current set's names. A key present but empty gives no types at
  // all.
  HashTypes = KnownTypesFromNames(ini.ReadString(kGeneral, QStringLiteral("HashTypes"), HashTypesToNames(HashTypes)));
  ToolbarCaptions = ReadBool(ini, kGeneral, QStringLiteral("ToolbarCaptions"), ToolbarCaptions);
  CompareToAnyHash = ReadBool(ini, kGeneral, QStringLiteral("CompareToAnyHash"), CompareToAnyHash);
  LanguageCode = ini.ReadString(kGeneral, QStringLiteral("LanguageCode"), LanguageCode);
  BiDiCode = ini.ReadString(kGeneral, QStringLiteral("BiDiCode"), BiDiCode);
  StayOnTop = ReadBool(ini, kGeneral, QStringLiteral("StayOnTop"), StayOnTop);
  MoreHashTypes =
      KnownTypesFromNames(ini.ReadString(kGeneral, QStringLiteral("MoreHashTypes"), HashTypesToNames(MoreHashTypes))) &
      ExtraHashTypes();

  HashType = KnownHashTypeFromName(ini.ReadString(kSaveLog, QStringLiteral("HashType"), HashTypeToName(HashType)));
  VerifyFormat = VerificationFormatFromID(
      ini.ReadString(kSaveLog, QStringLiteral("VerifyFormat"), VerificationFormatID(VerifyFormat)));
  FileName = ini.ReadString(kSaveLog, QStringLiteral("FileName"), FileName);
  UseFullPath = ReadBool(ini, kSaveLog, QStringLiteral("UseFullPath"), UseFullPath);
  UseRelativePath = ReadBool(ini, kSaveLog, QStringLiteral("UseRelativePath"), UseRelativePath);

  // A missing key hands FromText an empty text, not the current location.
  MainForm.FromText(ini.ReadString(kLocation, QStringLiteral("MainForm"), QString()));
  LogViewer.FromText(ini.ReadString(kLocation, QStringLiteral("LogViewer"), QString()));
}

void TSettings::WriteToIni(TIniFile& ini) const {
  ini.WriteString(kGeneral, QStringLiteral("UpperCaseHash"), BoolText(UpperCaseHash));
  ini.WriteString(kGeneral, QStringLiteral("HashTypes"), HashTypesToNames(HashTypes));
  ini.WriteString(kGeneral, QStringLiteral("ToolbarCaptions"), BoolText(ToolbarCaptions));
  ini.WriteString(kGeneral, QStringLiteral("CompareToAnyHash"), BoolText(CompareToAnyHash));
  ini.WriteString(kGeneral, QStringLiteral("LanguageCode"), LanguageCode);
  ini.WriteString(kGeneral, QStringLiteral("BiDiCode"), BiDiCode);
  ini.WriteString(kGeneral, QStringLiteral("StayOnTop"), BoolText(StayOnTop));
  // Only for a user who chose more rows: everybody else keeps the file as it always was.
  if ((MoreHashTypes & ExtraHashTypes()) != 0)
    ini.WriteString(kGeneral, QStringLiteral("MoreHashTypes"), HashTypesToNames(MoreHashTypes & ExtraHashTypes()));

  // htNone is written as an empty value, not as its name.
  ini.WriteString(kSaveLog, QStringLiteral("HashType"), HashType == htNone ? QString() : HashTypeToName(HashType));
  ini.WriteString(kSaveLog, QStringLiteral("VerifyFormat"), VerificationFormatID(VerifyFormat));
  ini.WriteString(kSaveLog, QStringLiteral("FileName"), FileName);
  ini.WriteString(kSaveLog, QStringLiteral("UseFullPath"), BoolText(UseFullPath));
  // Only when chosen: other users' files keep the keys they always had.
  if (UseRelativePath) ini.WriteString(kSaveLog, QStringLiteral("UseRelativePath"), BoolText(true));

  ini.WriteString(kLocation, QStringLiteral("MainForm"), MainForm.AsText());
  ini.WriteString(kLocation, QStringLiteral("LogViewer"), LogViewer.AsText());
}

bool TSettings::LoadFromFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A file far larger than any settings file counts as unreadable instead of filling memory.
  constexpr qint64 maxSize = qint64(64) << 20;
  // Checking the size first avoids reading a huge file into memory. The check after readAll
  // catches a file that grew in between.
  if (file.size() > maxSize) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFile::NoError || bytes.size() > maxSize) return false;
  // The values are read over the current fields, so keys absent from the file keep their present
  // values.
  ReadFromIni(TIniFile::FromData(bytes));
  return true;
}

bool TSettings::SaveToFile(const QString& path) const {
  try {
    const qsizetype slash = path.lastIndexOf(u'/');
    // "a/b/Settings.ini" gives "a/b". A bare file name gives an empty folder, and then nothing is
    // created.
    const QString folder = slash < 0 ? QString() : path.left(slash);
    if (!folder.isEmpty() && !QDir().mkpath(folder)) return false;
    TIniFile ini;
    WriteToIni(ini);
    const QByteArray data = ini.ToData();
    return SaveFileSafely(path, data);
  } catch (...) {
    return false;
  }
}
