// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReadableStyle.h"

#include "model/ColorUtils.h"

#include <QPainter>
#include <QStyleOption>

namespace jv {

namespace {

// Redraws the control states that a base style may show too faintly. Buttons that are on skip the
// base style's own face: fillSelected paints the selection colour, then the base style draws the
// label with a palette from selectedLabelPalette, and a focus frame follows if needed. Enabled
// check boxes are drawn by the base first and get a frame on top. Everything else goes to the base
// style unchanged.
void fillSelected(QPainter *painter, const QRect &rect, const QPalette &palette, bool enabled)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(
        palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));
    // The half-pixel inset keeps the antialiased edge inside the rectangle: one 20 wide is filled
    // from 0.5 to 19.5.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->restore();
}

// The label's palette: the selection's text colour for every role a label is drawn in.
QPalette selectedLabelPalette(QPalette palette)
{
    // Which role and group a label is drawn in is up to the base style, so all three text roles
    // are set in each group.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    return palette;
}

} // namespace

ReadableStyle::ReadableStyle(QStyle *base)
    : QProxyStyle(base)
{}

QColor ReadableStyle::checkBoxFrame(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // In the dark palette Mid is grey 48 on a base of grey 30, about 1.3:1 by the WCAG formula, so
    // the frame colour is moved until it reaches 3:1.
    return withContrast(palette.color(QPalette::Active, QPalette::Mid), base, 3.0);
}

void ReadableStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    // The base draws first; in the other order its own box would cover the frame.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_IndicatorCheckBox && (option->state & State_Enabled)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(checkBoxFrame(option->palette), 1));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5), 2, 2);
        painter->restore();
    }
}

void ReadableStyle::drawControl(ControlElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    if (element == CE_PushButton) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        // The cast gives null for an option of another type, which then falls through to the base
        // style.
        if (button && (button->state & State_On)) {
            fillSelected(painter, button->rect, button->palette, button->state & State_Enabled);
            // The option is const and belongs to the caller, so the label's palette and rectangle
            // are changed on a copy.
            QStyleOptionButton label(*button);
            label.palette = selectedLabelPalette(button->palette);
            label.rect = subElementRect(SE_PushButtonContents, button, widget);
            QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
            if (button->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                // Copies just the part common to all style options, such as state and palette; the
                // focus option's own fields keep their defaults.
                focus.QStyleOption::operator=(*button);
                focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
                QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            // Without this return the base style would draw its full button over the fill and
            // label.
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ReadableStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                       QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ToolButton) {
        const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (button && (button->state & State_On)) {
            fillSelected(painter, button->rect, button->palette, button->state & State_Enabled);
            QStyleOptionToolButton label(*button);
            label.palette = selectedLabelPalette(button->palette);
            label.rect = subControlRect(CC_ToolButton, button, SC_ToolButton, widget);
            // Base styles may shift or restyle the label of a pressed or checked button. With both
            // flags cleared it is drawn as at rest, while the other flags, enabled among them,
            // stay.
            label.state &= ~(State_On | State_Sunken);
            QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
            if (button->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*button);
                // Three pixels in on each side, so a 24 by 24 button gets an 18 by 18 focus frame
                // inside the fill.
                focus.rect = label.rect.adjusted(3, 3, -3, -3);
                QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace jv
