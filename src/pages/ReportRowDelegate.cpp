// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportRowDelegate.h"

#include "ReportRowsModel.h"

#include "model/ColorUtils.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "rendering/CheckImages.h"
#include "rendering/TaskRendering.h"
#include "window/RowTexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace jv {

namespace {

constexpr int kPadding = 8;
constexpr int kMarkSize = 16;
constexpr int kIconTextLeft = kPadding + kMarkSize + 10;

// Where the texts begin: after the check circle, or at the edge while "hideTaskIcon" is on.
int textLeft()
{
    return JVUser::shared().boolValue(SettingsKey::hideTaskIcon) ? kPadding : kIconTextLeft;
}

QFont titleFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() + 1);
    font.setBold(true);
    return font;
}

QFont detailFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(std::max(6.0, base.pointSizeF() - 1));
    return font;
}

QColor listColor(const ReportItem &item)
{
    return item.calendarColorHash.size() == 6 ? colorFromHex(item.calendarColorHash)
                                              : QColor(Qt::gray);
}

int textHeight(const QFont &font, int width, const QString &text)
{
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, std::max(1, width), 20000), Qt::TextWordWrap, text)
        .height();
}

// A row's title as it is laid out: in its font and colour, wrapped in `width`, after its
// priority mark in the mark's colour.
struct TitleText
{
    QFont font = {};
    int width = 0;
    QString mark = {};
    QColor markColor = {};
    QColor color = {};
    QString title = {};
};

// The title after its coloured priority mark, wrapped as one text; the user's text is escaped.
void setUpTitle(QTextDocument &document, const TitleText &text)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(text.font);
    document.setTextWidth(std::max(1, text.width));
    QString html = QStringLiteral("<span style=\"color:%1\">%2</span>")
                       .arg(text.color.name(), text.title.toHtmlEscaped());
    if (!text.mark.isEmpty())
        html.prepend(QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(text.markColor.name(), text.mark.toHtmlEscaped()));
    document.setHtml(html);
}

// The width the rows are laid out in: the view's, as a size hint is asked without a rectangle.
int rowWidth(const QStyleOptionViewItem &option)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

const ReportRowsModel *rowsModel(const QModelIndex &index)
{
    return qobject_cast<const ReportRowsModel *>(index.model());
}

} // namespace

DailyNotesDelegate::DailyNotesDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QSize DailyNotesDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const int width = rowWidth(option) - 2 * kPadding;
    return {rowWidth(option),
            textHeight(titleFont(option.font), width, index.data().toString()) + 25};
}

void DailyNotesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    painter->setFont(titleFont(option.font));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(kPadding, 12, -kPadding, -12), Qt::TextWordWrap,
                      index.data().toString());
    painter->restore();
}

struct ReportRowDelegate::Layout
{
    QString mark;
    QColor markColor;
    QString title;
    QString notes;
    QString subtasks;
    QString date;
    QString list;
    int titleHeight = 0;
    int notesHeight = 0;
    int subtasksHeight = 0;
    int dateHeight = 0;
};

ReportRowDelegate::ReportRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_notes(new DailyNotesDelegate(this))
{}

QString ReportRowDelegate::subtasksText(const ReportItem &item)
{
    QStringList lines;
    for (const Subtask &subtask : item.subtasks)
        lines << (subtask.completed ? QStringLiteral("\u25C9 ") : QStringLiteral("\u26AC ")) +
                     subtask.title;
    return lines.join(QLatin1Char('\n'));
}

QString ReportRowDelegate::dateText(const ReportItem &item)
{
    const QDateTime date = fromReferenceSeconds(item.completionDateInt).toLocalTime();
    const JVFormatter &formatter = JVFormatter::shared();
    return formatter.weekdayFormatter().string(date) + QStringLiteral(", ") +
           formatter.dateTimeFormatter().string(date);
}

ReportRowDelegate::Layout ReportRowDelegate::layout(const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    Layout layout;
    const ReportRowsModel *model = rowsModel(index);
    const ReportItem *item = model ? model->item(index.row()) : nullptr;
    if (!item)
        return layout;
    const int width = rowWidth(option) - textLeft() - kPadding;
    layout.mark = TaskRendering::priorityMark(item->priority, item->isExchange);
    layout.markColor = layout.mark == QLatin1String("!!! ") ? QColor(Qt::red) : QColor(255, 149, 0);
    layout.title = item->title.isEmpty() ? QStringLiteral(" ") : item->title;
    QTextDocument document;
    setUpTitle(document, {.font = titleFont(option.font),
                          .width = width,
                          .mark = layout.mark,
                          .markColor = layout.markColor,
                          .color = Qt::black,
                          .title = layout.title});
    layout.titleHeight = int(std::ceil(document.size().height()));
    if (model->showNotes() && !item->realNotes.isEmpty()) {
        layout.notes = item->realNotes;
        layout.notesHeight = textHeight(detailFont(option.font), width, layout.notes) + 4;
    }
    if (model->showSubtasks()) {
        layout.subtasks = subtasksText(*item);
        if (!layout.subtasks.isEmpty())
            layout.subtasksHeight = textHeight(detailFont(option.font), width, layout.subtasks) + 3;
    }
    layout.date = dateText(*item);
    layout.list = item->calendarTitle;
    layout.dateHeight = QFontMetrics(detailFont(option.font)).height();
    return layout;
}

QSize ReportRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const ReportRowsModel *model = rowsModel(index);
    if (model && model->kind(index.row()) != ReportRowsModel::Kind::Task)
        return m_notes->sizeHint(option, index);
    const Layout row = layout(option, index);
    return {rowWidth(option), row.titleHeight + row.notesHeight + row.subtasksHeight +
                                  row.dateHeight + 2 * kPadding + 6};
}

void ReportRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const ReportRowsModel *model = rowsModel(index);
    if (!model)
        return;
    if (model->kind(index.row()) != ReportRowsModel::Kind::Task) {
        m_notes->paint(painter, option, index);
        return;
    }
    const ReportItem *item = model->item(index.row());
    if (!item)
        return;
    const Layout row = layout(option, index);
    const QColor color = listColor(*item);
    const QPalette &palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, palette.highlight());
    const QRect rect = option.rect;
    // The ticked check of the "taskIcon" setting in the list's colour.
    if (textLeft() == kIconTextLeft)
        CheckImages::draw(
            painter,
            QRectF(rect.left() + kPadding, rect.top() + kPadding + 2, kMarkSize, kMarkSize),
            checkOnImage(), color, palette.color(QPalette::Base));
    const int width = rect.width() - textLeft() - kPadding;
    int y = rect.top() + kPadding;
    const QFont title = titleFont(option.font);
    const QFont detail = detailFont(option.font);
    const QColor text = palette.color(QPalette::Text);
    const QColor secondary = palette.color(QPalette::PlaceholderText);
    const int x = rect.left() + textLeft();
    QTextDocument document;
    setUpTitle(document, {.font = title,
                          .width = width,
                          .mark = row.mark,
                          .markColor = row.markColor,
                          .color = text,
                          .title = row.title});
    painter->translate(x, y);
    document.drawContents(painter);
    painter->translate(-x, -y);
    y += row.titleHeight;
    painter->setFont(detail);
    if (!row.notes.isEmpty()) {
        painter->setPen(secondary);
        painter->drawText(QRect(x, y + 2, width, row.notesHeight), Qt::TextWordWrap, row.notes);
        y += row.notesHeight;
    }
    if (!row.subtasks.isEmpty()) {
        painter->setPen(secondary);
        painter->drawText(QRect(x, y + 2, width, row.subtasksHeight), Qt::TextWordWrap,
                          row.subtasks);
        y += row.subtasksHeight;
    }
    y += 4;
    painter->setPen(text);
    painter->drawText(QRect(x, y, width, row.dateHeight), Qt::AlignLeft, row.date);
    if (!row.list.isEmpty()) {
        const int dateWidth =
            QFontMetrics(detail).horizontalAdvance(row.date + QStringLiteral("    "));
        painter->setPen(color);
        painter->drawText(QRect(x + dateWidth, y, std::max(0, width - dateWidth), row.dateHeight),
                          Qt::AlignLeft, row.list);
    }
    painter->restore();
}

} // namespace jv
