// The save-log dialog: what it returns, what it preselects, and what it stores.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DialogChild.h"
#include "dialogs/FormSaveLog.h"
#include "settings/Settings.h"

namespace {

// Runs the dialog modally and lets act() work on it once it is up.
template <typename Act>
bool RunDialog(TFormSaveLog& form, Act act) {
  // The zero-delay timer queues act until Execute's modal loop is running, so act sees the dialog
  // shown. act must close it by Save, Cancel, reject or Escape, or Execute never returns. act is
  // copied into the lambda and form is held by reference, which holds because Execute blocks until
  // the dialog closes.
  QTimer::singleShot(0, &form, [&form, act] { act(form); });
  // The tests read this bool as "saved". It is true after Save with a non-empty path, and false
  // after Cancel, Escape, reject, or Save with an empty path.
  return form.Execute();
}

// Collects the item texts in index order so that a whole list can be checked with one QCOMPARE. An
// empty box gives an empty list.
QStringList Entries(const QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

}  // namespace

class TestFormSaveLog : public QObject {
  Q_OBJECT

  TSettings Settings;

 private slots:
  // Settings is one member shared by every test slot, and init runs before each slot, so each test
  // starts from the defaults whatever the previous one stored.
  void init() { Settings.SetDefaults(); }

  void freshDialogOffersTheEntriesAndStartsFromTheSettings() {
    TFormSaveLog form(Settings);
    QCOMPARE(form.windowTitle(), QStringLiteral("Save Log"));
    // The hash type box holds eleven entries: Auto plus ten types. Later tests call these "the
    // ten" and append any further types after them.
    QCOMPARE(Entries(Child<QComboBox>(form, "ComboBox_FileFormat")),
             QStringList({"Simple file verification (SFV)", "Sum file (MD5SUM, SHA1SUM, etc)"}));
    QCOMPARE(Entries(Child<QComboBox>(form, "ComboBox_HashType")),
             QStringList({"Auto", "CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512", "RipeMD128", "RipeMD160",
                          "ED2K"}));
    // Neither box is editable, so only listed entries can be chosen and the selection always maps
    // back to a format or type.
    QVERIFY(!Child<QComboBox>(form, "ComboBox_FileFormat")->isEditable() && !Child<QComboBox>(form, "ComboBox_HashType")->isEditable());
    // With default settings the dialog reports vfSFV and htNone, an empty path and file names
    // only.
    QCOMPARE(form.SelectedFormat(), vfSFV);
    QCOMPARE(form.SelectedHashType(), htNone);
    QVERIFY(!form.UseFilePaths());
    QVERIFY(Child<QRadioButton>(form, "RadioButton_UseFileNameOnly")->isChecked());
    QVERIFY(form.TargetPath().isEmpty());
    QCOMPARE(Child<QLabel>(form, "Label_FileFormat")->text(), QStringLiteral("File format:"));
    QCOMPARE(Child<QLabel>(form, "Label_HashType")->text(), QStringLiteral("Hash type:"));
    QCOMPARE(Child<QLabel>(form, "Label_TargetPath")->text(), QStringLiteral("Target file path:"));
    QCOMPARE(Child<QRadioButton>(form, "RadioButton_UseFilePath")->text(), QStringLiteral("Use file paths"));
    QCOMPARE(Child<QRadioButton>(form, "RadioButton_UseFileNameOnly")->text(), QStringLiteral("Use file names only"));
    QCOMPARE(Child<QPushButton>(form, "BitBtn_Save")->text(), QStringLiteral("Save"));
    QCOMPARE(Child<QPushButton>(form, "BitBtn_Cancel")->text(), QStringLiteral("Cancel"));
    QVERIFY(Child<QPushButton>(form, "BitBtn_Save")->isDefault());
    // The Browse button shows an icon and no text.
    QVERIFY(Child<QToolButton>(form, "SpeedButton_Browse")->text().isEmpty() && !Child<QToolButton>(form, "SpeedButton_Browse")->icon().isNull());
  }

  // Each row gives the stored format and type and the values the dialog must then report. Stored
  // values it cannot show fall back to vfSFV and htNone. For example, the row "out of range"
  // stores 7 and 42 and gets SFV and none, and vfNone also becomes SFV.
  void preselection_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("shownFormat");
    QTest::addColumn<int>("shownType");
    QTest::newRow("sum and SHA1") << int(vfSUM) << int(htSHA1) << int(vfSUM) << int(htSHA1);
    QTest::newRow("unknown format and no type") << int(vfNone) << int(htNone) << int(vfSFV) << int(htNone);
    QTest::newRow("out of range") << 7 << 42 << int(vfSFV) << int(htNone);
    QTest::newRow("last type") << int(vfSFV) << int(htED2K) << int(vfSFV) << int(htED2K);
    // htXXH128 is not among the ten but is still preselected, because a stored type beyond the ten
    // gets a row of its own.
    QTest::newRow("a type beyond the ten") << int(vfSUM) << int(htXXH128) << int(vfSUM) << int(htXXH128);
  }

  void preselection() {
    QFETCH(int, format);
    QFETCH(int, type);
    QFETCH(int, shownFormat);
    QFETCH(int, shownType);
    // The casts let values outside the enumerators reach the constructor, which is how the
    // out-of-range row is built.
    Settings.VerifyFormat = static_cast<TVerificationFormat>(format);
    Settings.HashType = static_cast<THashType>(type);
    // The path and full-path flag are set on every row to show that they are read into the
    // controls whatever the format and type are.
    Settings.FileName = QStringLiteral("/logs/run.sfv");
    Settings.UseFullPath = true;
    TFormSaveLog form(Settings);
    QCOMPARE(int(form.SelectedFormat()), shownFormat);
    QCOMPARE(int(form.SelectedHashType()), shownType);
    QCOMPARE(form.TargetPath(), QStringLiteral("/logs/run.sfv"));
    QVERIFY(form.UseFilePaths());
  }

  // Beyond the ten: the types shown as rows, as the settings hold them at each showing, and
  // the type chosen last even when its row is gone; in table order, the choice kept.
  void typesBeyondTheTenShownAsRows() {
    // SHA224 is the chosen type but is not ticked in MoreHashTypes. It still gets a row, placed
    // before BLAKE3 in table order.
    Settings.MoreHashTypes = HashTypeBit(htBLAKE3);
    Settings.HashType = htSHA224;
    TFormSaveLog form(Settings);
    // The first eleven entries, Auto and the ten, are the fixed part that the extra rows are
    // appended to.
    const QStringList ten = Entries(Child<QComboBox>(form, "ComboBox_HashType")).mid(0, 11);
    QCOMPARE(Entries(Child<QComboBox>(form, "ComboBox_HashType")), ten + QStringList({"SHA224", "BLAKE3"}));
    // This changes the settings after construction but before showing. The rows are rebuilt at
    // showing, so BLAKE3 disappears, SHA3-512 and XXH3 appear in table order, not in the order the
    // bits are OR'd, and SHA224 stays because it is still selected.
    Settings.MoreHashTypes = HashTypeBit(htXXH3) | HashTypeBit(htSHA3_512);
    QStringList shown;
    RunDialog(form, [&shown](TFormSaveLog& f) {
      shown = Entries(Child<QComboBox>(f, "ComboBox_HashType"));
      f.reject();
    });
    QCOMPARE(shown, ten + QStringList({"SHA224", "SHA3-512", "XXH3"}));
    // reject leaves the selection in place, so SHA224 is still reported after its row was rebuilt.
    QCOMPARE(form.SelectedHashType(), htSHA224);
  }

  void saveReturnsAndStoresTheChoices() {
    TFormSaveLog form(Settings);
    const bool saved = RunDialog(form, [](TFormSaveLog& f) {
      // Index 1 is "Sum file (MD5SUM, SHA1SUM, etc)", the second entry checked in the first test,
      // so this selects vfSUM.
      Child<QComboBox>(f, "ComboBox_FileFormat")->setCurrentIndex(1);
      // The type is found by its text rather than an index, so extra rows added to the box cannot
      // shift the choice.
      Child<QComboBox>(f, "ComboBox_HashType")->setCurrentIndex(Child<QComboBox>(f, "ComboBox_HashType")->findText(QStringLiteral("SHA256")));
      Child<QRadioButton>(f, "RadioButton_UseFilePath")->setChecked(true);
      Child<QLineEdit>(f, "Edit_TargetPath")->setText(QStringLiteral(" out.sha256 "));
      // Clicking Save from inside the running dialog closes it, and Execute returns true because
      // the path is not empty.
      Child<QPushButton>(f, "BitBtn_Save")->click();
    });
    QVERIFY(saved);
    QCOMPARE(form.SelectedFormat(), vfSUM);
    QCOMPARE(form.SelectedHashType(), htSHA256);
    QVERIFY(form.UseFilePaths());
    QCOMPARE(form.TargetPath(), QStringLiteral(" out.sha256 "));  // blanks are kept: not empty
    QCOMPARE(Settings.VerifyFormat, vfSUM);
    QCOMPARE(Settings.HashType, htSHA256);
    QVERIFY(Settings.UseFullPath);
    QCOMPARE(Settings.FileName, QStringLiteral(" out.sha256 "));
  }

  // The third choice, remembered and offered again; never together with full paths.
  void relativeNamesAreAChoiceOfTheirOwn() {
    TFormSaveLog form(Settings);
    auto* relative = Child<QRadioButton>(form, "RadioButton_UseRelativePath");
    QCOMPARE(relative->text(), QStringLiteral("Use paths relative to the target file"));
    QVERIFY(!form.UseRelativePaths());
    // Save stores the relative choice along with the path; Execute returns true because the path
    // is non-empty.
    QVERIFY(RunDialog(form, [](TFormSaveLog& f) {
      Child<QRadioButton>(f, "RadioButton_UseRelativePath")->setChecked(true);
      Child<QLineEdit>(f, "Edit_TargetPath")->setText(QStringLiteral("/photos/SHA256SUMS"));
      Child<QPushButton>(f, "BitBtn_Save")->click();
    }));
    QVERIFY(form.UseRelativePaths() && !form.UseFilePaths());
    QVERIFY(Settings.UseRelativePath && !Settings.UseFullPath);
    // A new dialog built from the same settings preselects the relative choice, so the flag
    // round-trips through TSettings.
    TFormSaveLog again(Settings);
    QVERIFY(again.UseRelativePaths());
    // Choosing file names only and saving clears UseRelativePath, so the relative flag is also
    // written when it is off.
    QVERIFY(RunDialog(again, [](TFormSaveLog& f) {
      Child<QRadioButton>(f, "RadioButton_UseFileNameOnly")->setChecked(true);
      Child<QPushButton>(f, "BitBtn_Save")->click();
    }));
    QVERIFY(!Settings.UseRelativePath);
  }

  // Save with an empty path makes Execute return false, yet the settings are still written:
  // FileName becomes empty and HashType becomes MD5. A caller cannot take false to mean the
  // settings are unchanged.
  void saveWithAnEmptyPathCancelsButStores() {
    Settings.FileName = QStringLiteral("old.sfv");
    TFormSaveLog form(Settings);
    const bool saved = RunDialog(form, [](TFormSaveLog& f) {
      Child<QLineEdit>(f, "Edit_TargetPath")->clear();
      Child<QComboBox>(f, "ComboBox_HashType")->setCurrentIndex(Child<QComboBox>(f, "ComboBox_HashType")->findText(QStringLiteral("MD5")));
      Child<QPushButton>(f, "BitBtn_Save")->click();
    });
    QVERIFY(!saved);
    QVERIFY(Settings.FileName.isEmpty());
    QCOMPARE(Settings.HashType, htMD5);
  }

  // The same form is run twice, once closed by Cancel and once by Escape. Both return false and
  // leave the default settings as they were.
  void cancelAndEscapeStoreNothing() {
    TFormSaveLog form(Settings);
    QVERIFY(!RunDialog(form, [](TFormSaveLog& f) {
      Child<QLineEdit>(f, "Edit_TargetPath")->setText(QStringLiteral("x.sfv"));
      Child<QComboBox>(f, "ComboBox_FileFormat")->setCurrentIndex(1);
      Child<QPushButton>(f, "BitBtn_Cancel")->click();
    }));
    QVERIFY(!RunDialog(form, [](TFormSaveLog& f) {
      Child<QRadioButton>(f, "RadioButton_UseFilePath")->setChecked(true);
      QTest::keyClick(&f, Qt::Key_Escape);
    }));
    QVERIFY(Settings.FileName.isEmpty());
    QCOMPARE(Settings.VerifyFormat, vfSFV);
    QVERIFY(!Settings.UseFullPath);
    // The controls keep their state for the next showing.
    QCOMPARE(form.TargetPath(), QStringLiteral("x.sfv"));
    QCOMPARE(form.SelectedFormat(), vfSUM);
  }

  // The settings are read only when the dialog is constructed. Values changed afterwards are not
  // shown, and Save writes the control's vfSFV back over the vfSUM set below.
  void settingsAreReadOnlyWhenCreated() {
    TFormSaveLog form(Settings);
    Settings.FileName = QStringLiteral("changed later.sfv");
    Settings.VerifyFormat = vfSUM;
    QVERIFY(RunDialog(form, [](TFormSaveLog& f) {
      Child<QLineEdit>(f, "Edit_TargetPath")->setText(QStringLiteral("a.sfv"));
      Child<QPushButton>(f, "BitBtn_Save")->click();
    }));
    QCOMPARE(Settings.VerifyFormat, vfSFV);  // from the control, not from the setting
  }

  // Return in the path box activates the default Save button, checked as default in the first
  // test, so the dialog saves and Execute returns true.
  void enterSaves() {
    TFormSaveLog form(Settings);
    QVERIFY(RunDialog(form, [](TFormSaveLog& f) {
      Child<QLineEdit>(f, "Edit_TargetPath")->setText(QStringLiteral("a.sfv"));
      Child<QLineEdit>(f, "Edit_TargetPath")->setFocus();
      QTest::keyClick(Child<QLineEdit>(f, "Edit_TargetPath"), Qt::Key_Return);
    }));
    QCOMPARE(Settings.FileName, QStringLiteral("a.sfv"));
  }

  // ChooseFile is called with the parent and the last file chosen, and returns the chosen path, or
  // an empty string on cancel. The answers queue plays one chooser result per click: a
  // replacement, then a cancel, then another replacement.
  void browseReplacesThePathAndRemembersTheLastChoice() {
    TFormSaveLog form(Settings);
    QStringList startedFrom;
    QStringList answers{QStringLiteral("/tmp/one.md5sum"), QString(), QStringLiteral("/tmp/two.sfv")};
    // The lambda captures answers and startedFrom by reference and takes one answer per call, so
    // the three Browse clicks below use up exactly the three answers.
    form.ChooseFile = [&](QWidget*, const QString& last) {
      startedFrom << last;
      return answers.takeFirst();
    };
    Child<QLineEdit>(form, "Edit_TargetPath")->setText(QStringLiteral("typed.sfv"));
    Child<QToolButton>(form, "SpeedButton_Browse")->click();
    QCOMPARE(form.TargetPath(), QStringLiteral("/tmp/one.md5sum"));
    Child<QLineEdit>(form, "Edit_TargetPath")->setText(QStringLiteral("typed again.sfv"));
    Child<QToolButton>(form, "SpeedButton_Browse")->click();  // cancelled: the box keeps its text
    QCOMPARE(form.TargetPath(), QStringLiteral("typed again.sfv"));
    Child<QToolButton>(form, "SpeedButton_Browse")->click();
    QCOMPARE(form.TargetPath(), QStringLiteral("/tmp/two.sfv"));
    // Not primed with the box's text: the first time empty, then the last file chosen.
    QCOMPARE(startedFrom, QStringList({QString(), QStringLiteral("/tmp/one.md5sum"),
                                       QStringLiteral("/tmp/one.md5sum")}));
  }

  void chooserFilter() {
    // The filter is one string whose entries are joined by ";;", as Qt's file dialogs expect, with
    // "Any files (*)" first.
    QCOMPARE(TFormSaveLog::SaveDialogFilter().split(QStringLiteral(";;")),
             QStringList({"Any files (*)", "Simple file verification (*.sfv)", "MD5 sum files (*.md5sum)",
                          "SHA1 sum files (*.sha1sum)"}));
  }
};

// QTEST_MAIN builds the application object and runs each private slot in turn. The moc include is
// needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFormSaveLog)
#include "test_formsavelog.moc"
