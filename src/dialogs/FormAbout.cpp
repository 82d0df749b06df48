/*
 * Builds the about dialog in code. BuildControls makes the widgets with their object names and
 * English captions. TranslateForm then runs over the form, and FormCreate runs after it, appending
 * the version and date to the labels' texts as they stand by then. The header panel has an event
 * filter, so a right click on it copies BuildIdentification to the clipboard.
 */
#include "dialogs/FormAbout.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/FormTranslation.h"
#include "widgets/ProgramIcon.h"
#include "util/Version.h"
#include "widgets/FormLocationWidget.h"

namespace {

// The build date as year-month-day, e.g. 2016-12-04.
QString BuildDateText() { return GetBuildDate().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
  BuildControls();
  TranslateForm(this);
  FormCreate();
  // Runs last, once every control and text is in place.
  KeepWithinScreen(this);
}

QString TFormAbout::BuildIdentification() {
  // The product name, a blank, the version, then the date in parentheses, e.g. "<name> 3.3
  // (2016-12-04)".
  return ProductName() + QLatin1Char(' ') + GetVersionText() + QStringLiteral(" (") + BuildDateText() +
         QLatin1Char(')');
}

void TFormAbout::BuildControls() {
  setObjectName(QStringLiteral("FormAbout"));
  setWindowTitle(QStringLiteral("About"));
  // Only a title and a close button are asked for, with a fixed size on Windows and no minimise or
  // maximise hint.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Not modal, so the main window stays usable while the dialog is open.
  setModal(false);

  Panel_Header = new QFrame(this);
  Panel_Header->setObjectName(QStringLiteral("Panel_Header"));
  Panel_Header->setFrameShape(QFrame::NoFrame);
  Panel_Header->setAutoFillBackground(true);
  // The palette's field colour: white in a light theme, and no glaring panel in a dark one.
  Panel_Header->setBackgroundRole(QPalette::Base);
  // Sends the header's events through eventFilter below, where right clicks are caught.
  Panel_Header->installEventFilter(this);

  Image_Icon = new QLabel(Panel_Header);
  Image_Icon->setObjectName(QStringLiteral("Image_Icon"));
  Image_Icon->setAlignment(Qt::AlignCenter);
  Image_Icon->setAccessibleName(ProductName());
  const QIcon appIcon = QGuiApplication::windowIcon();
  // When the application has no window icon, one is drawn at 64 pixels. Either way the screen's
  // pixel ratio is used, so it stays sharp.
  Image_Icon->setPixmap(appIcon.isNull() ? DrawProgramIcon(64, devicePixelRatioF())
                                         : appIcon.pixmap(QSize(64, 64), devicePixelRatioF()));

  Label_Title = new QLabel(Panel_Header);
  Label_Title->setObjectName(QStringLiteral("Label_Title"));
  Label_Title->setAlignment(Qt::AlignCenter);
  QFont titleFont = Label_Title->font();
  titleFont.setPixelSize(28);
  titleFont.setBold(true);
  Label_Title->setFont(titleFont);

  // Captions only: FormCreate appends the version and date to them.
  Label_Version = new QLabel(QStringLiteral("Version:"), Panel_Header);
  Label_Version->setObjectName(QStringLiteral("Label_Version"));
  Label_Version->setAlignment(Qt::AlignCenter);
  Label_Date = new QLabel(QStringLiteral("Date:"), Panel_Header);
  Label_Date->setObjectName(QStringLiteral("Label_Date"));
  Label_Date->setAlignment(Qt::AlignCenter);

  auto* header = new QVBoxLayout(Panel_Header);
  header->setContentsMargins(24, 20, 24, 20);
  header->setSpacing(4);
  header->addWidget(Image_Icon);
  header->addWidget(Label_Title);
  header->addSpacing(4);
  header->addWidget(Label_Version);
  header->addWidget(Label_Date);

  Bevel_Header = new QFrame(this);
  Bevel_Header->setObjectName(QStringLiteral("Bevel_Header"));
  Bevel_Header->setFrameShape(QFrame::HLine);
  Bevel_Header->setFrameShadow(QFrame::Sunken);

  BitBtn_Close = new QPushButton(QStringLiteral("Close"), this);
  BitBtn_Close->setObjectName(QStringLiteral("BitBtn_Close"));
  // The default button, so Enter closes the dialog too.
  BitBtn_Close->setDefault(true);
  connect(BitBtn_Close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 12, 12, 0);
  buttons->addStretch();
  buttons->addWidget(BitBtn_Close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(0);
  layout->addWidget(Panel_Header);
  layout->addWidget(Bevel_Header);
  layout->addLayout(buttons);
  // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Keeps a short title from making the window narrow.
  Panel_Header->setMinimumWidth(280);
}

void TFormAbout::FormCreate() {
  Label_Title->setText(ProductName());
  // Appended to the label's text as it stands after TranslateForm, e.g. "Version: 3.3".
  Label_Version->setText(Label_Version->text() + QLatin1Char(' ') + GetVersionText());
  Label_Date->setText(Label_Date->text() + QLatin1Char(' ') + BuildDateText());
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  // Releases over the labels reach the header too, since labels pass mouse events on.
  if (watched == Panel_Header && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    QGuiApplication::clipboard()->setText(BuildIdentification());
    // Consumed here, so the panel itself does not handle the release.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
