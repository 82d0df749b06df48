#pragma once
// A status bar of panels laid out from the right in a right-to-left window. A panel
// shows a text or a picture, centred or at its reading start; the bar draws both. A
// panel is as wide as its design asks, or as its sample text needs in the bar's font,
// whichever is wider, so that a larger system font does not cut "100%" short. Setting
// a panel's text or picture repaints only that panel, so frequent updates stay cheap.
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class TStatusBar : public QWidget {
  Q_OBJECT
 public:
  struct TPanel {
    int Width;  // the least width in pixels; -1: the rest of the bar
    Qt::Alignment Alignment;
    QString Sample = {};  // the widest text the panel must show whole
    bool Picture = false;  // shows a picture (SetPanelIcon) rather than a text
  };

  explicit TStatusBar(QWidget* parent = nullptr);

  void SetPanels(const QList<TPanel>& panels);
  int PanelCount() const { return static_cast<int>(Panels_.size()); }
  // Actual widths, the last "rest" panel included.
  QList<int> PanelWidths() const;
  QRect PanelRect(int index) const;
  // The side of a panel's pictures, from the font's height.
  int IconSize() const;

  QString PanelText(int index) const;
  // Called before a panel's text is read: an owner that keeps changes pending writes them.
  void SetBeforeRead(std::function<void()> write) { BeforeRead_ = std::move(write); }
  // Takes effect on screen within RepaintDelayMs: texts that change thousands of
  // times a second are drawn a few dozen times.
  void SetPanelText(int index, const QString& text);
  QIcon PanelIcon(int index) const;
  // The picture of a picture panel, with the name a screen reader gives it.
  void SetPanelIcon(int index, const QIcon& icon, const QString& name);
  void RepaintPanel(int index);
  static constexpr int RepaintDelayMs = 25;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void PanelClicked();
  void MouseMoved(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::function<void()> BeforeRead_;
  int FixedWidth(const TPanel& panel) const;
  void DescribeForScreenReaders();

  QList<TPanel> Panels_;
  QStringList Texts_;
  QList<QIcon> Icons_;
  QStringList IconNames_;
  uint32_t Dirty_ = 0;  // bit n: panel n needs drawing
  QTimer RepaintTimer_;
};

// The index of the panel under a point in the bar's client coordinates, or -1.
int StatusPanelAt(const TStatusBar* bar, int x, int y);
// The panel under the mouse pointer, or -1.
int StatusPanelAtCursor(const TStatusBar* bar);
