// SPDX-License-Identifier: GPL-3.0-or-later

// The new-task window with its quick-action menu open on the repeat, location and attachment
// entries, and with the repeat panel opened from it beside the quick-action button. The
// pending task is discarded afterwards; nothing is written.

#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "editors/RepeatPanel.h"
#include "itemstore/JVData.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// The window with `popup` drawn where it opens (its top-left corner at `at`, global).
QPixmap composed(QWidget &window, QWidget &popup, const QPoint &at)
{
    const QPixmap base = window.grab();
    const QPixmap over = popup.grab();
    const QPoint offset = at - window.mapToGlobal(QPoint(0, 0));
    const QRect area = QRect(QPoint(0, 0), base.size()).united(QRect(offset, over.size()));
    QPixmap result(area.size());
    result.fill(QColor(120, 120, 120));
    QPainter painter(&result);
    painter.drawPixmap(-area.topLeft(), base);
    painter.drawPixmap(offset - area.topLeft(), over);
    return result;
}

bool newTaskPanels(screenshots::Shooter &shooter)
{
    bool ok = true;
    const QDateTime now = jv::Clock::currentDateTime();
    jv::NewTaskWindow window(jv::JVData::shared(), jv::appTaskEdits());
    jv::NewTaskSheet *sheet = window.sheet();
    sheet->setup();
    sheet->titleTextField()->setText(QObject::tr("Water the ferns"));
    sheet->applyContextDate(QDateTime(now.date().addDays(1), QTime(18, 0)), true);
    window.show();
    QApplication::processEvents();
    {
        QToolButton *button = sheet->quickActionButton();
        sheet->menuNeedsUpdate();
        QMenu *menu = sheet->quickActionMenu();
        menu->ensurePolished();
        menu->adjustSize();
        QLabel shot;
        shot.setPixmap(composed(window, *menu, button->mapToGlobal(QPoint(0, button->height()))));
        shot.setFixedSize(shot.pixmap().size());
        ok &= shooter.save(shot, QStringLiteral("new-task-panel-quick-action-menu"));
    }
    {
        sheet->openRepeatPanel();
        QApplication::processEvents();
        if (jv::RepeatPanel *panel = sheet->repeatPanel()) {
            QLabel shot;
            shot.setPixmap(composed(window, *panel, panel->pos()));
            shot.setFixedSize(shot.pixmap().size());
            ok &= shooter.save(shot, QStringLiteral("new-task-panel-repeat"));
        } else {
            ok = false;
        }
    }
    sheet->closeWindow();
    return ok;
}

} // namespace

JV_SCREEN_SET(newTaskPanels);
