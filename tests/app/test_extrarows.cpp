// Rows beyond the ten: hidden until the user chooses them in the settings; then they tick,
// hash, copy, compare, select alone and change case as the ten do, and the log viewer,
// the text window, the compare windows and Save Log take their digests.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "AppTestSupport.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormText.h"
#include "engine/HashTypes.h"

namespace {

// Published digests of "abc".
const QString kMD5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString kSHA3_256 = QStringLiteral("3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
const QString kBLAKE3 = QStringLiteral("6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
const QString kXXH3 = QStringLiteral("78af5f94892f3950");

const THashTypes kChosen = HashTypeBit(htSHA3_256) | HashTypeBit(htBLAKE3) | HashTypeBit(htXXH3);

template <class T>
T* Control(const QWidget& window, const char* prefix, THashType type) {
  T* child = window.findChild<T*>(QString::fromLatin1(prefix) + HashTypeLabel(type));
  if (child == nullptr) qFatal("no %s%s", prefix, qPrintable(HashTypeLabel(type)));
  return child;
}

QString Shown(const QWidget& window, THashType type) { return Control<QLineEdit>(window, "Edit", type)->text(); }

// The rows end above the progress bar: none is squeezed under another band.
bool RowsFit(const QWidget& window, THashType last) {
  const QWidget* edit = Control<QLineEdit>(window, "Edit", last);
  const QWidget* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
  return edit->mapTo(&window, QPoint(0, edit->height())).y() <= bar->mapTo(&window, QPoint(0, 0)).y();
}

}  // namespace

class TestExtraRows : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

  void onlyTheTenUntilChosen() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    for (THashType t : HashTypesIn(ExtraHashTypes())) QVERIFY(Control<QCheckBox>(f, "CheckBox", t)->isHidden());
    // A hidden row is never ticked for the worker, not even by Select All.
    f.SetTickedTypes(KnownHashTypes());
    QCOMPARE(f.GetTickedTypes(), AllHashTypes());
    f.TickAllTypes(true);
    QCOMPARE(w.worker->SelectedTypes.load(), AllHashTypes());
  }

  // Chosen in the settings, rows appear ticked below the ten, with names like the ten's;
  // the window grows by them and shrinks again when they are dropped.
  void chosenRowsAppearAndGoAgain() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int height = f.height();
    w.settings.MoreHashTypes = kChosen;
    f.ApplySettings(false);
    QCOMPARE(f.GetTickedTypes(), AllHashTypes() | kChosen);
    QCOMPARE(w.worker->SelectedTypes.load(), AllHashTypes() | kChosen);
    w.Action("ActionSelectNone")->trigger();
    w.Action("ActionSelectAll")->trigger();
    QCOMPARE(w.worker->SelectedTypes.load(), AllHashTypes() | kChosen);
    const int rowHeight = Control<QCheckBox>(f, "CheckBox", htED2K)->y() - Control<QCheckBox>(f, "CheckBox", htRipeMD160)->y();
    QTRY_COMPARE(f.height(), height + 3 * rowHeight);
    QCOMPARE(f.minimumHeight(), f.height());
    QTRY_VERIFY(RowsFit(f, htXXH3));
    int y = Control<QCheckBox>(f, "CheckBox", htED2K)->y();
    for (THashType t : HashTypesIn(kChosen)) {
      QVERIFY(Control<QCheckBox>(f, "CheckBox", t)->y() > y);
      y = Control<QCheckBox>(f, "CheckBox", t)->y();
      QCOMPARE(Control<QCheckBox>(f, "CheckBox", t)->text(), HashTypeToName(t));
      for (const char* prefix : {"SB_Select", "CheckBox", "Edit", "SB_Copy", "SB_Compare"}) {
        QWidget* control = Control<QWidget>(f, prefix, t);
        QVERIFY2(control->isVisible(), prefix);
        const QString name = control->accessibleName().isEmpty() ? Control<QCheckBox>(f, "CheckBox", t)->text()
                                                                 : control->accessibleName();
        QVERIFY2(name.contains(HashTypeToName(t)), qPrintable(prefix + name));
      }
      QCOMPARE(Control<QToolButton>(f, "SB_Copy", t)->statusTip(), QStringLiteral("Copy to clipboard (%1)").arg(HashTypeToName(t)));
    }

    w.settings.MoreHashTypes = HashTypeBit(htXXH3);
    f.ApplySettings(false);
    QVERIFY(Control<QCheckBox>(f, "CheckBox", htBLAKE3)->isHidden());
    QCOMPARE(w.worker->SelectedTypes.load(), AllHashTypes() | HashTypeBit(htXXH3));
    QTRY_COMPARE(f.height(), height + rowHeight);
    w.settings.MoreHashTypes = 0;
    f.ApplySettings(false);
    QTRY_COMPARE(f.height(), height);
    QCOMPARE(w.worker->SelectedTypes.load(), AllHashTypes());
  }

  // The rows chosen and ticked at the last exit come back ticked; closing stores the ticks.
  void choiceSurvivesARestart() {
    TSettings settings;
    settings.MoreHashTypes = HashTypeBit(htBLAKE3) | HashTypeBit(htCRC32C);
    settings.HashTypes = HashTypeBit(htMD5) | HashTypeBit(htBLAKE3);
    TFormMain f(settings, {}, std::make_unique<TSilentWorker>());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(RowsFit(f, htCRC32C));
    QVERIFY(Control<QCheckBox>(f, "CheckBox", htCRC32C)->isVisible());
    QCOMPARE(f.GetTickedTypes(), HashTypeBit(htMD5) | HashTypeBit(htBLAKE3));
    Control<QCheckBox>(f, "CheckBox", htCRC32C)->click();
    f.close();
    QCOMPARE(settings.HashTypes, HashTypeBit(htMD5) | HashTypeBit(htBLAKE3) | HashTypeBit(htCRC32C));
  }

  // Every row chosen on a screen too short for them all: the window fits the screen, the
  // rows scroll, and Tab from the first row reaches the last, which scrolls into view.
  void allRowsScrollOnAShortScreen() {
    TSettings settings;
    settings.SetDefaults();
    settings.MoreHashTypes = ExtraHashTypes();
    TFormMain f(settings, {}, std::make_unique<TSilentWorker>());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* area = f.findChild<QScrollArea*>(QStringLiteral("ScrollBox_HashRows"));
    QVERIFY(area != nullptr);
    QCOMPARE(area->frameShape(), QFrame::NoFrame);
    const QRect screen = f.screen()->availableGeometry();
    QVERIFY2(f.frameGeometry().height() <= screen.height(), qPrintable(QString::number(f.frameGeometry().height())));
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QTRY_VERIFY(RowsFit(f, htCRC32));
    const THashType last = static_cast<THashType>(LastKnownHashType);
    auto inView = [&](QWidget* control) {
      const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
      return area->viewport()->rect().contains(shown);
    };
    QToolButton* lastButton = Control<QToolButton>(f, "SB_Compare", last);
    QVERIFY(!inView(lastButton));
    QWidget* first = Control<QWidget>(f, "SB_Select", htCRC32);
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    for (int i = 0; i < 200 && !lastButton->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(lastButton->hasFocus());
    QTRY_VERIFY(inView(lastButton));
    QVERIFY(!inView(first));
    // Shift+Tab back to the first row brings it into view again.
    for (int i = 0; i < 200 && !first->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(first->hasFocus());
    QTRY_VERIFY(inView(first));
  }

  void extraRowsWorkAsTheTenDo() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    WriteFile(path, "abc");
    TTestWindow w;
    TFormMain& f = *w.form;
    w.settings.CompareToAnyHash = true;
    TFormMain::TForms forms;
    forms.LogViewer = w.logViewer;
    forms.Compare = new TFormCompare(w.settings, &f);
    forms.CompareFiles = new TFormCompareFiles(&f);
    forms.Text = new TFormText(&f);
    forms.SaveLog = new TFormSaveLog(w.settings, &f);
    f.AttachForms(forms);
    w.settings.MoreHashTypes = kChosen;
    f.ApplySettings(false);

    // Select only, then ticks by click.
    Control<QToolButton>(f, "SB_Select", htXXH3)->click();
    QCOMPARE(w.worker->SelectedTypes.load(), HashTypeBit(htXXH3));
    for (THashType t : {htMD5, htSHA3_256, htBLAKE3}) Control<QCheckBox>(f, "CheckBox", t)->click();
    QCOMPARE(w.worker->SelectedTypes.load(), HashTypeBit(htMD5) | kChosen);

    f.AddPathList({path});
    QTRY_COMPARE_WITH_TIMEOUT(Shown(f, htBLAKE3), kBLAKE3, 10000);
    QCOMPARE(Shown(f, htSHA3_256), kSHA3_256);
    QCOMPARE(Shown(f, htXXH3), kXXH3);
    QCOMPARE(Shown(f, htSHA256), QString());
    QTRY_COMPARE(w.StatusText(5), QStringLiteral("Finished"));

    // The log viewer's columns: the ten's first, then the others in table order.
    w.logViewer->Flush();
    QVERIFY(w.logViewer->DigestColumnVisible(htXXH3) && !w.logViewer->DigestColumnVisible(htXXH64));
    QCOMPARE(w.logViewer->RowsAsText(),
             QStringLiteral("1\t%1\t3\t%2\t%3\t%4\t%5\r\n").arg(path, kMD5, kSHA3_256, kBLAKE3, kXXH3));

    // Upper case display, then copy.
    w.settings.UpperCaseHash = true;
    f.ApplySettings(false);
    QCOMPARE(Shown(f, htXXH3), kXXH3.toUpper());
    Control<QToolButton>(f, "SB_Copy", htBLAKE3)->click();
    QCOMPARE(QApplication::clipboard()->text(), kBLAKE3.toUpper());

    // Compare from the MD5 row with an XXH3 digest pasted: found among the extra rows.
    QApplication::clipboard()->setText(kXXH3);
    Control<QToolButton>(f, "SB_Compare", htMD5)->click();
    QTRY_VERIFY(forms.Compare->isVisible());
    QCOMPARE(forms.Compare->findChild<QLineEdit*>(QStringLiteral("EditHashCompare"))->text(), kXXH3.toUpper());
    QCOMPARE(forms.Compare->findChild<QLabel*>(QStringLiteral("Label_HashType"))->text(), QStringLiteral("XXH3"));
    forms.Compare->hide();

    // The same file again in compare-to-next mode: every type matches, the extra ones included.
    w.Action("ActionCompareToNextFile")->setChecked(true);
    f.AddPathList({path});
    QTRY_VERIFY_WITH_TIMEOUT(forms.CompareFiles->isVisible(), 10000);
    const QString report = forms.CompareFiles->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Notes"))->toPlainText();
    QVERIFY2(report.startsWith(QStringLiteral("Result: 4 out of 4 available hashes matched.\n\n"
                                              "Matching: MD5,SHA3-256,BLAKE3,XXH3\n")),
             qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("* BLAKE3: ") + kBLAKE3));

    // Text hashing fills the extra rows as well.
    f.SetTickedTypes(HashTypeBit(htXXH3));
    forms.Text->findChild<QPlainTextEdit*>(QStringLiteral("MemoText"))->setPlainText(QStringLiteral("abc"));
    forms.Text->HashTypedText();
    QCOMPARE(Shown(f, htXXH3), kXXH3.toUpper());
    QCOMPARE(Shown(f, htBLAKE3), QString());

    // Save Log offers the rows shown and writes their digests.
    const QString target = dir.filePath(QStringLiteral("abc.b3"));
    QStringList offered;
    QTimer::singleShot(0, forms.SaveLog, [&] {
      auto* type = forms.SaveLog->findChild<QComboBox*>(QStringLiteral("ComboBox_HashType"));
      for (int i = 0; i < type->count(); ++i) offered << type->itemText(i);
      auto* format = forms.SaveLog->findChild<QComboBox*>(QStringLiteral("ComboBox_FileFormat"));
      format->setCurrentIndex(format->findData(int(vfSUM)));
      type->setCurrentIndex(type->findData(int(htBLAKE3)));
      forms.SaveLog->findChild<QLineEdit*>(QStringLiteral("Edit_TargetPath"))->setText(target);
      forms.SaveLog->findChild<QPushButton*>(QStringLiteral("BitBtn_Save"))->click();
    });
    w.Action("ActionSaveLog")->trigger();
    QCOMPARE(offered.mid(11), (QStringList{QStringLiteral("SHA3-256"), QStringLiteral("BLAKE3"), QStringLiteral("XXH3")}));
    QFile log(target);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 4);  // header, two files, the empty rest
    QCOMPARE(lines[1], (kBLAKE3 + QStringLiteral("  abc.txt\r")).toUtf8());
  }
};

QTEST_MAIN(TestExtraRows)
#include "test_extrarows.moc"
