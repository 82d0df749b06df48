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
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
  if (icon.isNull()) icon = QApplication::style()->standardIcon(fallback);
  return WithFadedDisabledLook(icon);
}

namespace {

// Draws another icon's pictures, faded when disabled or mirrored, at every size and
// pixel ratio the icon is asked for.
class TLookIconEngine : public QIconEngine {
 public:
  enum TLook { FadeDisabled, Mirror };
  TLookIconEngine(QIcon base, TLook look) : Base_(std::move(base)), Look_(look) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QPixmap picture = Base_.pixmap(size, scale, mode, state);
    if (picture.isNull()) return picture;
    if (Look_ == Mirror) {
      const qreal ratio = picture.devicePixelRatio();
      picture = picture.transformed(QTransform::fromScale(-1, 1));
      picture.setDevicePixelRatio(ratio);
    } else if (mode == QIcon::Disabled) {
      QPixmap faded(picture.size());
      faded.setDevicePixelRatio(picture.devicePixelRatio());
      faded.fill(Qt::transparent);
      QPainter painter(&faded);
      painter.setOpacity(DisabledOpacity);
      painter.drawPixmap(0, 0, picture);
      painter.end();
      picture = faded;
    }
    return picture;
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
  return QIcon(new TLookIconEngine(icon, TLookIconEngine::FadeDisabled));  // the icon owns its engine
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
