/*
 * Finds and assigns keyboard mnemonics for menus. MnemonicOf reads the letter after a single "&".
 * WithMnemonic inserts an "&" before the first free letter, recording it in a shared taken string.
 * AssignMnemonics first gathers every letter already marked, then fills the unmarked entries in
 * order, so later entries avoid letters that earlier ones took.
 */
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QString MnemonicOf(const QString& caption) {
  // Stopping one short ignores a trailing "&". Example: "Save &&As &Copy" skips the "&&" pair and
  // returns "c".
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toLower();
    ++i;  // "&&" is a plain "&"
  }
  return {};
}

QString WithMnemonic(const QString& caption, QString& taken) {
  if (caption.isEmpty()) return caption;
  const QString own = MnemonicOf(caption);
  if (!own.isEmpty()) {
    taken += own;
    return caption;
  }
  // Word starts first, then any letter or digit; an "&&" pair is skipped whole.
  for (const bool wordStartsOnly : {true, false}) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const QChar c = caption[i];
      if (c == u'&') {
        ++i;
        continue;
      }
      if (!c.isLetterOrNumber() || taken.contains(c.toLower())) continue;
      // Example: with "f" taken, "File Info" takes the "I" that starts "Info" in the first pass
      // and yields "File &Info".
      if (wordStartsOnly && i > 0 && caption[i - 1].isLetterOrNumber()) continue;
      taken += c.toLower();
      return caption.left(i) + u'&' + caption.mid(i);
    }
  }
  return caption;
}

void AssignMnemonics(const QList<QAction*>& entries) {
  QString taken;
  // The marks that are there already count first, wherever they stand.
  for (const QAction* entry : entries) {
    if (!entry->isSeparator()) taken += MnemonicOf(entry->text());
  }
  for (QAction* entry : entries) {
    if (entry->isSeparator() || !MnemonicOf(entry->text()).isEmpty()) continue;
    entry->setText(WithMnemonic(entry->text(), taken));
  }
}

void AssignMnemonics(QMenu* menu) { AssignMnemonics(menu->actions()); }

// Titles and each menu get separate taken sets, so a menu's entry may repeat its own title's
// letter.
void AssignMnemonics(QMenuBar* bar) {
  AssignMnemonics(bar->actions());
  for (QAction* title : bar->actions()) {
    if (QMenu* menu = title->menu()) AssignMnemonics(menu);
  }
}
