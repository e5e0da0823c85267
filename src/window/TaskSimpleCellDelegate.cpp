// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskSimpleCellDelegate.h"

#include "TaskListModel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

namespace jv {

namespace {

// Sizes and draws the memo row and the empty cell, telling them apart by the model's kind role.
// The memo's text is not painted: paint() only fills its background, and the text comes from a
// label made as the row's editor. That label lies over the row with insets that must agree with
// the text width measured in sizeHint(), or the text would wrap differently and no longer fit the
// row.
constexpr int kMemoPadding = 14;

// The memo as rich text: escaped, with its web and mail links made clickable.
QString linkedMemo(const QString &memo)
{
    // A link ends at white space, a quote or an angle bracket. The pattern is built once and
    // shared by later calls.
    static const QRegularExpression links(
        QStringLiteral(R"((https?://[^\s<>"]+|mailto:[^\s<>"]+|tel:[^\s<>"]+))"));
    QString html;
    qsizetype at = 0;
    for (auto it = links.globalMatch(memo); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The pieces are escaped one at a time, because the match offsets count characters of the
        // raw memo and the anchor tags must stay unescaped.
        html += memo.mid(at, match.capturedStart() - at).toHtmlEscaped();
        const QString link = match.captured(1).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%1</a>").arg(link);
        at = match.capturedEnd();
    }
    html += memo.mid(at).toHtmlEscaped();
    // Line breaks are replaced after the escaping, so that the tags survive. A link cannot hold a
    // line break, so none lands inside an address.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

} // namespace

// Model and theme are held by reference and must outlive the delegate.
TaskSimpleCellDelegate::TaskSimpleCellDelegate(const TaskListModel &model,
                                               const TaskListTheme &theme, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_theme(theme)
{}

QString TaskSimpleCellDelegate::emptyText()
{
    return QCoreApplication::translate("TaskSimpleCellDelegate", "No Tasks");
}

QSize TaskSimpleCellDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : 400;
    if (TaskListModel::Kind(index.data(TaskListModel::KindRole).toInt()) ==
        TaskListModel::Kind::Memo) {
        const QFontMetrics metrics(m_theme.detailFont);
        // The 48 pixels taken off are the label's two side insets of 14 + 10 each: a row 400 wide
        // measures its text at 352. The huge height leaves the text's own height as the result.
        const QRect text = metrics.boundingRect(QRect(0, 0, width - 2 * kMemoPadding - 20, 100000),
                                                Qt::TextWordWrap, m_model.contents().memo);
        return {width, text.height() + 2 * kMemoPadding};
    }
    return {width, 160};
}

void TaskSimpleCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, m_theme.backgroundColor);
    if (TaskListModel::Kind(index.data(TaskListModel::KindRole).toInt()) !=
        TaskListModel::Kind::Memo) {
        QFont font = m_theme.titleFont;
        painter->setFont(font);
        painter->setPen(m_theme.secondaryLabelColor);
        painter->drawText(option.rect, Qt::AlignCenter, emptyText());
    }
    painter->restore();
}

QWidget *TaskSimpleCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &index) const
{
    // Other rows have no label; paint() draws their text itself.
    if (TaskListModel::Kind(index.data(TaskListModel::KindRole).toInt()) !=
        TaskListModel::Kind::Memo)
        return nullptr;
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("listMemoLabel"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setText(linkedMemo(m_model.contents().memo));
    label->setFont(m_theme.detailFont);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this off the label emits linkActivated instead of opening the link itself, and the
    // delegate passes the signal on.
    label->setOpenExternalLinks(false);
    label->setAutoFillBackground(false);
    connect(label, &QLabel::linkActivated, this, &TaskSimpleCellDelegate::linkActivated);
    return label;
}

void TaskSimpleCellDelegate::updateEditorGeometry(QWidget *editor,
                                                  const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    editor->setGeometry(
        option.rect.adjusted(kMemoPadding + 10, kMemoPadding, -kMemoPadding - 10, -kMemoPadding));
}

} // namespace jv
