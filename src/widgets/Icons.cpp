#include "widgets/Icons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QStandardPaths>
#include <utility>

void SetupIconTheme() {
  // Without a desktop platform theme (offscreen, bare X servers) Qt looks nowhere but in
  // its resources; add the freedesktop icon folders.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString icons = QDir(base).filePath(QStringLiteral("icons"));
    if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths << icons;
  }
  for (const char* fixed : {"/usr/share/icons", "/usr/local/share/icons"}) {
    const QString icons = QString::fromLatin1(fixed);
    if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths << icons;
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
  const QString current = QIcon::themeName();
  if (!current.isEmpty() && current != QLatin1String("hicolor")) return;
  for (const QString& base : QIcon::themeSearchPaths()) {
    if (QFileInfo::exists(QDir(base).filePath(QStringLiteral("Adwaita/index.theme")))) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      return;
    }
  }
}

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback) {
  // Windows built before SetupIconTheme ran (tests, tools) still find Adwaita's pictures.
  if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
  const QString name = QString::fromLatin1(themeName);
  QIcon icon = QIcon::fromTheme(name);
  // Recent themes (Adwaita among them) keep many actions as symbolic pictures only.
  if (icon.isNull()) icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
  if (icon.isNull()) icon = QApplication::style()->standardIcon(fallback);
  return WithFadedDisabledLook(icon);
}

namespace {

// A picture whose every visible pixel is grey: a symbolic icon, meant to take the colour
// of the text around it.
bool IsGreyPicture(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 32 && c.hsvSaturation() > 40) return false;
    }
  }
  return true;
}

// Draws another icon's pictures, inked and faded when disabled, or mirrored, at every
// size and pixel ratio the icon is asked for.
class TLookIconEngine : public QIconEngine {
 public:
  enum TLook { InkAndFade, Silhouette, Mirror };
  TLookIconEngine(QIcon base, TLook look) : Base_(std::move(base)), Look_(look) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    if (Look_ == Mirror) {
      QPixmap picture = Base_.pixmap(size, scale, mode, state);
      if (picture.isNull()) return picture;
      const qreal ratio = picture.devicePixelRatio();
      picture = picture.transformed(QTransform::fromScale(-1, 1));
      picture.setDevicePixelRatio(ratio);
      return picture;
    }
    QPixmap picture = Base_.pixmap(size, scale, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
    if (picture.isNull()) return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    if (Look_ == Silhouette || IsGreyPicture(image)) {
      // A symbolic picture takes the text colour of the theme, dark or light.
      painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
      painter.fillRect(image.rect(), QGuiApplication::palette().color(QPalette::WindowText));
    }
    painter.end();
    if (mode == QIcon::Disabled) {
      QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
      faded.setDevicePixelRatio(image.devicePixelRatio());
      faded.fill(Qt::transparent);
      QPainter fade(&faded);
      fade.setOpacity(DisabledOpacity);
      fade.drawImage(0, 0, image);
      fade.end();
      image = faded;
    }
    return QPixmap::fromImage(image);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Base_.actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Base_.availableSizes(mode, state);
  }
  QString iconName() override { return Base_.name(); }
  bool isNull() override { return Base_.isNull(); }
  QString key() const override { return QStringLiteral("digrex-look"); }
  QIconEngine* clone() const override { return new TLookIconEngine(Base_, Look_); }

 private:
  QIcon Base_;
  TLook Look_;
};

// Lays out a push button's picture and caption right to left as the style does, but
// draws the caption with a painter left to right, so that its alignment, already made
// visual by the style, is not mirrored a second time.
class TButtonLabelStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element != CE_PushButtonLabel || option->direction != Qt::RightToLeft) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const Qt::LayoutDirection direction = painter->layoutDirection();
    painter->setLayoutDirection(Qt::LeftToRight);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->setLayoutDirection(direction);
  }
};

}  // namespace

QIcon WithFadedDisabledLook(const QIcon& icon) {
  if (icon.isNull()) return icon;
  return QIcon(new TLookIconEngine(icon, TLookIconEngine::InkAndFade));  // the icon owns its engine
}

QIcon SilhouetteIcon(const QIcon& icon) {
  if (icon.isNull()) return icon;
  return QIcon(new TLookIconEngine(icon, TLookIconEngine::Silhouette));
}

QIcon MirroredIcon(const QIcon& icon) {
  if (icon.isNull()) return icon;
  return QIcon(new TLookIconEngine(icon, TLookIconEngine::Mirror));
}

void SetButtonIcon(QPushButton* button, const QIcon& icon) {
  button->setIcon(icon);
  // One style for every such button, owned by the application and gone with it.
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new TButtonLabelStyle;
    style->setParent(QCoreApplication::instance());
  }
  if (button->style() != style) button->setStyle(style);
}
