// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

namespace jv {

// The application's style over the desktop's (or Fusion): the same drawing, with the states
// that the base style tells apart by a shade only made plain from the palette. A pressed-in
// ("on") tool or push button, as a selected segment of a segmented control is, is filled with
// the selection colour and labelled in its text colour; a check box's frame is drawn at least
// 3:1 against the base it sits on, so an unchecked box is seen on a dark theme too.
class ReadableStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ReadableStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

    // The colour a check box's frame is drawn in on `palette`.
    static QColor checkBoxFrame(const QPalette &palette);
};

} // namespace jv
