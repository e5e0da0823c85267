// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateFieldWidth.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace jv::DateFieldWidth {

int neededWidth(const QDateTimeEdit &field)
{
    const QFontMetrics metrics(field.font());
    const QString format = field.displayFormat();
    const QLocale locale = field.locale();
    // Every month and weekday, on days and hours of two digits, morning and evening.
    int text = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 22; day <= 28; ++day) {
            for (const QTime time : {QTime(10, 58), QTime(23, 58)}) {
                const QDateTime value(QDate(2027, month, day), time);
                text = std::max(text, metrics.horizontalAdvance(locale.toString(value, format)));
            }
        }
    }
    text = std::max(text, metrics.horizontalAdvance(field.text()));
    // What the spin box draws around its text: frame, buttons or the popup arrow, and the
    // line edit's own margins and cursor.
    QStyleOptionSpinBox option;
    option.initFrom(&field);
    option.buttonSymbols = field.buttonSymbols();
    option.frame = field.hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (field.buttonSymbols() != QAbstractSpinBox::NoButtons)
        option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    if (field.calendarPopup())
        option.subControls |= QStyle::SC_ComboBoxArrow;
    const QSize contents(text + 2 * 2 + 2, metrics.height());
    const int chrome =
        field.style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, &field).width() -
        contents.width();
    // The edit field is what the style leaves of the box: measured on the field as it is.
    const QRect box(QPoint(), QSize(1000, field.height()));
    option.rect = box;
    const QRect edit = field.style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                     QStyle::SC_SpinBoxEditField, &field);
    const int around = edit.isValid() ? box.width() - edit.width() : 0;
    return contents.width() + std::max(chrome, around);
}

void fit(QDateTimeEdit &field)
{
    const int width = neededWidth(field);
    if (field.minimumWidth() != width) {
        field.setMinimumWidth(width);
        field.updateGeometry();
    }
}

} // namespace jv::DateFieldWidth
