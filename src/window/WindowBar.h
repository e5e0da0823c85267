// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "WindowBarItems.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QHBoxLayout;

namespace jv {

class JVData;
class MainWindow;
class WindowBarPopover;
class WindowBarStrip;

// The window's bar under the toolbar: the buttons and strips `WindowBarItems` shows for the
// selected items (add; the favourites as a strip or, with a selection, in a popover;
// complete, edit title, quick actions, add subtask, open link, notes). It is never updated
// in place: whenever the selection changes, the window becomes active or the bar is shown,
// its items are made anew from the data of that moment. Hidden unless "showWindowBar" is on.
class WindowBar : public QWidget
{
    Q_OBJECT

public:
    // `viewState`: the window's view state, whose selection the bar acts on.
    WindowBar(JVData &viewState, MainWindow *window);

    // The standard setting that keeps the bar shown.
    static const QString kShownKey;

    void rebuild();
    QList<WindowBarItems::Item> shownItems() const { return m_shown; }
    QWidget *itemWidget(WindowBarItems::Item item) const;
    // The open popover (favourites or quick actions), while one is open.
    WindowBarPopover *openPopover() const;

    // The button and strip commands, also reached by tests.
    void showFavouritesPopover();
    void showQuickActionsPopover();
    void chooseFavourite(int index);
    void chooseQuickAction(int index);
    void openURLForItem();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeItem(WindowBarItems::Item item);
    WindowBarStrip *makeFavouritesStrip(QWidget *parent);
    WindowBarStrip *makeQuickActionsStrip(QWidget *parent);

    JVData &m_viewState;
    QPointer<MainWindow> m_window;
    QHBoxLayout *m_layout;
    QList<WindowBarItems::Item> m_shown;
    QList<QWidget *> m_widgets;
    QPointer<WindowBarPopover> m_popover;
    // Snapshots taken when a strip is made.
    QList<QVariantMap> m_favourites;
    QList<QVariantMap> m_quickActions;
};

} // namespace jv
