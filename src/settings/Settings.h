#pragma once
// The user's preferences and "Settings.ini".
//
// The process-wide object is the global `Settings` (an extern object, defined
// in Settings.cpp and constructed with its defaults). Start-up:
//   ResolveDataFolder("Storage.ini", "Velnor", "Digrex");
//   Settings.SetDefaults();
//   Settings.LoadFromFile(GetSettingsFilePath());
//   ... event loop ...
//   Settings.SaveToFile(GetSettingsFilePath());
#include <QString>

#include "checksums/VerificationWriter.h"
#include "engine/HashTypes.h"
#include "settings/FormLocation.h"

class TIniFile;

class TSettings {
 public:
  TSettings();

  bool UpperCaseHash;
  THashTypes HashTypes;      // ticked rows: the ten and any shown types beyond them
  THashTypes MoreHashTypes;  // types beyond the ten shown as rows; none by default
  THashType HashType;
  TVerificationFormat VerifyFormat;
  QString FileName;
  bool UseFullPath;
  bool UseRelativePath;  // names relative to the saved list's folder; kept only when chosen
  bool ToolbarCaptions;
  bool CompareToAnyHash;
  QString LanguageCode;  // empty or "AUTOMATIC", "DEFAULT", or a catalogue code
  QString BiDiCode;      // empty or "AUTO", "LTR", "RTL"
  bool StayOnTop;
  TFormLocation MainForm;
  TFormLocation LogViewer;

  void SetDefaults();
  // Reads the file if it exists; a file that cannot be read leaves the fields
  // as they are. Returns whether the file was read.
  bool LoadFromFile(const QString& path);
  // Creates the folder with its parents and replaces the file only once the new
  // one is completely written. Returns false on any failure; never throws.
  bool SaveToFile(const QString& path) const;

  void ReadFromIni(const TIniFile& ini);
  void WriteToIni(TIniFile& ini) const;
};

extern TSettings Settings;
