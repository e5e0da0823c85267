// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QMimeData;
class QWidget;

namespace jv {

// Makes a window take links, files and text dragged from other programs anywhere a view of
// its own does not take them first, and creates the tasks `MainWindowDropRules` names, with
// the new-task values of the current list and view. Drags of this program (its task rows and
// lists) are left to their own targets.
class MainWindowDropTarget : public QObject
{
    Q_OBJECT

public:
    // The target lives as long as the window.
    static MainWindowDropTarget *install(QWidget *window);

    // Creates the tasks; the number created.
    static int createTasks(const QMimeData &data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MainWindowDropTarget(QWidget *window);

    bool m_takesDrag = false;
};

} // namespace jv
