#pragma once
// The dialogs keep their controls to themselves; tests reach them by object name, as
// a user's tools do.
//   Child<QLineEdit>(form, "EditHashUser")->setText(...);
#include <QObject>
#include <QWidget>
#include <QtGlobal>

// The named control below the window; a missing one ends the test run at once.
template <class T = QWidget>
T* Child(const QObject& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(), name);
  return child;
}
