// Renders every secondary window with sample contents into <folder>/dialog-<name>.png.
// Run on any platform plugin, e.g. QT_QPA_PLATFORM=offscreen dialog_screenshots docs
// With --lang <code> the windows are translated by Languages/digrex.<code>.po and
// the names end in -<code> (dialog-about-de.png); with --dark they are drawn
// in a dark palette and end in -dark.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>

#include "DialogChild.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormText.h"
#include "dialogs/FormVerify.h"
#include "dialogs/VerifyTableModel.h"
#include "widgets/Icons.h"
#include "widgets/ProgramIcon.h"
#include "engine/HashFile.h"
#include "i18n/Languages.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "support/Palettes.h"
#include "support/ScreenshotLanguage.h"

namespace {

// Every image name ends with this text: the result of ApplyScreenshotLanguage, followed by "-dark"
// when --dark is given.
QString Suffix;  // "-de" with --lang de

// Shows the window and runs a local event loop for 50 ms so it can lay out and paint before grab()
// renders it. It prints "wrote" or "FAILED" with the path, then hides the window so each shot
// holds one window. It returns whether the PNG was saved.
bool Save(QWidget& window, const QDir& folder, const char* name) {
  window.show();
  window.activateWindow();
  QEventLoop settle;
  QTimer::singleShot(50, &settle, &QEventLoop::quit);
  settle.exec();
  const QString path = folder.filePath(QStringLiteral("dialog-%1%2.png").arg(QLatin1String(name), Suffix));
  const bool ok = window.grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  window.hide();
  return ok;
}

}  // namespace

// Each block below fills a window with sample contents and saves one or two images. Failures are
// folded into ok, so every window is still tried, and the exit code is 1 if any image was not
// written.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Digrex"));
  QApplication::setWindowIcon(ProgramIcon());
  SetupIconTheme();  // the pictures the program itself finds
  QStringList args = QApplication::arguments().mid(1);
  // The language arguments are handled first; only then is the output folder taken from what
  // remains in args.
  Suffix = ApplyScreenshotLanguage(args);
  // removeAll takes --dark out of args wherever it stands, so it can never be read as the folder.
  if (args.removeAll(QStringLiteral("--dark")) > 0) {
    // The Fusion style draws with the application palette, so the dark palette shows on every
    // control.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
    Suffix += QStringLiteral("-dark");
  }
  // The folder is not created here; if it is missing, every save fails and the program exits with
  // 1.
  const QDir folder(!args.isEmpty() ? args.first() : QStringLiteral("."));
  // One settings object serves every block, so values set in an earlier block, such as the hash
  // type and file name, are still set when the settings window is drawn.
  TSettings settings;
  settings.SetDefaults();
  bool ok = true;

  {
    settings.VerifyFormat = vfSUM;
    settings.HashType = htMD5;
    settings.FileName = QStringLiteral("/home/user/Downloads/checksums.md5sum");
    TFormSaveLog form(settings);
    ok &= Save(form, folder, "savelog");
  }
  {
    const QString sha1 = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
    TFormCompare form(settings);
    form.AvailableHashes.SetHash(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    form.AvailableHashes.SetHash(htSHA1, sha1);
    // The clipboard holds the same digest, upper-cased and followed by a line ending, before the
    // comparison that the "compare-match" shot shows.
    QGuiApplication::clipboard()->setText(sha1.toUpper() + QStringLiteral("\r\n"));
    form.CompareDigest(htSHA1, sha1);
    ok &= Save(form, folder, "compare-match");
    QGuiApplication::clipboard()->clear();
    // For the mismatch shot the clipboard is empty, and the typed digest differs from the compared
    // one only in its last digit.
    Child<QLineEdit>(form, "EditHashUser")->setText(QStringLiteral("900150983cd24fb0d6963f7d28e17f73"));
    form.CompareDigest(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    ok &= Save(form, folder, "compare-mismatch");
  }
  {
    THashFile a(QStringLiteral("/home/user/Downloads/debian-12.iso"));
    THashFile b(QStringLiteral("/media/usb/debian-12.iso"));
    // Both files get the same CRC32 but different MD5 digests, so one image shows a match and a
    // difference side by side.
    a.Hashes.SetHash(htCRC32, QStringLiteral("352441C2"));
    b.Hashes.SetHash(htCRC32, QStringLiteral("352441C2"));
    a.Hashes.SetHash(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    b.Hashes.SetHash(htMD5, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    TFormCompareFiles form;
    form.CompareFiles(a, b);
    ok &= Save(form, folder, "comparefiles");
  }
  {
    TFormText form;
    // The last word holds a non-ASCII letter, so the image shows text beyond ASCII.
    Child<QPlainTextEdit>(form, "MemoText")->setPlainText(QStringLiteral("The quick brown fox\njumps over the lazy dog.\nCaf\u00e9"));
    ok &= Save(form, folder, "text");
  }
  {
    // These options are changed from their defaults so the settings window shows them turned on.
    settings.UpperCaseHash = true;
    settings.MainForm.Remember = true;
    settings.MoreHashTypes = HashTypeBit(htSHA3_256) | HashTypeBit(htBLAKE3);
    TFormSettings form(settings);
    ok &= Save(form, folder, "settings");
  }
  {
    // A downloaded folder: two files fine, one changed, one gone, one line mangled.
    QTemporaryDir dir;
    // Returns true only if the file opened and every byte was written.
    const auto write = [&dir](const char* name, const QByteArray& data) {
      QFile file(dir.filePath(QString::fromLatin1(name)));
      return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    ok &= write("debian-12.iso", "abc") && write("README.txt", "abc") && write("install.sh", "abcd");
    // The first digest is upper-case; install.sh holds different data from the other two files;
    // the notes.txt line is one digit short; firmware.bin is never written.
    ok &= write("SHA256SUMS.sha256",
                "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD  debian-12.iso\n"
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  README.txt\n"
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  install.sh\n"
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a  notes.txt\n"
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  firmware.bin\n");
    TFormVerify form;
    form.Verify(dir.filePath(QStringLiteral("SHA256SUMS.sha256")));
    while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ok &= Save(form, folder, "verify");
  }
  {
    // A photo archive a year on: one picture edited, one moved into a folder,
    // one deleted, one added.
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& data) {
      QFile file(dir.filePath(name));
      return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    QByteArray list;
    // Six pictures, IMG_1041 to IMG_1046, are listed with the SHA-256 of their first contents. The
    // third is written edited, the fourth only under Holiday/, the fifth not at all, and the rest
    // unchanged.
    for (int i = 1; i <= 6; ++i) {
      const QString name = QStringLiteral("IMG_%1.jpg").arg(1040 + i);
      const QByteArray data = "picture " + QByteArray::number(i);
      list += QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + "  " + name.toUtf8() + '\n';
      if (i == 3) ok &= write(name, data + " edited");
      if (i == 4) ok &= QDir(dir.path()).mkpath(QStringLiteral("Holiday")) && write("Holiday/" + name, data);
      if (i != 3 && i != 4 && i != 5) ok &= write(name, data);
    }
    // IMG_1047.jpg is written but left out of the list, so it is the added picture.
    ok &= write(QStringLiteral("IMG_1047.jpg"), "picture 7") && write(QStringLiteral("SHA256SUMS"), list);
    TFormVerify form;
    form.Audit(dir.filePath(QStringLiteral("SHA256SUMS")));
    while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The name column is widened to its contents so that paths such as Holiday/IMG_1044.jpg are
    // not cut off in the image.
    Child<QTableView>(form, "Table_Files")->resizeColumnToContents(TVerifyTableModel::ColumnName);
    ok &= Save(form, folder, "verify-audit");
  }
  {
    TFormAbout form;
    ok &= Save(form, folder, "about");
  }
  return ok ? 0 : 1;
}
