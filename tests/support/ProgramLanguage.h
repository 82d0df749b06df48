#pragma once
// The tests that look at windows in each of the program's languages: the shipped
// catalogue data/Languages/digrex.<code>.po and its reading direction, set as start-up
// sets them, and undone when the object goes.
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTest>

#include "i18n/ResourceStrings.h"
#include "i18n/Translator.h"

// The data rows of such a test: English (no catalogue), German and Hebrew.
inline void AddProgramLanguageRows() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<Qt::LayoutDirection>("direction");
  QTest::newRow("English") << QString() << Qt::LeftToRight;
  QTest::newRow("German") << QStringLiteral("de") << Qt::LeftToRight;
  QTest::newRow("Hebrew") << QStringLiteral("he") << Qt::RightToLeft;
}

class TProgramLanguage {
 public:
  // code: empty for English.
  TProgramLanguage(const QString& code, Qt::LayoutDirection direction) {
    if (!code.isEmpty()) {
      const QString catalogue = qEnvironmentVariable("DIGREX_TEST_SUPPORT") +
                                QStringLiteral("/../../data/Languages/digrex.%1.po").arg(code);
      Loaded = QFileInfo::exists(catalogue);
      if (Loaded) SetupTranslation(catalogue);
    }
    QGuiApplication::setLayoutDirection(direction);
  }
  ~TProgramLanguage() {
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    RemoveTranslations();
    ResetResourceStrings();
  }
  TProgramLanguage(const TProgramLanguage&) = delete;
  TProgramLanguage& operator=(const TProgramLanguage&) = delete;

  bool Loaded = true;  // false when the catalogue is missing
};
