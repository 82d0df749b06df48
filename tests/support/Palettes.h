/*
 * Gives two fixed palettes. DarkPalette sets every role in all groups to dark greys, light text
 * and a blue highlight, then greys only the three disabled text roles. LightPalette returns
 * Fusion's standard palette.
 */
#pragma once
// The palettes the window tests and screenshots use: Fusion's light one, and a dark one
// as desktops' dark themes (qt6ct, Fusion) set it.
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

inline QPalette DarkPalette() {
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Light, QColor(75, 75, 75));
  p.setColor(QPalette::Midlight, QColor(66, 66, 66));
  p.setColor(QPalette::Mid, QColor(80, 80, 80));
  p.setColor(QPalette::Dark, QColor(30, 30, 30));
  p.setColor(QPalette::Shadow, Qt::black);
  // Only these disabled roles differ; every other disabled colour is the one set above for all
  // groups.
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
  return p;
}

inline QPalette LightPalette() {
  // The style is deleted on return; the palette is returned by value, so it does not depend on it.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}
