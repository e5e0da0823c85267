// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace jv {

// The colours and fonts the task list draws with. The application hands in its theme
// (`TaskListPage::setTheme`); until then they come from the palette.
struct TaskListTheme
{
    int currentTheme = 0; // 0 light, 1 dark
    QColor backgroundColor;
    QColor labelColor;
    QColor secondaryLabelColor;
    QColor subBackgroundBorderColor;   // separators, thumbnail borders
    QColor highlightSectionTitleColor; // today's section title
    QColor highlightTitleColor;        // titles of overdue tasks
    QColor rawTextColor;               // the link strip
    QFont titleFont;
    QFont detailFont;

    static TaskListTheme fromPalette(const QPalette &palette, const QFont &font)
    {
        TaskListTheme theme;
        theme.currentTheme = palette.color(QPalette::Window).lightness() < 128 ? 1 : 0;
        theme.backgroundColor = palette.color(QPalette::Base);
        theme.labelColor = palette.color(QPalette::Text);
        theme.secondaryLabelColor = palette.color(QPalette::PlaceholderText);
        theme.subBackgroundBorderColor = palette.color(QPalette::Mid);
        theme.highlightSectionTitleColor = QColor(0xe0, 0x4f, 0x3f);
        theme.highlightTitleColor = QColor(0xe0, 0x4f, 0x3f);
        theme.rawTextColor = palette.color(QPalette::Text);
        theme.titleFont = font;
        theme.titleFont.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() + 1 : 11);
        theme.detailFont = font;
        theme.detailFont.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() - 0.5 : 9);
        return theme;
    }
};

} // namespace jv
