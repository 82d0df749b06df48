// The status bar in a right-to-left window: panels laid out from the right, hit tests
// that follow them, the status text at the reading start, numbers still left to right.
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <QIcon>
#include <QPixmap>

#include "app/StatusBar.h"
#include "support/TextInk.h"

namespace {

// The panels of the main window: two pictures, three centred texts and the status text.
const QList<TStatusBar::TPanel> Panels{{30, Qt::AlignCenter, {}, true}, {30, Qt::AlignCenter, {}, true},
                                       {70, Qt::AlignCenter},           {100, Qt::AlignCenter},
                                       {50, Qt::AlignCenter},           {-1, Qt::AlignLeft}};

}  // namespace

class TestStatusBar : public QObject {
  Q_OBJECT

 private slots:
  void panelOrderIsMirroredRightToLeft_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QList<int>>("lefts");  // of panels 0 to 5 in a bar 500 wide
    QTest::newRow("left to right") << Qt::LeftToRight << QList<int>{0, 30, 60, 130, 230, 280};
    QTest::newRow("right to left") << Qt::RightToLeft << QList<int>{470, 440, 370, 270, 220, 0};
  }
  void panelOrderIsMirroredRightToLeft() {
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QList<int>, lefts);
    QGuiApplication::setLayoutDirection(direction);  // as start-up does, before any window
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    TStatusBar bar;
    bar.SetPanels(Panels);
    bar.resize(500, 22);
    QCOMPARE(bar.PanelWidths(), QList<int>({30, 30, 70, 100, 50, 220}));
    for (int i = 0; i < bar.PanelCount(); ++i) {
      QCOMPARE(bar.PanelRect(i).left(), lefts[i]);
      // The hit test finds each panel at both of its edges and nowhere else.
      QCOMPARE(StatusPanelAt(&bar, lefts[i], 5), i);
      QCOMPARE(StatusPanelAt(&bar, lefts[i] + bar.PanelWidths()[i] - 1, 5), i);
    }
    QCOMPARE(StatusPanelAt(&bar, 500, 5), -1);
    QCOMPARE(StatusPanelAt(&bar, -1, 5), -1);
  }

  // The status text starts where reading starts; a speed reads "4.77 MB/s" both ways.
  void textsInARightToLeftBar() {
    QImage images[2];
    QRect speed[2];
    QRect status[2];
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QGuiApplication::setLayoutDirection(direction);
      const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
      TStatusBar bar;
      bar.SetPanels(Panels);
      bar.resize(500, 22);
      bar.SetPanelText(3, QStringLiteral("4.77 MB/s"));
      bar.SetPanelText(5, QStringLiteral("Working..."));
      images[direction] = bar.grab().toImage();
      speed[direction] = bar.PanelRect(3).adjusted(2, 2, -2, -2);
      status[direction] = bar.PanelRect(5).adjusted(2, 2, -2, -2);
    }
    const QImage& ltr = images[Qt::LeftToRight];
    const QImage& rtl = images[Qt::RightToLeft];
    QCOMPARE(rtl.copy(speed[Qt::RightToLeft]), ltr.copy(speed[Qt::LeftToRight]));
    const QRect& left = status[Qt::LeftToRight];
    const QRect& right = status[Qt::RightToLeft];
    QVERIFY(InkCentre(ltr, left) >= 0 && InkCentre(ltr, left) < left.center().x());
    QVERIFY(InkCentre(rtl, right) > right.center().x());
  }

  // A panel is as wide as its design or its sample needs in the bar's font: with a large
  // system font "100%" still reads whole, not "10…".
  void panelsWidenForTheirSamplesInALargeFont() {
    for (const int pixels : {9, 30}) {
      TStatusBar bar;
      QFont font = bar.font();
      font.setPixelSize(pixels);
      bar.setFont(font);
      bar.SetPanels({{30, Qt::AlignCenter, {}, true}, {50, Qt::AlignCenter, QStringLiteral("100%")}, {-1, Qt::AlignLeft}});
      bar.resize(bar.sizeHint().width() + 100, bar.sizeHint().height());
      bar.SetPanelText(1, QStringLiteral("100%"));
      const QRect inner = bar.PanelRect(1).adjusted(4, 0, -4, 0);
      QCOMPARE(bar.fontMetrics().elidedText(QStringLiteral("100%"), Qt::ElideRight, inner.width()), QStringLiteral("100%"));
      QVERIFY(bar.PanelWidths()[1] >= 50);
      QVERIFY(bar.height() >= bar.fontMetrics().height());
      QVERIFY(bar.IconSize() <= bar.PanelWidths()[0]);
    }
  }

  // The bar draws a picture panel's picture itself, centred in the panel.
  void picturePanelsShowTheirPicture() {
    TStatusBar bar;
    bar.SetPanels(Panels);
    bar.resize(500, 22);
    QPixmap square(16, 16);
    square.fill(Qt::red);
    bar.SetPanelIcon(1, QIcon(square), QStringLiteral("Warnings"));
    QTRY_VERIFY(bar.accessibleDescription().contains(QStringLiteral("Warnings")));
    const QImage image = bar.grab().toImage();
    const QRect panel = bar.PanelRect(1);
    QCOMPARE(image.pixelColor(panel.center()), QColor(Qt::red));
    QVERIFY(image.pixelColor(bar.PanelRect(0).center()) != QColor(Qt::red));
  }
};

QTEST_MAIN(TestStatusBar)
#include "test_statusbar.moc"
