// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace jv {

class JVItem;

// The colour of a row's list in the Today widget: unchanged while "listColorDarkness" of
// "v3Widget" is missing, not an integer or 0; otherwise red, green and blue times 0.6 with
// alpha 1 (the list's own alpha is not kept).
QColor widgetListColor(const QColor &color, const QVariant &darkness);
// The same with the darkness read from the settings suite.
QColor widgetListColor(const QColor &color);

// The colours a row's parts take; the view resolves them against its palette.
enum class TodayColor { Label, Secondary, Red, Orange, List, HighlightRed };

// What one row of the Today widget shows, decided once from the item, the settings and the
// moment (`configureTodayRow`); the row is replaced, never updated, when the items change.
struct TodayWidgetRow
{
    QString marker; // "!!! ", "!! ", "! " or "? "; empty for none
    TodayColor markerColor = TodayColor::Red;
    // Another program may write a title of megabytes: a row shows at most
    // `kMaxTitleLines` lines of it, and holds only what those lines can show
    // (`kMaxTitleCharactersPerLine` a line, then an ellipsis).
    static constexpr int kMaxTitleLines = 10;
    static constexpr qsizetype kMaxTitleCharactersPerLine = 500;
    QString title;
    TodayColor titleColor = TodayColor::Label;
    int titleMaxLines = kMaxTitleLines;
    QString notes; // one line unless "notesLineBreak" is 1
    bool notesShown = false;
    QString date;
    bool dateShown = false;
    TodayColor dateColor = TodayColor::Secondary;
    QString detail; // a task's list title, an event's location on one line
    TodayColor detailColor = TodayColor::Secondary;
    // The small status icons, in the order they are drawn, and their tint.
    bool repeatIcon = false;
    bool birthdayIcon = false; // the gift in the repeat icon's place
    bool repeatAfterIcon = false;
    bool locationIcon = false;
    bool alarmIcon = false;
    bool alarmDiffIcon = false;
    bool notesIcon = false;
    bool attachmentsIcon = false;
    TodayColor iconColor = TodayColor::Secondary;
    // "CheckOnThick", "CheckOffBox", "CheckOn", "CalEvent2", ... tinted with `calendarColor`.
    QString checkImage;
    QColor calendarColor;
    // The task's identifier; empty for an event, whose tick and click do nothing.
    QString currentIdentifier;
    bool isCompleted = false;
};

// What the rows read besides the item: the task display options ("v3Appearance"),
// "highlightOverdueTitle", "dateTypeSimple", "taskIcon", "v3JV2EventIcon", the widget's view,
// the start of the view's period (none: an open task's date has no date part) and now.
struct TodayRowOptions
{
    QMap<QString, qint64> appearance;
    bool highlightOverdueTitle = true;
    bool dateTypeSimple = false;
    qint64 taskIcon = 1;
    bool eventIcon2 = false;
    QVariant listColorDarkness;
    int currentView = 0;
    std::optional<QDateTime> anchor;
    std::optional<QDate> today;
    QDateTime now;

    // From the settings suite, the view state's dates and the clock.
    static TodayRowOptions fromSettings(int currentView);
};

TodayWidgetRow configureTodayRow(const JVItem &item, const TodayRowOptions &options);

// The check image names "taskIcon" chooses (1 "Thick", 2 "Box", any other value plain).
QString todayCheckOnImage(qint64 taskIcon);
QString todayCheckOffImage(qint64 taskIcon);

// Every line-break character (U+000A to U+000D, U+0085, U+2028, U+2029) as one blank.
QString todayOneLine(const QString &text);

} // namespace jv
