#pragma once
// Keyboard mnemonics for menus in any language: each entry without one gets the first
// letter (or digit) of its caption that no other entry of its menu uses, a word's first
// letter preferred, so that translations need not carry the "&" themselves. Letters a
// caption already marks, its own or a translator's, are kept and counted as taken.
//
//   AssignMnemonics(menuBar());  // the menu titles, then every entry of each menu
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

// The caption with "&" before the chosen letter; unchanged when it has a mnemonic,
// is empty, or has no free letter. taken: lower-case letters in use; the new one joins.
QString WithMnemonic(const QString& caption, QString& taken);
// The marked letter in lower case, or an empty string.
QString MnemonicOf(const QString& caption);

// The menus' entries, each menu on its own (an entry shared with a pop-up menu keeps
// the letter of the first menu that has it).
void AssignMnemonics(const QList<QAction*>& entries);
void AssignMnemonics(QMenu* menu);
// The titles of the bar's menus, then each menu's entries.
void AssignMnemonics(QMenuBar* bar);
