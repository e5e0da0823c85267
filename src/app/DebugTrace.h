// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

namespace jv {

class BoardColumnTable;

// For the end-to-end tests and bug reports (debug level of "jv.app"): where on the screen the
// items of every menu shown, the buttons of the detail pane's quick-action strip, the board's
// cards and the Today page's cards, rows to choose and stage buttons are,
// which card a press on the board met and which column took a drop, so that a test can
// point at them with the mouse as a user does; when the Today page waits with its loading
// text; which dialog opened, by its name and window; and when the store published what it
// fetched. Logs nothing, and watches
// nothing, while that level is off. Main thread.
class DebugTrace : public QObject
{
public:
    // Watches the application's widgets once; does nothing when the debug level is off.
    static void installOnce();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    // The places of a board column's cards, as its last paint drew them.
    void logBoardCards(BoardColumnTable *board);
    // Which card of a board column a press met, or which column took a drop.
    void logBoardInput(BoardColumnTable *board, QEvent *event);
    // Logs the lines of a widget when they differ from those it logged last.
    void logChanged(QObject *widget, const QStringList &lines);

    QHash<QObject *, QStringList> m_logged;
};

} // namespace jv
