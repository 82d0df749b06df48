#pragma once
// Windows made of a plain QWidget (the text window, the log viewer) are windows to screen
// readers as well: Qt's own interface for a QWidget gives them the role "client", which
// AT-SPI shows as "filler".
//
//   TFormText::TFormText(QWidget* parent) : QWidget(parent, Qt::Window) {
//     InstallWindowAccessibility();   // once per program; later calls do nothing
void InstallWindowAccessibility();
