/*
 * Builds the Settings dialog and moves its choices between the widgets and the shared TSettings
 * object. The constructor lays out five check boxes, a checkable list of extra digest types and
 * the Save and Cancel buttons, then translates the form and keeps it on screen. Each show that the
 * program asks for reloads every control from the settings, so edits from a cancelled opening are
 * gone the next time. Save writes the controls back, emits SettingsApplied and accepts; Cancel
 * only rejects. Each list entry carries its hash type as an int under Qt::UserRole, and both
 * directions read it from there.
 */
#include "dialogs/FormSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "engine/HashTypes.h"
#include "i18n/ResourceStrings.h"
#include "settings/Settings.h"
#include "widgets/FormLocationWidget.h"
#include "widgets/FormTranslation.h"
#include "widgets/Icons.h"

namespace {

// The Latin-1 name becomes the object name, as it does for every widget built here; the box is
// owned by parent and is freed with it.
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

// BuildControls has to run first because TranslateForm and KeepWithinScreen work on the widgets it
// creates; the settings are not read here but on each show.
TFormSettings::TFormSettings(TSettings& settings, QWidget* parent) : QDialog(parent), Settings_(settings) {
  BuildControls();
  TranslateForm(this);
  KeepWithinScreen(this);
}

void TFormSettings::BuildControls() {
  setObjectName(QStringLiteral("FormSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  // With SetFixedSize on the layout below, this keeps the dialog at exactly the size its contents
  // ask for, with no resize grip.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  CB_StayOnTop = NewCheckBox(GroupBox1, "CB_StayOnTop", "Stay on top of other windows");
  CB_UpperCaseHash = NewCheckBox(GroupBox1, "CB_UpperCaseHash", "Use upper case hashes");
  CB_ShowToolbarCaptions = NewCheckBox(GroupBox1, "CB_ShowToolbarCaptions", "Show captions of buttons in the toolbar");
  CB_RememberLocationMainWindow =
      NewCheckBox(GroupBox1, "CB_RememberLocationMainWindow", "Remember location of the main window");
  CB_RememberLocationLogViewer =
      NewCheckBox(GroupBox1, "CB_RememberLocationLogViewer", "Remember location of the log viewer");
  auto* boxes = new QVBoxLayout(GroupBox1);
  for (QCheckBox* box : {CB_StayOnTop, CB_UpperCaseHash, CB_ShowToolbarCaptions, CB_RememberLocationMainWindow,
                         CB_RememberLocationLogViewer})
    boxes->addWidget(box);
  // This creates Label_MoreHashTypes and LB_MoreHashTypes, which the main layout below adds, so it
  // must run before those lines.
  BuildMoreHashTypes();

  BB_Save = new QPushButton(QStringLiteral("Save"), this);
  BB_Save->setObjectName(QStringLiteral("BB_Save"));
  SetButtonIcon(BB_Save, ThemeIcon("document-save", QStyle::SP_DialogSaveButton));
  // Save is the default button, so Enter saves; Cancel is not auto-default, so focusing it does
  // not take Enter away from Save.
  BB_Save->setDefault(true);
  BB_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  BB_Cancel->setObjectName(QStringLiteral("BB_Cancel"));
  BB_Cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BB_Save);
  buttons->addWidget(BB_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(Label_MoreHashTypes);
  layout->addWidget(LB_MoreHashTypes);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BB_Save, &QPushButton::clicked, this, &TFormSettings::BB_SaveClick);
  connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSettings::BuildMoreHashTypes() {
  Label_MoreHashTypes = new QLabel(QStringLiteral("More digest types:"), this);
  Label_MoreHashTypes->setObjectName(QStringLiteral("Label_MoreHashTypes"));
  LB_MoreHashTypes = new QListWidget(this);
  LB_MoreHashTypes->setObjectName(QStringLiteral("LB_MoreHashTypes"));
  LB_MoreHashTypes->setAccessibleName(RS(rs::fsettings_smorehashtypes));
  Label_MoreHashTypes->setBuddy(LB_MoreHashTypes);
  // One entry per type in ExtraHashTypes, in the order HashTypesIn gives. Because the type is
  // stored in the entry, Load and Store never depend on row positions. Every entry starts
  // unchecked; LoadFromSettings sets the real states.
  for (THashType t : HashTypesIn(ExtraHashTypes())) {
    auto* item = new QListWidgetItem(HashTypeToName(t), LB_MoreHashTypes);
    item->setData(Qt::UserRole, static_cast<int>(t));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Seven entries at a time; the list scrolls for the rest.
  LB_MoreHashTypes->setFixedHeight(LB_MoreHashTypes->sizeHintForRow(0) * 7 + 2 * LB_MoreHashTypes->frameWidth());
}

// Sets every check box and every list entry, including unchecking an entry whose type is not in
// MoreHashTypes, so no check left from an earlier, cancelled edit survives.
void TFormSettings::LoadFromSettings() {
  CB_StayOnTop->setChecked(Settings_.StayOnTop);
  CB_UpperCaseHash->setChecked(Settings_.UpperCaseHash);
  CB_ShowToolbarCaptions->setChecked(Settings_.ToolbarCaptions);
  CB_RememberLocationMainWindow->setChecked(Settings_.MainForm.Remember);
  CB_RememberLocationLogViewer->setChecked(Settings_.LogViewer.Remember);
  for (int i = 0; i < LB_MoreHashTypes->count(); ++i) {
    QListWidgetItem* item = LB_MoreHashTypes->item(i);
    const bool shown = HasHashType(Settings_.MoreHashTypes, item->data(Qt::UserRole).toInt());
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  }
}

void TFormSettings::StoreToSettings() {
  Settings_.StayOnTop = CB_StayOnTop->isChecked();
  Settings_.UpperCaseHash = CB_UpperCaseHash->isChecked();
  Settings_.ToolbarCaptions = CB_ShowToolbarCaptions->isChecked();
  Settings_.MainForm.Remember = CB_RememberLocationMainWindow->isChecked();
  Settings_.LogViewer.Remember = CB_RememberLocationLogViewer->isChecked();
  // The loop below only adds bits, so without this reset a type the user unchecked would stay in
  // the set.
  Settings_.MoreHashTypes = 0;
  for (int i = 0; i < LB_MoreHashTypes->count(); ++i) {
    const QListWidgetItem* item = LB_MoreHashTypes->item(i);
    if (item->checkState() == Qt::Checked) Settings_.MoreHashTypes |= HashTypeBit(item->data(Qt::UserRole).toInt());
  }
}

// Spontaneous shows come from the window system, for example when a minimized window is restored;
// reloading then would throw away edits the user has not saved yet.
void TFormSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) LoadFromSettings();
}

// The settings are stored before the signal, so slots connected to SettingsApplied read the new
// values; accept comes last and closes the dialog with Accepted.
void TFormSettings::BB_SaveClick() {
  StoreToSettings();
  emit SettingsApplied();
  accept();
}
