// The settings dialog: boxes start from the settings, Save stores and applies, Cancel does not.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "DialogChild.h"
#include "dialogs/FormSettings.h"
#include "engine/HashTypes.h"
#include "settings/Settings.h"

namespace {

// Works like the save-log helper, but returns exec()'s int, so tests can compare it with
// QDialog::Accepted or Rejected.
template <typename Act>
int RunDialog(TFormSettings& form, Act act) {
  QTimer::singleShot(0, &form, [&form, act] { act(form); });
  return form.exec();
}

// Sets all five check boxes to the same state, so a test starts from a known state whatever the
// settings showed.
void TickAll(TFormSettings& f, bool on) {
  for (QCheckBox* box : {Child<QCheckBox>(f, "CB_StayOnTop"), Child<QCheckBox>(f, "CB_UpperCaseHash"), Child<QCheckBox>(f, "CB_ShowToolbarCaptions"),
                         Child<QCheckBox>(f, "CB_RememberLocationMainWindow"), Child<QCheckBox>(f, "CB_RememberLocationLogViewer")})
    box->setChecked(on);
}

}  // namespace

class TestFormSettings : public QObject {
  Q_OBJECT

  TSettings Settings;

 private slots:
  // Each slot starts from the defaults, so what one test stores does not leak into the next.
  void init() { Settings.SetDefaults(); }

  // Checks the captions, that Save is the default button and that the group box has no title.
  void controls() {
    TFormSettings form(Settings);
    QCOMPARE(form.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(Child<QCheckBox>(form, "CB_StayOnTop")->text(), QStringLiteral("Stay on top of other windows"));
    QCOMPARE(Child<QCheckBox>(form, "CB_UpperCaseHash")->text(), QStringLiteral("Use upper case hashes"));
    QCOMPARE(Child<QCheckBox>(form, "CB_ShowToolbarCaptions")->text(), QStringLiteral("Show captions of buttons in the toolbar"));
    QCOMPARE(Child<QCheckBox>(form, "CB_RememberLocationMainWindow")->text(), QStringLiteral("Remember location of the main window"));
    QCOMPARE(Child<QCheckBox>(form, "CB_RememberLocationLogViewer")->text(), QStringLiteral("Remember location of the log viewer"));
    QCOMPARE(Child<QPushButton>(form, "BB_Save")->text(), QStringLiteral("Save"));
    QCOMPARE(Child<QPushButton>(form, "BB_Cancel")->text(), QStringLiteral("Cancel"));
    QVERIFY(Child<QPushButton>(form, "BB_Save")->isDefault());
    QVERIFY(form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title().isEmpty());
  }

  // SettingsApplied must be emitted exactly once, while the dialog is still visible and after the
  // settings are stored.
  void saveStoresEveryBoxAndAppliesBeforeClosing() {
    TFormSettings form(Settings);
    bool visibleWhenApplied = false;
    bool storedWhenApplied = false;
    // Connected before exec so the lambda records the dialog's visibility and the stored flag at
    // the moment of emission; form and Settings are captured by reference.
    connect(&form, &TFormSettings::SettingsApplied, this, [&] {
      visibleWhenApplied = form.isVisible();
      storedWhenApplied = Settings.UpperCaseHash;
    });
    QSignalSpy applied(&form, &TFormSettings::SettingsApplied);
    QCOMPARE(RunDialog(form, [](TFormSettings& f) {
               TickAll(f, true);
               Child<QPushButton>(f, "BB_Save")->click();
             }),
             int(QDialog::Accepted));
    QCOMPARE(applied.count(), 1);
    QVERIFY(visibleWhenApplied && storedWhenApplied);
    QVERIFY(Settings.StayOnTop && Settings.UpperCaseHash && Settings.ToolbarCaptions);
    QVERIFY(Settings.MainForm.Remember && Settings.LogViewer.Remember);
  }

  // For each box in turn the test resets the settings, unticks all five, ticks only that one and
  // saves. Exactly the matching setting must then be true, which catches two boxes wired to one
  // setting or two swapped.
  void eachBoxIsBoundToItsOwnSetting() {
    TFormSettings form(Settings);
    QCheckBox* boxes[] = {Child<QCheckBox>(form, "CB_StayOnTop"), Child<QCheckBox>(form, "CB_UpperCaseHash"), Child<QCheckBox>(form, "CB_ShowToolbarCaptions"),
                          Child<QCheckBox>(form, "CB_RememberLocationMainWindow"), Child<QCheckBox>(form, "CB_RememberLocationLogViewer")};
    for (QCheckBox* only : boxes) {
      Settings.SetDefaults();
      RunDialog(form, [only](TFormSettings& f) {
        TickAll(f, false);
        only->setChecked(true);
        Child<QPushButton>(f, "BB_Save")->click();
      });
      // The order of values must match the order of boxes, because index i pairs a setting with
      // its box.
      const bool values[] = {Settings.StayOnTop, Settings.UpperCaseHash, Settings.ToolbarCaptions,
                             Settings.MainForm.Remember, Settings.LogViewer.Remember};
      for (int i = 0; i < 5; ++i) QCOMPARE(values[i], boxes[i] == only);
    }
  }

  // Cancel returns Rejected and stores nothing, and SettingsApplied is never emitted.
  void cancelChangesNothingAndTheNextShowingStartsFromTheSettings() {
    Settings.UpperCaseHash = true;
    Settings.LogViewer.Remember = true;
    TFormSettings form(Settings);
    QSignalSpy applied(&form, &TFormSettings::SettingsApplied);
    QCOMPARE(RunDialog(form, [](TFormSettings& f) {
               TickAll(f, false);
               Child<QPushButton>(f, "BB_Cancel")->click();
             }),
             int(QDialog::Rejected));
    QVERIFY(Settings.UpperCaseHash && Settings.LogViewer.Remember && !Settings.StayOnTop);

    // This dialog reloads the boxes from the settings at each showing, unlike the save-log dialog,
    // so a value changed after construction appears ticked.
    Settings.StayOnTop = true;  // changed elsewhere in between
    bool shownChecked[5] = {};
    RunDialog(form, [&shownChecked](TFormSettings& f) {
      shownChecked[0] = Child<QCheckBox>(f, "CB_StayOnTop")->isChecked();
      shownChecked[1] = Child<QCheckBox>(f, "CB_UpperCaseHash")->isChecked();
      shownChecked[2] = Child<QCheckBox>(f, "CB_ShowToolbarCaptions")->isChecked();
      shownChecked[3] = Child<QCheckBox>(f, "CB_RememberLocationMainWindow")->isChecked();
      shownChecked[4] = Child<QCheckBox>(f, "CB_RememberLocationLogViewer")->isChecked();
      QTest::keyClick(&f, Qt::Key_Escape);
    });
    // Expected: StayOnTop set in between, UpperCaseHash and LogViewer set before construction, and
    // the other two still at their defaults.
    QVERIFY(shownChecked[0] && shownChecked[1] && !shownChecked[2] && !shownChecked[3] && shownChecked[4]);
    QCOMPARE(applied.count(), 0);
  }

  // The list of types beyond the ten: every one of them in table order, ticked from the
  // settings at each showing, stored on Save only, and usable from the keyboard alone.
  void moreDigestTypesList() {
    // BLAKE3 is ticked in the settings so the test can see it preticked at showing.
    Settings.MoreHashTypes = HashTypeBit(htBLAKE3);
    TFormSettings form(Settings);
    auto* list = Child<QListWidget>(form, "LB_MoreHashTypes");
    QCOMPARE(Child<QLabel>(form, "Label_MoreHashTypes")->text(), QStringLiteral("More digest types:"));
    // The buddy lets the label's mnemonic move focus to the list.
    QCOMPARE(Child<QLabel>(form, "Label_MoreHashTypes")->buddy(), list);
    QCOMPARE(list->accessibleName(), QStringLiteral("More digest types"));
    QStringList names;
    // The expected names come from ExtraHashTypes in the order HashTypesIn gives them, so the list
    // must show every extra type, in that order.
    for (THashType t : HashTypesIn(ExtraHashTypes())) names << HashTypeToName(t);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    QCOMPARE(listed, names);

    // Rebuilds a bit set from the ticked items, taking each item's type from its Qt::UserRole
    // data.
    const auto checked = [list] {
      THashTypes set = 0;
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) set |= HashTypeBit(list->item(i)->data(Qt::UserRole).toInt());
      return set;
    };
    THashTypes shown = 0;
    // Tab to the list, down to SHA384 (second), Space ticks it; BLAKE3 came ticked from the settings.
    QCOMPARE(RunDialog(form, [&](TFormSettings&) {
               // Read before any key is pressed, so it shows what the settings ticked at showing.
               shown = checked();
               list->setFocus();
               QTest::keyClick(list, Qt::Key_Home);
               QTest::keyClick(list, Qt::Key_Down);
               QTest::keyClick(list, Qt::Key_Space);
               // Space toggles the current item's tick; Return then triggers the default Save
               // button, so exec returns Accepted.
               QTest::keyClick(list, Qt::Key_Return);
             }),
             int(QDialog::Accepted));
    QCOMPARE(shown, HashTypeBit(htBLAKE3));
    QCOMPARE(Settings.MoreHashTypes, HashTypeBit(htSHA384) | HashTypeBit(htBLAKE3));

    // Cancel keeps the settings, and the next showing starts from them again.
    RunDialog(form, [&](TFormSettings& f) {
      // Item 0 is ticked and then cancelled. The settings keep their two bits, and the next
      // showing reloads them, so the tick on item 0 is gone.
      list->item(0)->setCheckState(Qt::Checked);
      Child<QPushButton>(f, "BB_Cancel")->click();
    });
    QCOMPARE(Settings.MoreHashTypes, HashTypeBit(htSHA384) | HashTypeBit(htBLAKE3));
    RunDialog(form, [&](TFormSettings& f) {
      shown = checked();
      f.reject();
    });
    QCOMPARE(shown, HashTypeBit(htSHA384) | HashTypeBit(htBLAKE3));
  }

  void rememberBoxesLeaveTheBoundsAlone() {
    // Only the leading field of the text depends on the remember box. Ticking it changes that
    // field from 0 to 1 and leaves the other four as they were.
    Settings.MainForm.FromText(QStringLiteral("0,10,20,300,200"));
    TFormSettings form(Settings);
    RunDialog(form, [](TFormSettings& f) {
      Child<QCheckBox>(f, "CB_RememberLocationMainWindow")->setChecked(true);
      Child<QPushButton>(f, "BB_Save")->click();
    });
    QCOMPARE(Settings.MainForm.AsText(), QStringLiteral("1,10,20,300,200"));
  }
};

QTEST_MAIN(TestFormSettings)
#include "test_formsettings.moc"
