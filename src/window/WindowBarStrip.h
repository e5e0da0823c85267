// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QListView>

class QStandardItemModel;

namespace jv {

// A horizontally scrolling strip of items (favourites, quick actions) in the window's bar or
// one of its popovers: one row of a list view, each item painted as a dark chip with an
// optional image and a white title. A click chooses the item and leaves nothing selected.
class WindowBarStrip : public QListView
{
    Q_OBJECT

public:
    struct Entry
    {
        QString title;
        QIcon icon;
    };

    explicit WindowBarStrip(QWidget *parent = nullptr);

    void setEntries(const QList<Entry> &entries);
    int count() const;
    QString title(int index) const;
    // The width the strip needs to show every item without scrolling.
    int contentWidth() const;
    QSize sizeHint() const override;

    static constexpr int kItemHeight = 30;
    // The strip's height: a row of items and room for its scroll bar.
    static int stripHeight(const QStyle *style);

signals:
    void chosen(int index);

private:
    QStandardItemModel *m_model;
};

} // namespace jv
