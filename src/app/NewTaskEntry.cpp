// SPDX-License-Identifier: GPL-3.0-or-later

#include "NewTaskEntry.h"

#include "AppTaskEdits.h"
#include "FrameAutosave.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "editors/URLOpenAddPrefill.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace jv {

namespace {

// Keeps one new-task window for the application and sends each way of asking for it through the
// same two steps: bringForward() raises a visible window, and only when there is none does
// openFresh() build another. The window is held in a QPointer, which turns null by itself once the
// window, deleted on close, is gone. A prefill travels through the defaults under URLOpenAddDict,
// so it has to be stored before the window opens. NewTaskEntryOpener sits on top and passes a
// stored request through the known-key filter first.
QPointer<NewTaskWindow> &windowHolder()
{
    static QPointer<NewTaskWindow> window;
    return window;
}

void showNoListAlert(NewTaskWindow *window)
{
    auto *alert = new QMessageBox(
        QMessageBox::Warning, QApplication::translate("NewTaskEntry", "No List Found"),
        QApplication::translate("NewTaskEntry", "No List Found"), QMessageBox::Ok, window);
    alert->setInformativeText(
        QApplication::translate("NewTaskEntry", "Check below. ") + QStringLiteral("\n\n") +
        QApplication::translate("NewTaskEntry",
                                "1. Need permission to the calendar folder. Choose a readable "
                                "and writable folder.") +
        QStringLiteral("\n\n") +
        QApplication::translate("NewTaskEntry",
                                "2. Go to 'Preference > Lists'. If you have no lists, add one."));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // However the alert ends, the new-task window closes with it; the guard covers a window that
    // is already destroyed by then.
    QPointer<NewTaskWindow> guarded(window);
    QObject::connect(alert, &QMessageBox::finished, [guarded] {
        if (guarded)
            guarded->close();
    });
    // open() does not block, so openFresh() returns the window while the alert is still up.
    alert->open();
}

// Brings a visible window forward; true when there was one.
bool bringForward()
{
    NewTaskWindow *window = windowHolder();
    if (!window || !window->isVisible())
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

NewTaskWindow *openFresh()
{
    // A hidden window left over is closed: its pending task is discarded and it goes.
    if (NewTaskWindow *old = windowHolder()) {
        // The holder is emptied before the close: deletion on close is deferred, and until then
        // the pointer would still name the old window.
        windowHolder() = nullptr;
        old->close();
    }
    if (JVUser::shared().boolValue(SettingsKey::sound2))
        NotificationServices::shared().soundEffect(1);
    auto *window = new NewTaskWindow(JVData::shared(), appTaskEdits());
    window->setAttribute(Qt::WA_DeleteOnClose);
    windowHolder() = window;
    // Centred on the screen until the user has moved it; then where it was last.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // On an available area of 1920 x 1040 at the origin, center() is (959, 519), so a 400 x
        // 300 window goes to (759, 369).
        window->move(available.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    FrameAutosave::install(window, QStringLiteral("newTaskPanel"));
    NewTaskSheet *sheet = window->sheet();
    bool noList = false;
    // The slot writes to a local variable by reference, so it is connected only around setup() and
    // must be disconnected before this function returns.
    const QMetaObject::Connection noListSeen =
        QObject::connect(sheet, &NewTaskSheet::noListFound, window, [&noList] { noList = true; });
    sheet->setup();
    QObject::disconnect(noListSeen);
    window->show();
    window->raise();
    window->activateWindow();
    sheet->titleTextField()->setFocus();
    // The alert waits until the window is shown, so that it has a visible parent.
    if (noList)
        showNoListAlert(window);
    return window;
}

} // namespace

namespace NewTaskEntry {

void openNewTaskWindow()
{
    if (!bringForward())
        openFresh();
}

void openNewTaskWindowWithDate(const QDateTime &date, bool timeGiven)
{
    if (!bringForward())
        openFresh();
    // The date reaches the sheet after opening, so a window that was already up takes it as well.
    if (NewTaskWindow *window = windowHolder())
        window->sheet()->applyContextDate(date, timeGiven);
}

void openNewTaskWindowWithURLOpenAddDict(const QVariantMap &query)
{
    QVariantMap request;
    const QStringList keys = URLOpenAddPrefill::urlKeys();
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        // Unknown keys are dropped and the remaining values become text, so a number 5 under a
        // known key is stored as "5".
        if (keys.contains(it.key()))
            request.insert(it.key(), it.value().toString());
    }
    Defaults::standard().setValue(settingsKeyName(SettingsKey::URLOpenAddDict), request);
    openNewTaskWindow();
}

void toggleNewTaskWindowFromHotKey()
{
    NewTaskWindow *window = windowHolder();
    // A window that is visible but not active fails this test and is raised below instead of
    // closed.
    if (window && window->isVisible() && window->isActiveWindow()) {
        window->close();
        return;
    }
    Defaults::standard().setValue(settingsKeyName(SettingsKey::URLOpenAddDict),
                                  QVariantMap{{QStringLiteral("temp"), QString()}});
    openNewTaskWindow();
}

NewTaskWindow *currentWindow()
{
    return windowHolder();
}

} // namespace NewTaskEntry
void NewTaskEntryOpener::openNewTaskWindow()
{
    Defaults &standard = Defaults::standard();
    const QString key = settingsKeyName(SettingsKey::URLOpenAddDict);
    const QVariant stored = standard.objectForKey(key);
    // Without a map under the key there is no request to pass on, and the window opens plainly.
    if (stored.typeId() != QMetaType::QVariantMap) {
        NewTaskEntry::openNewTaskWindow();
        return;
    }
    // The removal has to come first: the next call stores its filtered copy under the same key,
    // and removing afterwards would erase it.
    standard.removeObjectForKey(key);
    NewTaskEntry::openNewTaskWindowWithURLOpenAddDict(stored.toMap());
}

void NewTaskEntryOpener::toggleNewTaskWindow()
{
    NewTaskEntry::toggleNewTaskWindowFromHotKey();
}

} // namespace jv
