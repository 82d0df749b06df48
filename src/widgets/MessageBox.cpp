/*
 * Routes every modal message through one handler slot. ShowMessageBox packs its arguments into a
 * request, titled with the application's display name. If a handler is installed, the request goes
 * to it; otherwise a real QMessageBox is built and run. SetMessageBoxHandler swaps the slot and
 * hands back the old handler. TMessageBoxCapture installs a recording handler while it lives and
 * puts the displaced one back when destroyed, so nested captures must end in reverse order of
 * creation.
 */
#include "widgets/MessageBox.h"

#include <QGuiApplication>

namespace {

TMessageBoxHandler& InstalledHandler() {
  // A function-local static, so the slot exists on first use whatever the order of static
  // initialisation; it stays empty until a handler is set.
  static TMessageBoxHandler handler;
  return handler;
}

QMessageBox::Icon IconOf(TMessageBoxKind kind) {
  switch (kind) {
    case TMessageBoxKind::Warning:
      return QMessageBox::Warning;
    case TMessageBoxKind::Error:
      return QMessageBox::Critical;
    case TMessageBoxKind::Confirmation:
      return QMessageBox::Question;
    case TMessageBoxKind::Information:
      break;
  }
  // Information, and any value no case returns for, falls through to the plain information icon.
  return QMessageBox::Information;
}

QMessageBox::StandardButton ShowRealBox(QWidget* parent, const TMessageBoxRequest& request) {
  // The texts carry CR LF line breaks; a label wants plain LF.
  QString text = request.Text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(IconOf(request.Kind), request.Title, text, request.Buttons, parent);
  box.setTextFormat(Qt::PlainText);
  if (request.DefaultButton != QMessageBox::NoButton) box.setDefaultButton(request.DefaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, TMessageBoxKind kind, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
  TMessageBoxRequest request;
  request.Kind = kind;
  request.Title = QGuiApplication::applicationDisplayName();
  request.Text = text;
  request.Buttons = buttons;
  request.DefaultButton = defaultButton;
  // An empty std::function tests false, so with no handler installed the real box is shown.
  if (const TMessageBoxHandler& handler = InstalledHandler()) return handler(request);
  return ShowRealBox(parent, request);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
  TMessageBoxHandler previous = std::move(InstalledHandler());
  InstalledHandler() = std::move(handler);
  return previous;
}

TMessageBoxCapture::TMessageBoxCapture(QMessageBox::StandardButton answer) : Answer(answer) {
  // The handler captures this; copying is deleted, so the pointer stays valid. Answer is read at
  // each call, so a test may change it between boxes.
  Previous_ = SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
    Boxes.push_back(request);
    return Answer;
  });
}

TMessageBoxCapture::~TMessageBoxCapture() { SetMessageBoxHandler(std::move(Previous_)); }
