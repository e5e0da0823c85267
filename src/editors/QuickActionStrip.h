// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListView>
#include <QVariantMap>

class QMenu;
class QToolButton;

namespace jv {

// The detail editor's strip of quick actions: one button per quick action with its title (a
// list step's title after a dot in the list's colour), as one line of buttons or a grid of
// `rows` items a line. The line shows the buttons that fit its width and lists the others in
// the menu of a "more" button at its end, so it never scrolls sideways. A click (or a choice in
// that menu) is handed on with the quick action; the button's highlight goes 0.2 s later.
// Running it belongs to the quick actions themselves.
class QuickActionStrip : public QListView
{
    Q_OBJECT

public:
    explicit QuickActionStrip(QWidget *parent = nullptr);

    void setQuickActions(const QList<QVariantMap> &quickActions);
    const QList<QVariantMap> &quickActions() const;
    void setLayoutShape(bool vertical, int rows);
    // The height of the one line of buttons.
    static constexpr int kLineHeight = 60;
    // The "more" button of the line and its menu (rebuilt as it opens), for the window and tests.
    QToolButton *overflowButton() const { return m_overflow; }
    QMenu *overflowMenu() const;
    // How many buttons the line shows; the rest are in the overflow menu.
    int shownCount() const { return m_shown; }
    // The title a quick action shows: its own, else its steps described.
    static QString titleOf(const QVariantMap &quickAction);
    // The list a quick action's first step names, when that step is the list step (type 8).
    static QString listStepTitle(const QVariantMap &quickAction);

signals:
    void quickActionClicked(const QVariantMap &quickAction);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The grid does not scroll: the pane behind it does.
    void wheelEvent(QWheelEvent *event) override;

private:
    void activate(const QModelIndex &index);
    void updateItemSize();
    void fillOverflowMenu();

    bool m_vertical = false;
    int m_rows = 3;
    int m_shown = 0;
    QToolButton *m_overflow = nullptr;
};

} // namespace jv
