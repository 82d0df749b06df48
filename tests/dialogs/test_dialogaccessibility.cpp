// What a screen reader finds in the secondary windows: each is a window or a dialog, and
// every control that takes the focus or shows a result has a name, in each language.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "DialogChild.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormCompare.h"
#include "dialogs/FormCompareFiles.h"
#include "dialogs/FormLogViewer.h"
#include "dialogs/FormSaveLog.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormText.h"
#include "engine/HashFile.h"
#include "settings/FormLocation.h"
#include "settings/Settings.h"
#include "support/ProgramLanguage.h"

namespace {

// These roles display something to read, so they need a name even when they cannot take the focus;
// any other role needs one only when focusable.
bool ShowsResult(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::ProgressBar:
    case QAccessible::Table:
    case QAccessible::List:
      return true;
    default:
      return false;
  }
}

// "objectName (role)" of every shown control below iface that needs a name and has none.
void CollectNameless(QAccessibleInterface* iface, QStringList& nameless) {
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    // Null and invisible children are skipped together with everything below them, because the
    // recursion comes after this check.
    if (child == nullptr || child->state().invisible) continue;
    const bool needsName = child->state().focusable || ShowsResult(child->role());
    if (needsName && child->text(QAccessible::Name).trimmed().isEmpty()) {
      const QObject* object = child->object();
      // The role is printed as its enum number, and a control with no object shows an empty name
      // before it.
      nameless << QStringLiteral("%1 (%2)").arg(object != nullptr ? object->objectName() : QString()).arg(child->role());
    }
    // A table's cells are named by what they hold.
    if (child->role() != QAccessible::Table) CollectNameless(child, nameless);
  }
}

// Name labels the data rows; Open builds and returns the window to check, using the settings and
// location that the test owns.
struct TWindowCase {
  const char* Name;
  std::function<std::unique_ptr<QWidget>(TSettings&, TFormLocation&)> Open;
};

std::unique_ptr<QWidget> OpenCompare(TSettings& settings, TFormLocation&) {
  auto form = std::make_unique<TFormCompare>(settings);
  // Putting the same digest on the clipboard before the comparison fills the result fields, so
  // they are checked with content in them.
  QGuiApplication::clipboard()->setText(QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  form->CompareDigest(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  return form;
}

std::unique_ptr<QWidget> OpenCompareFiles(TSettings&, TFormLocation&) {
  auto form = std::make_unique<TFormCompareFiles>();
  THashFile a(QStringLiteral("/a.iso"));
  THashFile b(QStringLiteral("/b.iso"));
  a.Hashes.SetHash(htCRC32, QStringLiteral("352441C2"));
  // The CRC32 values differ only in the last digit, so the window shows a mismatch.
  b.Hashes.SetHash(htCRC32, QStringLiteral("352441C3"));
  form->CompareFiles(a, b);
  return form;
}

std::unique_ptr<QWidget> OpenLogViewer(TSettings&, TFormLocation& location) {
  auto viewer = std::make_unique<TFormLogViewer>(location);
  // The main window's commands, as the program hands them over.
  auto* save = new QAction(QStringLiteral("Save log"), viewer.get());
  auto* clear = new QAction(QStringLiteral("Clear log"), viewer.get());
  viewer->SetCommands(save, clear);
  viewer->AddFile(std::make_shared<THashFile>(QStringLiteral("/a.iso")));
  viewer->show();
  return viewer;
}

template <class T>
std::unique_ptr<QWidget> OpenWithSettings(TSettings& settings, TFormLocation&) {
  auto form = std::make_unique<T>(settings);
  form->show();
  return form;
}

template <class T>
std::unique_ptr<QWidget> OpenPlain(TSettings&, TFormLocation&) {
  auto form = std::make_unique<T>();
  form->show();
  return form;
}

// The data rows refer to a window by its index in this table.
const TWindowCase Windows[] = {
    {"compare hash", OpenCompare},
    {"compare files", OpenCompareFiles},
    {"hash text", OpenPlain<TFormText>},
    {"log viewer", OpenLogViewer},
    {"save log", OpenWithSettings<TFormSaveLog>},
    {"settings", OpenWithSettings<TFormSettings>},
    {"about", OpenPlain<TFormAbout>},
};

}  // namespace

class TestDialogAccessibility : public QObject {
  Q_OBJECT

 private slots:
  // Three rows per window: English with an empty language code, German, and Hebrew laid out right
  // to left; the seven windows give 21 rows.
  void everyControlHasAName_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    for (int w = 0; w < int(std::size(Windows)); ++w) {
      QTest::addRow("%s, English", Windows[w].Name) << w << QString() << Qt::LeftToRight;
      QTest::addRow("%s, German", Windows[w].Name) << w << QStringLiteral("de") << Qt::LeftToRight;
      QTest::addRow("%s, Hebrew", Windows[w].Name) << w << QStringLiteral("he") << Qt::RightToLeft;
    }
  }
  void everyControlHasAName() {
    QFETCH(int, window);
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    // The language stays in force while program lives, that is, for the whole test function; the
    // test stops if it did not load.
    const TProgramLanguage program(language, direction);
    QVERIFY(program.Loaded);
    TSettings settings;
    settings.SetDefaults();
    TFormLocation location;
    // settings and location are declared before form, so they are destroyed after it and outlive
    // any use the window makes of them.
    const std::unique_ptr<QWidget> form = Windows[window].Open(settings, location);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(iface != nullptr);
    // On failure the role is printed as its number.
    QVERIFY2(iface->role() == QAccessible::Window || iface->role() == QAccessible::Dialog,
             qPrintable(QString::number(iface->role())));
    // The window itself must carry a name, apart from its controls.
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    QStringList nameless;
    CollectNameless(iface, nameless);
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
  }

  // The names the windows set themselves come from the catalogue.
  void namesAreTranslated() {
    // Each temporary window lives until the end of its statement, long enough to copy its name;
    // the German language then stays in force until the function returns.
    const QString english = Child<QPlainTextEdit>(TFormText(), "MemoText")->accessibleName();
    const TProgramLanguage german(QStringLiteral("de"), Qt::LeftToRight);
    QVERIFY(german.Loaded);
    const QString translated = Child<QPlainTextEdit>(TFormText(), "MemoText")->accessibleName();
    QVERIFY(!english.isEmpty() && !translated.isEmpty());
    QVERIFY(translated != english);
  }
};

QTEST_MAIN(TestDialogAccessibility)
#include "test_dialogaccessibility.moc"
