/*
 * A modal dialog that gathers the choices for saving the log: the verification format, the hash
 * type or an automatic choice, how file paths are written, and the target file. FormCreate loads
 * the controls from TSettings once. Execute lists the hash types again, keeping the current
 * choice, and runs the dialog. Save writes every choice back to the settings, then accepts, or
 * rejects when the target path is empty. The Browse button calls ChooseFile, which starts as a Qt
 * save-file dialog.
 */
#include "dialogs/FormSaveLog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/Icons.h"
#include "widgets/FormTranslation.h"
#include "i18n/ResourceStrings.h"
#include "settings/Settings.h"
#include "widgets/FormLocationWidget.h"

namespace {

// Starts at the last chosen file with the first filter, "Any files", preselected.
// DontConfirmOverwrite keeps the file dialog from asking about an existing file.
QString DefaultChooseFile(QWidget* parent, const QString& lastFile) {
  QString filter = TFormSaveLog::SaveDialogFilter().section(QStringLiteral(";;"), 0, 0);
  return QFileDialog::getSaveFileName(parent, QString(), lastFile, TFormSaveLog::SaveDialogFilter(), &filter,
                                      QFileDialog::DontConfirmOverwrite);
}

// A value with no entry selects the first entry. A stored format that is not listed thus shows the
// first format.
void ChooseEntryWithValue(QComboBox* box, int value) {
  const int index = box->findData(value);
  box->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

// ChooseFile starts as DefaultChooseFile; the Browse button does nothing while it is empty.
TFormSaveLog::TFormSaveLog(TSettings& settings, QWidget* parent)
    : QDialog(parent), ChooseFile(DefaultChooseFile), Settings_(settings) {
  BuildControls();
  TranslateForm(this);
  FormCreate();
  KeepWithinScreen(this);
}

// The first entry is the one DefaultChooseFile preselects.
QString TFormSaveLog::SaveDialogFilter() {
  // "Any files" matches every name: a plain "*" here, since "*.*" would skip names without a dot.
  return QStringLiteral(
      "Any files (*);;Simple file verification (*.sfv);;MD5 sum files (*.md5sum);;SHA1 sum files (*.sha1sum)");
}

void TFormSaveLog::BuildControls() {
  setObjectName(QStringLiteral("FormSaveLog"));
  setWindowTitle(QStringLiteral("Save Log"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Label_FileFormat = new QLabel(QStringLiteral("File format:"), this);
  Label_FileFormat->setObjectName(QStringLiteral("Label_FileFormat"));
  ComboBox_FileFormat = new QComboBox(this);
  ComboBox_FileFormat->setObjectName(QStringLiteral("ComboBox_FileFormat"));
  Label_FileFormat->setBuddy(ComboBox_FileFormat);

  Label_HashType = new QLabel(QStringLiteral("Hash type:"), this);
  Label_HashType->setObjectName(QStringLiteral("Label_HashType"));
  ComboBox_HashType = new QComboBox(this);
  ComboBox_HashType->setObjectName(QStringLiteral("ComboBox_HashType"));
  // Shows up to 11 types before the list scrolls.
  ComboBox_HashType->setMaxVisibleItems(11);
  Label_HashType->setBuddy(ComboBox_HashType);

  RadioButton_UseFileNameOnly = new QRadioButton(QStringLiteral("Use file names only"), this);
  RadioButton_UseFileNameOnly->setObjectName(QStringLiteral("RadioButton_UseFileNameOnly"));
  // The starting choice; FormCreate then sets the button from the settings.
  RadioButton_UseFileNameOnly->setChecked(true);
  RadioButton_UseFilePath = new QRadioButton(QStringLiteral("Use file paths"), this);
  RadioButton_UseFilePath->setObjectName(QStringLiteral("RadioButton_UseFilePath"));
  RadioButton_UseRelativePath = new QRadioButton(QStringLiteral("Use paths relative to the target file"), this);
  RadioButton_UseRelativePath->setObjectName(QStringLiteral("RadioButton_UseRelativePath"));

  Label_TargetPath = new QLabel(QStringLiteral("Target file path:"), this);
  Label_TargetPath->setObjectName(QStringLiteral("Label_TargetPath"));
  Edit_TargetPath = new QLineEdit(this);
  Edit_TargetPath->setObjectName(QStringLiteral("Edit_TargetPath"));
  Edit_TargetPath->setMinimumWidth(300);
  Label_TargetPath->setBuddy(Edit_TargetPath);
  SpeedButton_Browse = new QToolButton(this);
  SpeedButton_Browse->setObjectName(QStringLiteral("SpeedButton_Browse"));
  SpeedButton_Browse->setIcon(ThemeIcon("document-open", QStyle::SP_DialogOpenButton));
  SpeedButton_Browse->setAutoRaise(true);
  SpeedButton_Browse->setAccessibleName(RS(rs::fsavelog_sbrowse));
  SpeedButton_Browse->setToolTip(RS(rs::fsavelog_sbrowse));

  BitBtn_Save = new QPushButton(QStringLiteral("Save"), this);
  BitBtn_Save->setObjectName(QStringLiteral("BitBtn_Save"));
  SetButtonIcon(BitBtn_Save, ThemeIcon("document-save", QStyle::SP_DialogSaveButton));
  // Save is the default button, so Enter saves; Cancel is kept from becoming the default when it
  // has focus.
  BitBtn_Save->setDefault(true);
  BitBtn_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
  BitBtn_Cancel->setAutoDefault(false);

  auto* choices = new QGridLayout;
  choices->addWidget(Label_FileFormat, 0, 0);
  choices->addWidget(ComboBox_FileFormat, 1, 0);
  choices->addWidget(Label_HashType, 0, 1);
  choices->addWidget(ComboBox_HashType, 1, 1);
  choices->setColumnStretch(0, 3);
  choices->setColumnStretch(1, 2);

  auto* pathStyle = new QHBoxLayout;
  pathStyle->addWidget(RadioButton_UseFileNameOnly);
  pathStyle->addWidget(RadioButton_UseFilePath);
  pathStyle->addWidget(RadioButton_UseRelativePath);
  pathStyle->addStretch();

  auto* target = new QHBoxLayout;
  target->setSpacing(2);
  target->addWidget(Edit_TargetPath);
  target->addWidget(SpeedButton_Browse);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn_Save);
  buttons->addWidget(BitBtn_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addSpacing(4);
  layout->addLayout(pathStyle);
  layout->addSpacing(4);
  layout->addWidget(Label_TargetPath);
  layout->addLayout(target);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(SpeedButton_Browse, &QToolButton::clicked, this, &TFormSaveLog::SpeedButton_BrowseClick);
  connect(BitBtn_Save, &QPushButton::clicked, this, &TFormSaveLog::BitBtn_SaveClick);
  // Cancel closes without writing to the settings.
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSaveLog::FormCreate() {
  // Only SFV and SUM are offered, each entry carrying its format value as data.
  for (TVerificationFormat format : {vfSFV, vfSUM})
    ComboBox_FileFormat->addItem(VerificationFormatDescription(format), static_cast<int>(format));
  ChooseEntryWithValue(ComboBox_FileFormat, static_cast<int>(Settings_.VerifyFormat));

  ListHashTypes(Settings_.HashType);

  Edit_TargetPath->setText(Settings_.FileName);
  (Settings_.UseFullPath ? RadioButton_UseFilePath : RadioButton_UseFileNameOnly)->setChecked(true);
  // Checked last, so relative paths win over the UseFullPath choice when both settings are set.
  // The radio buttons share a parent and so exclude one another.
  if (Settings_.UseRelativePath) RadioButton_UseRelativePath->setChecked(true);
}

// The automatic entry, holding htNone, comes first. Then come all hash types and the extra types
// from the settings. A chosen known type outside both is added, so the current choice can still be
// shown. A chosen value with no entry selects the automatic entry.
void TFormSaveLog::ListHashTypes(THashType chosen) {
  ComboBox_HashType->clear();
  ComboBox_HashType->addItem(RS(rs::fsavelog_shashtypeauto), static_cast<int>(htNone));
  THashTypes listed = AllHashTypes() | Settings_.MoreHashTypes;
  if (chosen > htNone && chosen <= LastKnownHashType) listed |= HashTypeBit(chosen);
  for (THashType type : HashTypesIn(listed)) ComboBox_HashType->addItem(HashTypeToName(type), type);
  ChooseEntryWithValue(ComboBox_HashType, static_cast<int>(chosen));
}

// Returns true only when accepted. Since Save rejects an empty path, true also means the target
// path is not empty.
bool TFormSaveLog::Execute() {
  // Rows chosen in the settings since the last showing join the list; the choice stays.
  ListHashTypes(SelectedHashType());
  return exec() == QDialog::Accepted;
}

TVerificationFormat TFormSaveLog::SelectedFormat() const {
  const QVariant value = ComboBox_FileFormat->currentData();
  // No current entry gives vfNone.
  return value.isValid() ? static_cast<TVerificationFormat>(value.toInt()) : vfNone;
}

THashType TFormSaveLog::SelectedHashType() const {
  const QVariant value = ComboBox_HashType->currentData();
  // No current entry gives htNone, the same value as the automatic entry.
  return value.isValid() ? static_cast<THashType>(value.toInt()) : htNone;
}

QString TFormSaveLog::TargetPath() const { return Edit_TargetPath->text(); }

// Only the file-path button counts. Names only is the case where neither this getter nor
// UseRelativePaths is true.
bool TFormSaveLog::UseFilePaths() const { return RadioButton_UseFilePath->isChecked(); }

bool TFormSaveLog::UseRelativePaths() const { return RadioButton_UseRelativePath->isChecked(); }

// An empty result means the chooser was cancelled, and the field keeps its text. LastChosenFile_
// holds only chosen files, not typed ones, and is where the next browse starts.
void TFormSaveLog::SpeedButton_BrowseClick() {
  if (!ChooseFile) return;
  const QString chosen = ChooseFile(this, LastChosenFile_);
  if (chosen.isEmpty()) return;
  LastChosenFile_ = chosen;
  Edit_TargetPath->setText(chosen);
}

// The choices are stored even when the path is empty and the dialog then rejects. Execute returns
// false in that case, but the settings already hold the choices.
void TFormSaveLog::BitBtn_SaveClick() {
  Settings_.FileName = TargetPath();
  Settings_.VerifyFormat = SelectedFormat();
  Settings_.HashType = SelectedHashType();
  Settings_.UseFullPath = UseFilePaths();
  Settings_.UseRelativePath = UseRelativePaths();
  if (TargetPath().isEmpty())
    reject();
  else
    accept();
}
