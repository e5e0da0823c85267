// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPalette>

namespace jv {

// The colours of the date strip's day, week and month views. The application fills them from
// its theme; until then they come from the palette.
struct CalendarTheme
{
    QColor textColor;
    QColor subTextColor;
    QColor backgroundColor;
    QColor subBackgroundLiteColor;
    QColor subBackgroundDarkColor;
    QColor subBackgroundBorderColor;
    QColor weekendHighlightColor;
    QColor todayCircleColor;
    QColor todayNumberColor;
    QColor todayNumberNotSelectedColor;
    QColor notTodayCircleColor;

    // Compares the colours member by member, which lets DateStrip::setTheme drop a theme equal to
    // the one already in place.
    friend bool operator==(const CalendarTheme &, const CalendarTheme &) = default;

    static CalendarTheme fromPalette(const QPalette &palette)
    {
        CalendarTheme theme;
        // Lightness runs from 0 to 255 and the split is at 128: a window colour of QColor(30, 30,
        // 30) has lightness 30 and takes the dark greys below, one of QColor(240, 240, 240) the
        // light ones. The text and page colours come straight from the palette either way.
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        theme.textColor = palette.color(QPalette::WindowText);
        theme.subTextColor = palette.color(QPalette::PlaceholderText);
        theme.backgroundColor = palette.color(QPalette::Base);
        theme.subBackgroundLiteColor = dark ? QColor(44, 44, 46) : QColor(246, 246, 246);
        theme.subBackgroundDarkColor = dark ? QColor(34, 34, 36) : QColor(234, 234, 236);
        theme.subBackgroundBorderColor = dark ? QColor(70, 70, 72) : QColor(214, 214, 216);
        // The fourth number is the alpha, 14 or 10 out of 255, so this only tints what is already
        // painted beneath it.
        theme.weekendHighlightColor = dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 10);
        theme.todayCircleColor = QColor(232, 80, 64);
        theme.todayNumberColor = Qt::white;
        theme.todayNumberNotSelectedColor = QColor(232, 80, 64);
        theme.notTodayCircleColor = dark ? QColor(90, 90, 94) : QColor(200, 200, 204);
        return theme;
    }
};

} // namespace jv
