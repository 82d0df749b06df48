// How the main window looks: coloured texts that read on light and dark palettes alike,
// the progress bar in both reading directions, the pictures of the digest rows, and
// status panels that fit a larger font.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/TimeLeft.h"
#include "support/Palettes.h"
#include "support/ProgramLanguage.h"
#include "widgets/Contrast.h"
#include "widgets/Icons.h"
#include "widgets/ProgressBar.h"

namespace {

// Pixels of the image within tolerance (the sum of the channels' differences) of colour.
int PixelsNear(const QImage& image, const QColor& colour, int tolerance) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <=
          tolerance)
        ++count;
    }
  }
  return count;
}

// Pixels of the image far darker (or far lighter) than the middle grey: text ink.
int InkPixels(const QImage& image, bool darkInk) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int lightness = image.pixelColor(x, y).lightness();
      if (darkInk ? lightness < 90 : lightness > 170) ++count;
    }
  }
  return count;
}

void AddDirectionRows() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void AddPaletteRows() {
  QTest::addColumn<QPalette>("first");
  QTest::addColumn<QPalette>("then");
  QTest::newRow("light") << LightPalette() << LightPalette();
  QTest::newRow("dark") << DarkPalette() << DarkPalette();
  QTest::newRow("light, then a dark theme") << LightPalette() << DarkPalette();
}

// The window made under the row's first palette, then shown under its second one.
std::unique_ptr<TTestWindow> WindowOfPaletteRow() {
  QFETCH(QPalette, first);
  QFETCH(QPalette, then);
  QApplication::setPalette(first);
  auto window = std::make_unique<TTestWindow>(QStringList(), false);
  QApplication::setPalette(then);
  QCoreApplication::processEvents();
  return window;
}

}  // namespace

class TestMainWindowLooks : public QObject {
  Q_OBJECT

 private slots:
  // The desktop's icon theme, as start-up finds it.
  void initTestCase() { SetupIconTheme(); }

  void cleanup() {
    QApplication::setPalette(LightPalette());
    QApplication::setFont(QFont());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  }

  // Every coloured text of the window against its own background: WCAG's 4.5 or more.
  void colouredTextsReadOnLightAndDarkPalettes_data() { AddPaletteRows(); }
  void colouredTextsReadOnLightAndDarkPalettes() {
    QFETCH(QPalette, then);
    const std::unique_ptr<TTestWindow> window = WindowOfPaletteRow();
    TTestWindow& w = *window;
    auto* hints = w.Find<QWidget>(QStringLiteral("Panel_StartHints"));
    for (const char* name : {"Panel_DragAndDrop_Caption", "Panel_HoldControl_Caption"}) {
      auto* caption = w.Find<QLabel>(QString::fromLatin1(name));
      const double ratio = ContrastRatio(caption->palette().color(QPalette::WindowText),
                                         hints->palette().color(QPalette::Window));
      QVERIFY2(ratio >= MinimumTextContrast, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(ratio)));
    }
    // The hints still lie on the colour of a text box.
    QCOMPARE(hints->palette().color(QPalette::Window), then.color(QPalette::Base));
    const QPalette list = w.Find<QListView>(QStringLiteral("ListBox_Messages"))->palette();
    for (const TMessageKind kind : {mkDetail, mkWarning, mkError}) {
      const double ratio =
          ContrastRatio(TMessageItemDelegate::TextColor(kind, list), TMessageItemDelegate::BackgroundColor(kind, list));
      QVERIFY2(ratio >= MinimumTextContrast, qPrintable(QStringLiteral("kind %1: %2").arg(kind).arg(ratio)));
    }
    // Warnings and errors keep colours of their own.
    QVERIFY(TMessageItemDelegate::BackgroundColor(mkWarning, list) != TMessageItemDelegate::BackgroundColor(mkDetail, list));
    auto* bar = w.Find<TProgressBar>(QStringLiteral("ProgressBar"));
    QVERIFY(ContrastRatio(bar->TextColorOnTrack(), bar->TrackColor()) >= MinimumTextContrast);
    QVERIFY(ContrastRatio(bar->TextColorOnChunk(), bar->palette().color(QPalette::Highlight)) >= MinimumTextContrast);
  }

  // "4% · 2 min 0 s left" shows in every language, Hebrew's right to left included.
  void progressBarTextShowsInEveryLanguage_data() { AddProgramLanguageRows(); }
  void progressBarTextShowsInEveryLanguage() {
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    const TProgramLanguage program(language, direction);
    QVERIFY(program.Loaded);
    TTestWindow w({}, false);
    auto* bar = w.Find<QProgressBar>(QStringLiteral("ProgressBar"));
    bar->resize(400, bar->height());
    const QImage empty = bar->grab().toImage();
    TTimeLeft timeLeft;
    timeLeft.Start(0);
    bar->setValue(4);
    bar->setFormat(timeLeft.Text(4, 5000));
    bar->setTextVisible(true);
    const QImage shown = bar->grab().toImage();
    // Dark letters on the light track: far more dark pixels than the bar has without text.
    const int ink = InkPixels(shown, true) - InkPixels(empty, true);
    QVERIFY2(ink > 60, qPrintable(QStringLiteral("%1 pixels of text").arg(ink)));
  }

  // At 0 the bar shows no chunk, not even a sliver at its reading start, and its track is
  // not the white of an empty text box.
  void idleProgressBarShowsATrackOnly_data() { AddDirectionRows(); }
  void idleProgressBarShowsATrackOnly() {
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    TTestWindow w({}, false);
    auto* bar = w.Find<QProgressBar>(QStringLiteral("ProgressBar"));
    bar->resize(300, bar->height());
    const QImage idle = bar->grab().toImage();
    QCOMPARE(PixelsNear(idle, bar->palette().color(QPalette::Highlight), 60), 0);
    const QColor middle = idle.pixelColor(idle.width() / 2, idle.height() / 2);
    QVERIFY2(middle != bar->palette().color(QPalette::Base), qPrintable(middle.name()));
    // Once under way, the chunk grows from where reading starts.
    bar->setValue(50);
    const QImage half = bar->grab().toImage();
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const int startX = direction == Qt::LeftToRight ? 5 : half.width() - 6;
    QVERIFY(PixelsNear(half.copy(startX, 0, 1, half.height()), highlight, 60) > 0);
    QCOMPARE(PixelsNear(half.copy(half.width() - 1 - startX, 0, 1, half.height()), highlight, 60), 0);
  }

  // The select-only arrow points at its tick box: right to left, the other way round.
  void selectArrowsPointAtTheirTickBoxes() {
    QImage arrows[2];
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      QGuiApplication::setLayoutDirection(direction);
      TTestWindow w({}, false);
      auto* select = RowControl<QToolButton>(w, "SB_Select", htMD5);
      arrows[direction] = select->icon().pixmap(QSize(16, 16)).toImage();
    }
    QVERIFY(arrows[Qt::LeftToRight] != arrows[Qt::LeftToRight].mirrored(true, false));
    QCOMPARE(arrows[Qt::RightToLeft], arrows[Qt::LeftToRight].mirrored(true, false));
  }

  // The copy and compare pictures of an enabled row stand out from the window as WCAG
  // asks of pictures (3:1), on light and dark themes, and look unlike their disabled state.
  void rowPicturesLookEnabled_data() { AddPaletteRows(); }
  void rowPicturesLookEnabled() {
    const std::unique_ptr<TTestWindow> window = WindowOfPaletteRow();
    TTestWindow& w = *window;
    for (const char* prefix : {"SB_Copy", "SB_Compare", "SB_Select"}) {
      auto* button = RowControl<QToolButton>(w, prefix, htSHA1);
      const QImage normal = button->icon().pixmap(QSize(16, 16), QIcon::Normal).toImage();
      const QImage disabled = button->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
      QVERIFY(normal != disabled);
      // The ink: the most opaque pixels of the picture, against the window colour.
      QColor ink;
      int alpha = 0;
      for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
          if (normal.pixelColor(x, y).alpha() > alpha) {
            alpha = normal.pixelColor(x, y).alpha();
            ink = normal.pixelColor(x, y);
          }
      ink.setAlpha(255);
      const double ratio = ContrastRatio(ink, button->palette().color(QPalette::Window));
      QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1: %2 on %3 is %4").arg(QLatin1String(prefix),
                   ink.name(), button->palette().color(QPalette::Window).name()).arg(ratio)));
    }
  }

  // Message lines keep off the list's edges, right to left too: no letter is cut.
  void messageTextKeepsOffTheEdges_data() { AddDirectionRows(); }
  void messageTextKeepsOffTheEdges() {
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.Messages()->AddMessage(mkWarning, QStringLiteral("File not found"));
    w.Messages()->AddMessageDetail(QStringLiteral("/tmp/Digrex samples/missing.iso"));
    QTRY_VERIFY(f.MessagesVisible());
    auto* list = w.Find<QListView>(QStringLiteral("ListBox_Messages"));
    QTest::qWait(100);
    const QImage image = list->viewport()->grab().toImage();
    const int rows = list->visualRect(list->model()->index(1, 0)).bottom();
    for (const int x : {0, 1, image.width() - 2, image.width() - 1})
      QCOMPARE(InkPixels(image.copy(x, 0, 1, rows), true), 0);
    QVERIFY(InkPixels(image.copy(0, 0, image.width(), rows), true) > 100);
  }

  // A larger system font widens the status panels: "100%", a speed and a count read whole.
  void statusPanelsFitALargerFont() {
    QFont big = QApplication::font();
    big.setPixelSize(24);
    QApplication::setFont(big);
    TTestWindow w({}, false);
    TFormMain& f = *w.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.SetProgress(100);
    f.SetSpeed(5000000);
    for (int i = 0; i < 3; ++i) SharedFileQueue.Push(QStringLiteral("/q%1").arg(i));
    f.UpdateFileCount();
    SharedFileQueue.Clear();
    TStatusBar* bar = w.StatusBar();
    for (const int panel : {2, 3, 4}) {
      const QString text = bar->PanelText(panel);
      const int room = bar->PanelRect(panel).width() - 8;
      QCOMPARE(bar->fontMetrics().elidedText(text, Qt::ElideRight, room), text);
    }
  }
};

QTEST_MAIN(TestMainWindowLooks)
#include "test_mainwindow_looks.moc"
