// Keyboard and screen readers: every window of the program, built as start-up builds it,
// names each control that takes the focus or shows a result in its accessibility tree;
// the rows' buttons take the focus; every menu entry has a mnemonic in each language;
// Compare Hash has a menu entry and a short cut.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/Application.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormText.h"
#include "dialogs/FormVerify.h"
#include "support/ProgramLanguage.h"
#include "widgets/Mnemonics.h"

namespace {

// The roles of controls that show a result, focusable or not.
bool ShowsAResult(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ProgressBar:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::StatusBar:
      return true;
    default:
      return false;
  }
}

QString Describe(QAccessibleInterface* item) {
  const QObject* object = item->object();
  const QString name = object != nullptr ? object->objectName() : QString();
  return QStringLiteral("%1 (%2, role %3)")
      .arg(name.isEmpty() ? QStringLiteral("<no objectName>") : name,
           QLatin1String(object != nullptr ? object->metaObject()->className() : "?"))
      .arg(item->role());
}

// The visible controls below item that take the focus or show a result and have no name.
void CollectUnnamed(QAccessibleInterface* item, QStringList& unnamed) {
  for (int i = 0; i < item->childCount(); ++i) {
    QAccessibleInterface* child = item->child(i);
    if (child == nullptr || child->state().invisible) continue;
    const QAccessible::Role role = child->role();
    if ((child->state().focusable || ShowsAResult(role)) && child->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << Describe(child);
    // An item view's cells are named by their own texts.
    if (role != QAccessible::List && role != QAccessible::Table && role != QAccessible::Tree)
      CollectUnnamed(child, unnamed);
  }
}

// The program's windows, built by start-up's CreateForms, and a verify window opened as
// the Verify command opens one.
struct TProgramWindows {
  TProgramWindows() {
    settings.SetDefaults();
    forms = CreateForms(settings, {});
    QFile list(dir.filePath(QStringLiteral("sums.md5")));
    if (list.open(QIODevice::WriteOnly)) list.write("d41d8cd98f00b204e9800998ecf8427e  empty\n");
    list.close();
    QFile(dir.filePath(QStringLiteral("empty"))).open(QIODevice::WriteOnly);
    forms->FormMain->VerifyChecksumFiles({list.fileName()});
  }
  ~TProgramWindows() { SharedFileQueue.Clear(); }

  QWidget* Window(const QString& name) const {
    if (name == u"FormMain") return forms->FormMain.get();
    if (name == u"FormVerify") return forms->FormMain->findChild<TFormVerify*>();
    for (QWidget* w : std::initializer_list<QWidget*>{forms->FormText.get(), forms->FormLogViewer.get(),
                                                      forms->FormAbout.get(), forms->FormCompare.get(),
                                                      forms->FormCompareFiles.get(), forms->FormSaveLog.get(),
                                                      forms->FormSettings.get()}) {
      if (w->objectName() == name) return w;
    }
    return nullptr;
  }

  QTemporaryDir dir;
  TSettings settings;
  std::unique_ptr<TApplicationForms> forms;
};

// Windows whose names and roles are being mended elsewhere; each is checked once that
// work is in (take it off this list then).


}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

 private slots:
  void init() { SharedFileQueue.Clear(); }

  void everyWindowNamesItsControls_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"FormMain", "FormText", "FormLogViewer", "FormAbout", "FormCompare",
                             "FormCompareFiles", "FormSaveLog", "FormSettings", "FormVerify"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void everyWindowNamesItsControls() {
    QFETCH(QString, window);
    TProgramWindows program;
    QWidget* form = program.Window(window);
    QVERIFY2(form != nullptr, qPrintable(window));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(form);
    QVERIFY(root != nullptr);
    // A window, as a screen reader announces it, with its title as its name.
    QVERIFY2(root->role() == QAccessible::Window || root->role() == QAccessible::Dialog,
             qPrintable(QStringLiteral("role %1").arg(root->role())));
    QVERIFY(!root->text(QAccessible::Name).isEmpty());
    QStringList unnamed;
    CollectUnnamed(root, unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
  }

  void digestBoxesAreNamedForTheirType() {
    TTestWindow w({}, false);
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htSHA256)->accessibleName(), QStringLiteral("SHA256 digest"));
    QCOMPARE(RowControl<QLineEdit>(w, "Edit", htRipeMD160)->accessibleName(), QStringLiteral("RipeMD160 digest"));
  }

  // Tab goes from a digest box to its copy button; Space copies the digest.
  void rowButtonsTakeTheKeyboardFocus() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (const char* prefix : {"SB_Select", "SB_Copy", "SB_Compare"})
      QVERIFY(RowControl<QToolButton>(w, prefix, htMD5)->focusPolicy() & Qt::TabFocus);
    f.SetTickedTypes(HashTypeBit(htMD5));
    f.HashText("abc");
    QLineEdit* digest = RowControl<QLineEdit>(w, "Edit", htMD5);
    digest->setFocus();
    QTRY_VERIFY(digest->hasFocus());
    QTest::keyClick(digest, Qt::Key_Tab);
    auto* copy = RowControl<QToolButton>(w, "SB_Copy", htMD5);
    QTRY_VERIFY(copy->hasFocus());
    QTest::keyClick(copy, Qt::Key_Space);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(w.StatusText(5), QStringLiteral("MD5 copied"));
  }

  // Compare Hash is a command of the File menu with a short cut; it compares the row
  // that has the focus, else the first ticked row that shows a digest.
  void compareHashHasAMenuEntryAndAShortcut() {
    TProgramWindows program;
    TFormMain& f = *program.forms->FormMain;
    auto* command = f.findChild<QAction*>(QStringLiteral("ActionCompareHash"));
    QVERIFY(command != nullptr);
    QVERIFY(!command->shortcut().isEmpty());
    QVERIFY(f.findChild<QMenu*>(QStringLiteral("MI_File"))->actions().contains(command));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.SetTickedTypes(HashTypeBit(htMD5) | HashTypeBit(htSHA1));
    f.HashText("abc");
    QTest::keySequence(&f, command->shortcut());
    TFormCompare* compare = program.forms->FormCompare.get();
    QTRY_VERIFY(compare->isVisible());
    QCOMPARE(compare->CompareType, htMD5);
    compare->hide();
    f.activateWindow();
    f.findChild<QLineEdit*>(QStringLiteral("EditSHA1"))->setFocus();
    f.RunAction(command);
    QTRY_VERIFY(compare->isVisible());
    QCOMPARE(compare->CompareType, htSHA1);
  }

  // Every menu title and every entry of each menu has a mnemonic of its own.
  void menusCarryMnemonics_data() { AddProgramLanguageRows(); }
  void menusCarryMnemonics() {
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    const TProgramLanguage program(language, direction);
    QVERIFY(program.Loaded);
    TTestWindow w({}, false);
    QList<QList<QAction*>> menus{w.form->menuBar()->actions()};
    for (QAction* title : w.form->menuBar()->actions()) menus << title->menu()->actions();
    for (const QList<QAction*>& entries : menus) {
      QStringList letters;
      for (const QAction* entry : entries) {
        if (entry->isSeparator()) continue;
        const QString letter = MnemonicOf(entry->text());
        QVERIFY2(!letter.isEmpty(), qPrintable(entry->text()));
        QVERIFY2(!letters.contains(letter), qPrintable(entry->text() + QStringLiteral(" shares its letter")));
        letters << letter;
      }
    }
  }

  void mnemonicsKeepThoseGivenAndAvoidTakenLetters() {
    const struct {
      const char* Caption;
      const char* Taken;
      const char* Expected;
    } cases[] = {
        {"Add Files", "", "&Add Files"},
        {"Add Folder", "a", "Add &Folder"},          // a word start before any other letter
        {"Save Log", "sl", "S&ave Log"},              // no word start left: the next free letter
        {"L&anguage", "", "L&anguage"},               // a translator's own mark stays
        {"Copy && Paste", "c", "Copy && &Paste"},     // "&&" is a plain ampersand
        {"...", "", "..."},                           // nothing to mark
        {"\xd7\xa7\xd7\x95\xd7\x91\xd7\xa5", "", "&\xd7\xa7\xd7\x95\xd7\x91\xd7\xa5"},  // Hebrew letters too
    };
    for (const auto& c : cases) {
      QString taken = QString::fromUtf8(c.Taken);
      QCOMPARE(WithMnemonic(QString::fromUtf8(c.Caption), taken), QString::fromUtf8(c.Expected));
    }
  }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
