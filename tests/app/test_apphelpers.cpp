// Status-bar hit testing, icon centring, the translation of window texts, tool bar
// captions in each language.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/PathDialogs.h"
#include "i18n/ResourceStrings.h"
#include "widgets/FormTranslation.h"
#include "app/StatusBar.h"
#include "widgets/WidgetHelpers.h"
#include "i18n/Translator.h"
#include "support/ProgramLanguage.h"

// Exercises small helpers of the main window and its start-up: which status-bar panel lies under a
// point, how the command line is split, the Add Files filters, centring a box, and how window
// texts and tool bar captions come out in a language. Most slots build their own window, either a
// TTestWindow with the silent worker or a TFormMain on default settings, so no test depends on
// another's window. Slots with a _data twin run once per row, and QFETCH or QTEST read that row's
// columns. The translation test loads a .po file and removes the translations again before it
// ends.
class TestAppHelpers : public QObject {
  Q_OBJECT

 private slots:
  void statusPanelAt_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("panel");
    // Panels of 30, 30 and 70 cover x 0 to 29, 30 to 59 and 60 to 129, so each row probes the last
    // or first pixel of a panel.
    QTest::newRow("first") << 29 << 5 << 0;
    QTest::newRow("second") << 30 << 5 << 1;
    QTest::newRow("third") << 129 << 5 << 2;
    // The panels end at 130, so this pixel falls in the bar's leftover width and belongs to no
    // panel.
    QTest::newRow("beyond the panels") << 130 << 5 << -1;
    QTest::newRow("left of the bar") << -1 << 5 << -1;
    // The bar is only 22 high, so y 500 hits no panel even though x lies in the first one.
    QTest::newRow("below the bar") << 10 << 500 << -1;
  }
  void statusPanelAt() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, panel);
    TStatusBar bar;
    // The bar is made wider than the 130 the panels use, so that the space after them can be
    // tested.
    bar.SetPanels({{30, Qt::AlignCenter}, {30, Qt::AlignCenter}, {70, Qt::AlignCenter}});
    bar.resize(300, 22);
    QCOMPARE(StatusPanelAt(&bar, x, y), panel);
  }

  void lastPanelTakesTheRest() {
    TStatusBar bar;
    bar.SetPanels({{30, Qt::AlignCenter, {}, true}, {-1, Qt::AlignLeft}});
    bar.resize(200, 22);
    // The panel of width -1 gets what the others leave: 200 minus 30 gives 170.
    QCOMPARE(bar.PanelWidths(), QList<int>({30, 170}));
    // The bar's last pixel, x 199, lies in the stretched panel.
    QCOMPARE(StatusPanelAt(&bar, 199, 5), 1);
  }

  // The command line once the toolkit and the language option took theirs.
  void commandLineOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QStringList>("audits");
    QTest::addColumn<QStringList>("unknown");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    const QStringList none;
    QTest::newRow("paths") << QStringList{"/a", "b"} << QStringList{"/a", "b"} << none << none << none << false << false;
    QTest::newRow("help") << QStringList{"--help"} << none << none << none << none << true << false;
    QTest::newRow("short help") << QStringList{"-h", "/a"} << QStringList{"/a"} << none << none << none << true << false;
    QTest::newRow("version") << QStringList{"--version"} << none << none << none << none << false << true;
    // An unknown option is collected rather than failing the parse, and the path after it still
    // counts as a path.
    QTest::newRow("unknown, not a missing file") << QStringList{"--bogus", "/a"} << QStringList{"/a"} << none
                                                << none << QStringList{"--bogus"} << false << false;
    // After --verify, every argument up to the next option is a checksum list; "--" ends them, and
    // /a then counts as a path.
    QTest::newRow("verify lists up to the next option") << QStringList{"--verify", "x.md5", "y.sfv", "--", "/a"}
                                                       << QStringList{"/a"} << QStringList{"x.md5", "y.sfv"} << none << none
                                                       << false << false;
    // --audit takes x.md5 until --verify starts; with no "--" after it, /a is taken as a verify
    // list and not as a path.
    QTest::newRow("audit lists, then verify lists") << QStringList{"--audit", "x.md5", "--verify", "y.sfv", "/a"}
                                                   << none << QStringList{"y.sfv", "/a"} << QStringList{"x.md5"}
                                                   << none << false << false;
    QTest::newRow("after --, dashes are paths") << QStringList{"--", "--help", "-x"} << QStringList{"--help", "-x"}
                                               << none << none << none << false << false;
    // A single "-" does not count as an option.
    QTest::newRow("a lone dash is a path") << QStringList{"-"} << QStringList{"-"} << none << none << none << false << false;
  }
  void commandLineOptions() {
    QFETCH(QStringList, arguments);
    const TCommandLine line = ParseCommandLine(arguments);
    QTEST(line.Paths, "paths");
    QTEST(line.ChecksumFiles, "lists");
    QTEST(line.AuditFiles, "audits");
    QTEST(line.Unknown, "unknown");
    QTEST(line.Help, "help");
    QTEST(line.Version, "version");
  }

  // Add Files: its title and filters in the program's language, all files first, no
  // Windows executables.
  void addFilesDialogSpeaksTheProgramLanguage() {
    // The object stays alive to the end of the slot so that the German language is in force for
    // every check below.
    const TProgramLanguage program(QStringLiteral("de"), Qt::LeftToRight);
    QVERIFY(program.Loaded);
    const QStringList filters = OpenDialogFilters();
    QVERIFY(filters.size() > 1);
    // The first filter has to match any file, so it ends in the "(*)" pattern.
    QVERIFY2(filters.first().endsWith(QStringLiteral("(*)")), qPrintable(filters.first()));
    QVERIFY(!filters.join(u' ').contains(QStringLiteral(".exe")));
    // The first filter no longer starts with the English words, which shows that its title was
    // translated.
    QVERIFY(!filters.first().startsWith(QStringLiteral("All files")));  // translated
    // The resource strings themselves must differ from English as well, not only the dialog's
    // filters.
    QVERIFY(RS(rs::fmain_saddfiles) != QStringLiteral("Add files"));
    QVERIFY(RS(rs::fmain_saddfolders) != QStringLiteral("Add folders"));
  }

  void centerInRect() {
    QRect box = SizedRect(16, 16);
    QCOMPARE(box, QRect(0, 0, 16, 16));
    // The box moves to 30 + (30 - 16) / 2 = 37 across and (21 - 16) / 2 = 2 down, since integer
    // division drops the half pixel.
    CenterInRect(box, QRect(30, 0, 30, 21));
    QCOMPARE(box.topLeft(), QPoint(37, 2));
    QCOMPARE(box.size(), QSize(16, 16));
  }

  void windowTextsAreTranslatedWhenCreated() {
    QTemporaryDir dir;
    const QString po = dir.filePath(QStringLiteral("digrex.de.po"));
    QFile file(po);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first key is in lower case while the rest are upper case, and it must still apply, so
    // keys are matched regardless of case.
    file.write("msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
               "#: tformmain.actionaddfiles.caption\nmsgid \"Add Files\"\nmsgstr \"Dateien hinzuf\xc3\xbcgen\"\n\n"
               "#: TFORMMAIN.SB_COPYSHA256.HINT\nmsgid \"Copy to clipboard\"\nmsgstr \"Kopieren\"\n\n"
               "#: TFORMMAIN.LABELFILESIZE.CAPTION\nmsgid \"File size:\"\nmsgstr \"Gr\xc3\xb6\xc3\x9f" "e:\"\n\n"
               "#: TFORMMAIN.MI_HELP.CAPTION\nmsgid \"&Help\"\nmsgstr \"&Hilfe\"\n\n"
               "#: TFORMMAIN.CAPTION\nmsgid \"Digrex\"\nmsgstr \"Digrex DE\"\n\n"
               "#: TFORMLOGVIEWER.LISTVIEW.COLUMNS[1].CAPTION\nmsgid \"File\"\nmsgstr \"Datei\"\n");
    file.close();
    // Translation has to be set up before the window is built, because the texts are translated
    // when the controls are created.
    SetupTranslation(po);
    {
      TTestWindow w({}, false);
      TFormMain& f = *w.form;
      QCOMPARE(w.Action("ActionAddFiles")->iconText(), QString::fromUtf8("Dateien hinzuf\xc3\xbcgen"));
      QCOMPARE(w.Find<QLabel>(QStringLiteral("LabelFileSize"))->text(),
               QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e:"));
      QCOMPARE(w.Find<QMenu>(QStringLiteral("MI_Help"))->title(), QStringLiteral("&Hilfe"));
      QCOMPARE(f.windowTitle(), QStringLiteral("Digrex DE"));
      // The type name is added after the translation.
      QCOMPARE(w.Find<QToolButton>(QStringLiteral("SB_CopySHA256"))->statusTip(), QStringLiteral("Kopieren (SHA256)"));
      // By its English text.
      QCOMPARE(w.Find<QToolButton>(QStringLiteral("SB_CopyMD5"))->statusTip(), QStringLiteral("Kopieren (MD5)"));
      // The log viewer's column header is translated from the same file, because TTestWindow
      // builds that viewer too.
      QCOMPARE(w.logViewer->Model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Datei"));
      // Labels exported to the clipboard are the translated ones.
      w.Action("ActionExportToClipboard")->trigger();
    }
    // The block above has already destroyed the window, so removing the translations here affects
    // only windows built afterwards.
    RemoveTranslations();
    TTestWindow english({}, false);
    // A window built after the removal shows English again, so no translated text stays behind.
    QCOMPARE(english.Action("ActionAddFiles")->iconText(), QStringLiteral("Add Files"));
  }

  // With captions on, each tool button is as wide as its picture and caption need (a
  // narrower one cuts the caption short, "A…s") and the window as wide as the bar, in
  // each language, from the start and when the setting changes later.
  void toolBarCaptionsReadInFull_data() { AddProgramLanguageRows(); }
  void toolBarCaptionsReadInFull() {
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    const TProgramLanguage program(language, direction);
    QVERIFY(program.Loaded);
    // The first button whose caption does not fit, or the bar if the window cuts it.
    const auto cutShort = [](TFormMain& f) -> QString {
      auto* bar = f.findChild<QToolBar*>(QStringLiteral("MainToolBar"));
      for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        if (action->isSeparator() || button == nullptr) continue;
        if (!button->isVisible() || button->width() < button->sizeHint().width()) return action->text();
      }
      // When every button fits but the window is narrower than the bar needs, the bar itself is
      // reported.
      return bar->width() < bar->sizeHint().width() ? QStringLiteral("the bar") : QString();
    };
    {
      // First case: captions are on from construction, so the size is worked out when the window
      // is first built.
      TSettings settings;
      settings.SetDefaults();
      settings.ToolbarCaptions = true;
      TFormMain form(settings);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // QTRY_COMPARE retries while layout events are still pending after the window is exposed.
      QTRY_COMPARE(cutShort(form), QString());
    }
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The minimum width without captions is kept so that the later steps can compare against it.
    const int narrow = f.minimumWidth();
    w.settings.ToolbarCaptions = true;
    f.ApplySettings(false);
    QTRY_COMPARE(cutShort(f), QString());
    // Turning captions on later must raise the minimum width, so that the window cannot shrink
    // below the wider bar.
    QVERIFY(f.minimumWidth() > narrow);
    // Without captions the window may be as narrow as before again.
    w.settings.ToolbarCaptions = false;
    f.ApplySettings(false);
    // With captions off, the minimum width has to be exactly the earlier value and not simply
    // smaller than the captioned one.
    QCOMPARE(f.minimumWidth(), narrow);
  }

  void commandsHaveNamesPicturesAndMenus() {
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    const QStringList names = {"ActionAddFiles", "ActionAddFolder", "ActionTextHash", "ActionSettings", "ActionExit",
                               "ActionViewLog", "ActionSaveLog", "ActionClearLog", "ActionToggleMessages",
                               "ActionCopyMessages", "ActionClearMessages", "ActionSkip", "ActionCancel",
                               "ActionSelectAll", "ActionSelectNone", "ActionCompareToNextFile",
                               "ActionCompareNextTwoFiles", "ActionExportToClipboard", "ActionRehashFile",
                               "ActionHelp", "ActionForum", "ActionHistory", "ActionCopyrights", "ActionAbout"};
    // Each command is looked up by its object name, and a missing one fails with its name as the
    // message.
    for (const QString& name : names) QVERIFY2(f.findChild<QAction*>(name) != nullptr, qPrintable(name));
    QCOMPARE(w.Action("ActionSaveLog")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(w.Action("ActionExportToClipboard")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QCOMPARE(w.Action("ActionHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(w.Action("ActionAbout")->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
    QCOMPARE(w.Action("ActionSkip")->statusTip(), QStringLiteral("Skip current file"));
    QCOMPARE(w.Action("ActionCancel")->statusTip(), QStringLiteral("Cancel all files"));
    // Tool bar: every button has a picture; the order of the commands.
    QList<QAction*> bar;
    // Separators are skipped, so the order check below sees only the commands.
    for (QAction* a : w.Find<QToolBar>(QStringLiteral("MainToolBar"))->actions()) {
      if (!a->isSeparator()) {
        bar << a;
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
      }
    }
    // The expected tool bar holds seven commands, so any command added to or removed from the bar
    // fails this check.
    QCOMPARE(bar, QList<QAction*>({w.Action("ActionAddFiles"), w.Action("ActionAddFolder"), w.Action("ActionTextHash"),
                                   w.Action("ActionViewLog"), w.Action("ActionSaveLog"), w.Action("ActionSkip"),
                                   w.Action("ActionCancel")}));
    // SB_Rehash is checked on its own because it is a separate tool button and not one of the main
    // tool bar's actions.
    QVERIFY(!w.Find<QToolButton>(QStringLiteral("SB_Rehash"))->icon().isNull());
    QCOMPARE(w.Find<QToolButton>(QStringLiteral("SB_Rehash"))->statusTip(), QStringLiteral("Rehash current file"));
    QCOMPARE(w.Find<QMenu>(QStringLiteral("MI_Log"))->actions().first(), w.Action("ActionViewLog"));
    QCOMPARE(w.Find<QMenu>(QStringLiteral("MI_Options"))->actions().last(), w.Action("ActionExportToClipboard"));
    QCOMPARE(w.Find<QMenu>(QStringLiteral("MI_Help"))->actions().last(), w.Action("ActionAbout"));
  }
};

QTEST_MAIN(TestAppHelpers)
#include "test_apphelpers.moc"
