/*
 * Builds an overlay of two centred hint lines over its parent. The constructor sets the colours,
 * stacks two fixed-height hint panels between equal stretches so they sit in the middle, and
 * raises the widget above siblings made before it. ApplyColours runs at construction and again on
 * every palette change. HideHints and Cover are left to the owner: one when the hints should go,
 * the other whenever the covered area moves.
 */
#include "app/StartHints.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/PanelHelpers.h"
#include "widgets/Contrast.h"

TStartHints::TStartHints(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_StartHints"));
  setAutoFillBackground(true);
  ApplyColours();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Pixel sizes above 15 also turn bold, so the first hint (19 px in a 32 px row) is bold and the
  // second (13 px in 16) is not.
  Panel_DragAndDrop = NewHint("Panel_DragAndDrop", "Drag and drop your files and folders", 19, 32);
  Panel_HoldControl = NewHint("Panel_HoldControl", "Hold SHIFT to compare to next or CTRL to compare two files", 13, 16);
  layout->addStretch(1);
  layout->addWidget(Panel_DragAndDrop);
  layout->addWidget(Panel_HoldControl);
  layout->addStretch(1);
  raise();
}

QWidget* TStartHints::NewHint(const char* name, const char* caption, int pixels, int height) {
  auto* panel = new QWidget(this);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFixedHeight(height);
  auto* l = new QHBoxLayout(panel);
  l->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QString::fromLatin1(caption), panel);
  label->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Caption"));
  label->setAlignment(Qt::AlignCenter);
  label->setFont(PixelFont(font(), pixels, pixels > 15));
  l->addWidget(label);
  return panel;
}

void TStartHints::ApplyColours() {
  QPalette colours = palette();
  const QColor ground = colours.color(QPalette::Base);
  colours.setColor(QPalette::Window, ground);
  // Navy is passed through ReadableOn against the Base colour, so a dark theme's dark box still
  // gets legible text.
  colours.setColor(QPalette::WindowText, ReadableOn(QColor(0, 0, 128), ground));
  setPalette(colours);  // no change, no event: Qt compares the palettes first
}

void TStartHints::changeEvent(QEvent* event) {
  // A new theme's palette reaches the hints through their parent.
  if (event->type() == QEvent::PaletteChange) ApplyColours();
  QWidget::changeEvent(event);
}

void TStartHints::HideHints() {
  if (isVisible()) hide();
  if (Panel_DragAndDrop->isVisible()) Panel_DragAndDrop->hide();
  if (Panel_HoldControl->isVisible()) Panel_HoldControl->hide();
}

void TStartHints::Cover(const QRect& area) {
  // Geometry is set only while visible, so resizes after HideHints leave the hidden widget alone.
  if (isVisible()) setGeometry(area);
}
