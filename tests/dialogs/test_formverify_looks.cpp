// How the verify window reads: status colours and pictures on light and dark
// palettes, names for screen readers, digests in one letter case, and names
// too long to shape whole.
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "dialogs/FormVerify.h"
#include "dialogs/VerifyTableModel.h"
#include "widgets/Contrast.h"

namespace {

// Unlike Child in the other files, this returns null when the model is missing instead of ending
// the run.
TVerifyTableModel* Model(const QWidget& form) {
  return form.findChild<TVerifyTableModel*>(QStringLiteral("VerifyTableModel"));
}

TVerifyRow MakeRow(int line, TVerifyStatus status, const QString& name, const QString& expected = {},
                   const QString& computed = {}) {
  TVerifyRow row;
  row.LineNumber = line;
  row.Status = status;
  row.Name = name;
  // Every row is built with SHA256 as its only candidate type.
  row.Candidates = HashTypeBit(htSHA256);
  row.Expected = expected;
  row.Computed = computed;
  return row;
}

// The mean colour of a picture's opaque pixels, its marks in the background's colour left out.
QColor InkOf(const QIcon& icon, const QColor& background) {
  // The icon is rendered at 16×16 and converted to ARGB32 so pixelColor gives each pixel's alpha.
  const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  double r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Pixels under alpha 200, or exactly the background colour, are left out. If none remain,
      // the result is an invalid colour, which the check below counts as a failure.
      if (c.alpha() < 200 || c.rgb() == background.rgb()) continue;
      r += c.red(), g += c.green(), b += c.blue(), ++n;
    }
  return n > 0 ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

QPalette MakePalette(const QColor& base, const QColor& text) {
  QPalette palette = QApplication::palette();
  // Both the view roles and the window roles get the colours, so cells and labels share one
  // palette.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) palette.setColor(role, base);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) palette.setColor(role, text);
  return palette;
}

}  // namespace

class TestFormVerifyLooks : public QObject {
  Q_OBJECT

 private slots:
  void statusesReadOnLightAndDark_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x2b, 0x2b, 0x2b) << QColor(0xee, 0xee, 0xee);
  }
  void statusesReadOnLightAndDark() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    TFormVerify form;
    // The palette is set before the colours are read: the status colours must follow the window's
    // palette.
    form.setPalette(MakePalette(base, text));
    TVerifyTableModel* model = Model(form);
    std::vector<TVerifyRow> rows;
    // One row for each status value from 0 up to StatusCount - 1, with line numbers from 1.
    for (int s = 0; s < TVerifyTableModel::StatusCount; ++s) rows.push_back(MakeRow(s + 1, TVerifyStatus(s), "f"));
    model->Append(rows);
    for (int r = 0; r < model->rowCount(); ++r) {
      const QModelIndex cell = model->index(r, TVerifyTableModel::ColumnStatus);
      const QColor ink = cell.data(Qt::ForegroundRole).value<QColor>();
      // Both the text colour and the icon's ink must reach the minimum contrast against the
      // background.
      QVERIFY2(ContrastRatio(ink, base) >= MinimumTextContrast, qPrintable(cell.data().toString()));
      const QColor picture = InkOf(cell.data(Qt::DecorationRole).value<QIcon>(), base);
      QVERIFY2(picture.isValid() && ContrastRatio(picture, base) >= MinimumTextContrast,
               qPrintable(cell.data().toString() + " " + picture.name()));
    }
  }

  // Every control that takes the focus or shows a result has a name, and the
  // window is a window, not a "filler".
  void everyControlHasAnAccessibleName() {
    TFormVerify form;
    form.show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* widget : widgets) {
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(widget);
      // Hidden widgets, and widgets that neither take focus nor show a result, are skipped.
      if (item == nullptr || !widget->isVisibleTo(&form)) continue;
      const QAccessible::Role role = item->role();
      const bool result =
          role == QAccessible::StaticText || role == QAccessible::ProgressBar || role == QAccessible::Table;
      if (!item->state().focusable && !result) continue;
      ++checked;
      QVERIFY2(!item->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
    }
    // At least ten must be checked, so the test can't pass by finding nothing.
    QVERIFY(checked >= 10);
  }

  // Expected and Computed of one row in one case: upper only where the list wrote upper.
  void digestsInOneCase() {
    TVerifyTableModel model;
    const QString lower = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const QString upper = lower.toUpper();
    const QString other = QStringLiteral("0000000000000000000000000000000000000000000000000000000000000ABC");
    // Row a lists lower and computes upper, row b the reverse, and row c fails against a digest
    // with upper-case letters.
    model.Append({MakeRow(1, TVerifyStatus::Ok, "a", lower, upper), MakeRow(2, TVerifyStatus::Ok, "b", upper, lower),
                  MakeRow(3, TVerifyStatus::Failed, "c", lower, other)});
    const auto cell = [&model](int row, int column) { return model.index(row, column).data().toString(); };
    // The shown Computed follows the case of Expected: lower for row a, upper for row b, and lower
    // for row c because its list wrote lower.
    QCOMPARE(cell(0, TVerifyTableModel::ColumnComputed), lower);
    QCOMPARE(cell(1, TVerifyTableModel::ColumnComputed), upper);
    QCOMPARE(cell(1, TVerifyTableModel::ColumnExpected), upper);
    QCOMPARE(cell(2, TVerifyTableModel::ColumnComputed), other.toLower());
    QCOMPARE(model.Row(0).Computed, upper);  // stored as it was produced
    QCOMPARE(model.Row(2).Computed, other);
  }

  // A name of millions of characters shows its two ends; the report keeps it whole.
  void hugeNamesShowTheirEnds() {
    TVerifyTableModel model;
    // 5 + 2,000,000 + 3 = 2,000,008 characters in all.
    const QString name = QStringLiteral("start") + QString(2'000'000, u'é') + QStringLiteral("end");
    model.Append({MakeRow(1, TVerifyStatus::NotUnderstood, name), MakeRow(2, TVerifyStatus::Missing, name)});
    for (int r = 0; r < 2; ++r) {
      const QString shown = model.index(r, TVerifyTableModel::ColumnName).data().toString();
      // The limit is MaxCellChars plus the one ellipsis character.
      QVERIFY(shown.size() <= TVerifyTableModel::MaxCellChars + 1);
      QVERIFY(shown.startsWith("startéé") && shown.endsWith("éééend") && shown.contains(QChar(0x2026)));
    }
    // The row itself keeps the whole name.
    QCOMPARE(model.Row(1).Name, name);
    model.Append({[&] {
      TVerifyRow row = MakeRow(3, TVerifyStatus::Missing, name);
      row.Verdict = QStringLiteral("FAILED open or read");
      return row;
    }()});
    // Only the third row has a verdict, so it alone gives a report line, with the name in full.
    QCOMPARE(model.ReportText(), name + QStringLiteral(": FAILED open or read\n"));
  }
};

QTEST_MAIN(TestFormVerifyLooks)
#include "test_formverify_looks.moc"
