// The message-box wrapper, ShellOpen, the pictures drawn by the program, and the
// disabled and mirrored looks of icons.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DialogChild.h"
#include "dialogs/MatchPictures.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramIcon.h"
#include "widgets/Shell.h"

namespace {

// Opens nothing; keeps the addresses asked for and answers with Result.
struct TShellRecorder {
  // The handler captures this, so the recorder must stay at its address while installed. Result is
  // read at each call, so changing it after construction takes effect.
  TShellRecorder() {
    Previous = SetShellOpenHandler([this](const QUrl& url) {
      Urls << url;
      return Result;
    });
  }
  // Restoring the previous handler on destruction keeps one test's recorder from answering in
  // another test.
  ~TShellRecorder() { SetShellOpenHandler(std::move(Previous)); }
  QList<QUrl> Urls;
  bool Result = true;
  TShellOpenHandler Previous;
};

// The picture is converted to an image, so x and y are in device pixels, not device-independent
// units.
QColor Pixel(const QPixmap& pixmap, int x, int y) { return pixmap.toImage().pixelColor(x, y); }

// The summed opacity of the picture's pixels.
double Opacity(const QImage& image) {
  // Each pixel adds its alpha as a fraction: a fully opaque pixel adds 1, a half-transparent one
  // 0.5, so 10 of each sum to 15.
  double sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) sum += image.pixelColor(x, y).alphaF();
  }
  return sum;
}

// Each colour test requires full opacity, so semi-transparent edge pixels never count as the
// colour.
bool IsWhite(const QColor& c) { return c.alpha() == 255 && c.red() > 240 && c.green() > 240 && c.blue() > 240; }
bool IsGreen(const QColor& c) { return c.alpha() == 255 && c.green() > 120 && c.red() < 100 && c.blue() < 100; }
bool IsRed(const QColor& c) { return c.alpha() == 255 && c.red() > 180 && c.green() < 80 && c.blue() < 80; }

}  // namespace

class TestFormHelpers : public QObject {
  Q_OBJECT

 private slots:
  void messageBoxesAreAnsweredByTheInstalledHandler() {
    // The capture answers No, so this shows the handler's answer wins over the default button Yes.
    TMessageBoxCapture boxes(QMessageBox::No);
    const auto answer = ShowMessageBox(nullptr, TMessageBoxKind::Confirmation, QStringLiteral("Go on?\r\nReally?"),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    const TMessageBoxRequest& box = boxes.Boxes[0];
    QCOMPARE(box.Kind, TMessageBoxKind::Confirmation);
    // The request records the text as passed, CRLFs included. Only the real box converts them.
    QCOMPARE(box.Text, QStringLiteral("Go on?\r\nReally?"));
    QCOMPARE(box.Buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.DefaultButton, QMessageBox::Yes);
    // With no title given, the title is the application's display name.
    QCOMPARE(box.Title, QGuiApplication::applicationDisplayName());
  }

  void captureRestoresTheHandlerBefore() {
    TMessageBoxCapture outer(QMessageBox::Ok);
    {
      // Only the innermost capture records. On leaving the block, the outer capture is restored as
      // the handler.
      TMessageBoxCapture inner(QMessageBox::Cancel);
      QCOMPARE(ShowMessageBox(nullptr, TMessageBoxKind::Error, QStringLiteral("inner")), QMessageBox::Cancel);
    }
    QCOMPARE(ShowMessageBox(nullptr, TMessageBoxKind::Error, QStringLiteral("outer")), QMessageBox::Ok);
    // The inner box never reaches the outer capture, so it holds one request.
    QCOMPARE(outer.Boxes.size(), size_t(1));
    QCOMPARE(outer.Boxes[0].Text, QStringLiteral("outer"));
  }

  void realBoxShowsTheTextWithPlainLineBreaks() {
    // Without a handler a real box appears; close it from the event loop.
    QString shownText;
    // A zero-delay timer fires once the modal box's event loop runs. It reads the shown text and
    // clicks Ok so that ShowMessageBox returns.
    QTimer::singleShot(0, this, [&shownText] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          shownText = box->text();
          box->button(QMessageBox::Ok)->click();
        }
      }
    });
    QCOMPARE(ShowMessageBox(nullptr, TMessageBoxKind::Warning, QStringLiteral("a\r\n\r\nb")), QMessageBox::Ok);
    // Each CRLF becomes a single "\n" in the real box: "a\r\n\r\nb" shows as "a\n\nb".
    QCOMPARE(shownText, QStringLiteral("a\n\nb"));
  }

  void shellOpensAnExistingFileAsALocalUrl() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("History.txt"));
    QFile file(path);
    // The file is created empty only so that the path exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TShellRecorder shell;
    TMessageBoxCapture boxes;
    QVERIFY(ShellOpen(path));
    QCOMPARE(shell.Urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    // A successful open shows no message.
    QVERIFY(boxes.Boxes.empty());
  }

  void shellWarnsAboutAMissingFileWithoutAskingTheDesktop() {
    TShellRecorder shell;
    TMessageBoxCapture boxes;
    // The folder does not exist. The path must be rejected before any URL is handed to the
    // handler.
    const QString missing = QDir::tempPath() + QStringLiteral("/no such folder/Copyrights.txt");
    QVERIFY(!ShellOpen(missing));
    QVERIFY(shell.Urls.isEmpty());
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QCOMPARE(boxes.Boxes[0].Kind, TMessageBoxKind::Warning);
    QCOMPARE(boxes.Boxes[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The warning text places the path after two CRLFs. The real box would show them as plain line
    // breaks.
    QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Could not open the following path:\r\n\r\n") + missing);
  }

  void shellOpensWebAddressesAsTheyStand() {
    TShellRecorder shell;
    TMessageBoxCapture boxes;
    // A scheme marks a web address, which is passed on without being treated as a file. The blank
    // in the query does not stop the host being parsed.
    QVERIFY(ShellOpen(QStringLiteral("https://example.org/help?topic=a b")));
    QVERIFY(ShellOpen(QStringLiteral("mailto:someone@example.org")));
    QCOMPARE(shell.Urls.size(), 2);
    QCOMPARE(shell.Urls[0].scheme(), QStringLiteral("https"));
    QCOMPARE(shell.Urls[0].host(), QStringLiteral("example.org"));
    QCOMPARE(shell.Urls[1].scheme(), QStringLiteral("mailto"));
    QVERIFY(boxes.Boxes.empty());
  }

  void shellTargetsThatLookOdd() {
    // A shell command line is never built: such text is only ever a file name.
    const QString odd = QStringLiteral("a.txt; rm -rf x");
    // Text with no scheme resolves against the current directory as a local file.
    QVERIFY(ShellTargetUrl(odd).isLocalFile());
    QCOMPARE(ShellTargetUrl(odd).toLocalFile(), QDir::current().absoluteFilePath(odd));
    // A colon inside an absolute path does not make it read as a URL scheme.
    QVERIFY(ShellTargetUrl(QStringLiteral("/tmp/x:y.txt")).isLocalFile());
  }

  void shellReportsAFailingDesktop() {
    TShellRecorder shell;
    // Result is set after the recorder is installed. Its lambda reads the field at call time, so
    // the handler reports failure.
    shell.Result = false;
    TMessageBoxCapture boxes;
    QVERIFY(!ShellOpen(QStringLiteral("https://example.org/")));
    QCOMPARE(boxes.Boxes.size(), size_t(1));
    QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Could not open the following path:\r\n\r\nhttps://example.org/"));
    // An empty target also fails and shows a second warning.
    QVERIFY(!ShellOpen(QString()));
    QCOMPARE(boxes.Boxes.size(), size_t(2));
  }

  void matchPictureIsAGreenSquareWithAWhiteTick() {
    const QPixmap good = DrawMatchPicture(true);
    // By default the picture is 32 by 32.
    QCOMPARE(good.size(), QSize(32, 32));
    QVERIFY(IsGreen(Pixel(good, 4, 4)));     // corner of the square
    QVERIFY(IsGreen(Pixel(good, 27, 27)));
    QVERIFY(IsGreen(Pixel(good, 16, 6)));     // above the tick
    QVERIFY(IsWhite(Pixel(good, 13, 21)));    // the tick's bend
    QVERIFY(IsWhite(Pixel(good, 19, 15)));    // its long stroke
    // A transparent corner pixel shows the square is inset from the edges.
    QCOMPARE(Pixel(good, 0, 0).alpha(), 0);  // outside
  }

  void mismatchPictureIsARedDiscWithAWhiteBar() {
    const QPixmap bad = DrawMatchPicture(false);
    QCOMPARE(bad.size(), QSize(32, 32));
    QVERIFY(IsRed(Pixel(bad, 16, 5)));      // above the bar
    QVERIFY(IsRed(Pixel(bad, 16, 26)));     // below it
    QVERIFY(IsWhite(Pixel(bad, 16, 16)));   // the bar's middle
    QVERIFY(IsWhite(Pixel(bad, 9, 16)));    // and its ends
    QVERIFY(IsWhite(Pixel(bad, 23, 16)));
    // Both corners are clear, which a square would not give, so the shape is round.
    QCOMPARE(Pixel(bad, 2, 2).alpha(), 0);  // a disc: the corners stay clear
    QCOMPARE(Pixel(bad, 29, 29).alpha(), 0);
  }

  void picturesAtTwiceThePixelRatio() {
    // At pixel ratio 2 the pixmap holds 64 by 64 device pixels. Device pixel (32,32) is then the
    // bar's centre and (32,10) lies above it on the disc.
    const QPixmap bad = DrawMatchPicture(false, 32, 2.0);
    QCOMPARE(bad.deviceIndependentSize(), QSizeF(32, 32));
    QVERIFY(IsWhite(Pixel(bad, 32, 32)));
    QVERIFY(IsRed(Pixel(bad, 32, 10)));
  }

  void onlyOnePictureIsShownAtATime() {
    QWidget window;
    // The window is shown so that isVisible reflects each label's own state; before the parent is
    // shown, every child reads as not visible.
    auto* pictures = new TMatchPictures(&window);
    window.show();
    // Found by their names, which is what the check of each state rests on.
    auto* good = Child<QLabel>(*pictures, "Image_Good");
    auto* bad = Child<QLabel>(*pictures, "Image_Bad");
    // Before any call, neither picture shows.
    QVERIFY(!good->isVisible() && !bad->isVisible());
    pictures->ShowMatch(true);
    QVERIFY(good->isVisible() && !bad->isVisible());
    pictures->ShowMatch(false);
    QVERIFY(!good->isVisible() && bad->isVisible());
    pictures->ShowNone();
    QVERIFY(!good->isVisible() && !bad->isVisible());
  }

  // The style greys disabled pictures, which leaves grey ones (the theme's Skip and
  // Rehash) as they were: disabled pictures are faded as well.
  void disabledPicturesLookDisabled_data() {
    QTest::addColumn<QIcon>("icon");
    // The grey fill is barely changed by the style's greying, which is why this case needs
    // WithFadedDisabledLook.
    QPixmap grey(32, 32);
    grey.fill(Qt::transparent);
    QPainter painter(&grey);
    painter.fillRect(QRect(4, 4, 24, 24), QColor(0x2e, 0x34, 0x36));
    painter.end();
    QTest::newRow("grey picture") << WithFadedDisabledLook(QIcon(grey));
    QTest::newRow("Skip") << ThemeIcon("media-skip-forward", QStyle::SP_MediaSkipForward);
    QTest::newRow("Rehash") << ThemeIcon("view-refresh", QStyle::SP_BrowserReload);
    QTest::newRow("mirrored") << MirroredIcon(ThemeIcon("view-refresh", QStyle::SP_BrowserReload));
  }
  void disabledPicturesLookDisabled() {
    QFETCH(QIcon, icon);
    for (const int size : {16, 32}) {
      // Both sizes are checked, since an icon can hold separate pixmaps per size.
      const QImage normal = icon.pixmap(size, QIcon::Normal).toImage();
      const QImage disabled = icon.pixmap(size, QIcon::Disabled).toImage();
      QCOMPARE(disabled.size(), normal.size());
      QVERIFY(Opacity(normal) > 0);
      // The disabled pixmap must keep at most 60 percent of the normal opacity. The grey picture's
      // 24 by 24 square at size 32 sums to 576, so its disabled form may sum to at most 345.6.
      QVERIFY2(Opacity(disabled) <= 0.6 * Opacity(normal),
               qPrintable(QStringLiteral("%1 of %2").arg(Opacity(disabled)).arg(Opacity(normal))));
    }
  }

  void mirroredIconIsTheIconFlipped() {
    QPixmap arrow(32, 32);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    // The rectangle covers x 2 to 9 and y 10 to 21. Flipped across 32 pixels it covers x 22 to 29.
    painter.fillRect(QRect(2, 10, 8, 12), Qt::black);  // near the left edge
    painter.end();
    const QIcon mirrored = MirroredIcon(QIcon(arrow));
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      const QImage expected = QIcon(arrow).pixmap(32, mode).toImage().mirrored(true, false);
      // The mirrored pixmap is converted to the expected image's format because QImage comparison
      // also compares formats. Both normal and disabled modes must come out flipped.
      QCOMPARE(mirrored.pixmap(32, mode).toImage().convertToFormat(expected.format()), expected);
    }
    // x 27 lies in the flipped range 22 to 29 and y 16 in 10 to 21, so this pixel is opaque.
    QCOMPARE(mirrored.pixmap(32).toImage().pixelColor(27, 16).alpha(), 255);
    // A null icon stays null rather than becoming an empty icon.
    QVERIFY(MirroredIcon(QIcon()).isNull());
  }

  void programIconIsALightSquareWithAHashSign() {
    const QPixmap icon = DrawProgramIcon(48);
    // The transparent corner shows the square is inset or rounded at 48 pixels.
    QCOMPARE(Pixel(icon, 0, 0).alpha(), 0);
    const QColor background = Pixel(icon, 8, 40);
    QVERIFY(background.alpha() == 255 && background.lightness() > 200);
    // (25,19) lies on one of the sign's level strokes at this size, and must be dark against the
    // light background.
    const QColor stroke = Pixel(icon, 25, 19);  // on a level stroke of the sign
    QVERIFY(stroke.alpha() == 255 && stroke.lightness() < 100);
    QVERIFY(!ProgramIcon().isNull());
  }
};

// QTEST_MAIN supplies a main with a QApplication, which widgets and message boxes need. The moc
// include is needed for the Q_OBJECT class declared here.
QTEST_MAIN(TestFormHelpers)
#include "test_formhelpers.moc"
