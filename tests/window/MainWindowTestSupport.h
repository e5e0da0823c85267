// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the main window tests: a launched item store on a copy of a fixture vdir with the
// clock and the delayed performs on virtual time, panes that record what the window asks of
// them, and services that record what the window asks of the application.

#include "actions/ActionTestSupport.h"

#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "window/BoardPane.h"
#include "window/DetailPane.h"
#include "window/MainWindowPanes.h"
#include "window/MainWindowServices.h"
#include "window/PaneState.h"
#include "window/SidebarPane.h"
#include "window/TaskListPane.h"

#include <QDirIterator>
#include <QScrollBar>
#include <QWidget>

namespace jv::test {

class RecordingTaskList : public QWidget, public TaskListPane
{
public:
    RecordingTaskList() { setObjectName(QStringLiteral("taskList")); }
    void refreshItems() override { calls << QStringLiteral("refreshItems"); }
    void currentListChanged() override { calls << QStringLiteral("currentListChanged"); }
    void changeCurrentView(bool) override { calls << QStringLiteral("changeCurrentView"); }
    void openPreviousDate() override { calls << QStringLiteral("openPreviousDate"); }
    void openNextDate() override { calls << QStringLiteral("openNextDate"); }
    QStringList calls;
};

class RecordingBoard : public QWidget, public BoardPane
{
public:
    RecordingBoard()
        : bar(new QScrollBar(Qt::Horizontal, this))
    {
        setObjectName(QStringLiteral("board"));
        bar->setRange(0, 5 * 370);
    }
    void refreshItems() override { calls << QStringLiteral("refreshItems"); }
    void scrollColumnsToTop() override { calls << QStringLiteral("scrollColumnsToTop"); }
    void changeCurrentView(bool) override { calls << QStringLiteral("changeCurrentView"); }
    QScrollBar *columnScrollBar() const override { return bar; }
    QList<JVItem> firstColumnSelection() const override { return selection; }
    QScrollBar *bar;
    QStringList calls;
    QList<JVItem> selection;
};

// Rows by title: "" is a separator, a title starting with "#" a folder; the others are lists
// whose identifier is their title.
class RecordingSidebar : public QWidget, public SidebarPane
{
public:
    RecordingSidebar() { setObjectName(QStringLiteral("sidebar")); }
    int selectedRow() const override { return selected; }
    int rowCount() const override { return int(rows.size()); }
    int rowOfList(const QString &identifier) const override
    {
        return int(rows.indexOf(identifier));
    }
    bool isSelectableRow(int row) const override
    {
        const QString title = rows.value(row);
        return !title.isEmpty() && !title.startsWith(QLatin1Char('#'));
    }
    void restoreToTarget(int row, int view) override
    {
        selected = row;
        restored << QStringLiteral("%1:%2").arg(row).arg(view);
    }
    QStringList rows;
    int selected = -1;
    QStringList restored;
};

class RecordingDetail : public QWidget, public DetailPane
{
public:
    RecordingDetail() { setObjectName(QStringLiteral("detail")); }
};

// Panes that are all recording ones; the last ones made are kept for the checks.
struct RecordingPanes
{
    RecordingTaskList *taskList = nullptr;
    RecordingBoard *board = nullptr;
    RecordingSidebar *sidebar = nullptr;

    MainWindowPanes panes()
    {
        MainWindowPanes made;
        made.taskList = [this] { return taskList = new RecordingTaskList; };
        made.board = [this] { return board = new RecordingBoard; };
        made.sidebar = [this] { return sidebar = new RecordingSidebar; };
        made.detail = [] { return new RecordingDetail; };
        return made;
    }
};

class RecordingWindowServices : public MainWindowServices
{
public:
    void checkAutomation(QWidget *) override { ++automationChecks; }
    void scheduleTodayNotifications() override { calls << QStringLiteral("todayNotifications"); }
    void uploadPendingCategories() override { calls << QStringLiteral("upload"); }
    void countActivation() override { ++activations; }
    void openLink(const QUrl &url) override { links << url.toString(); }
    int automationChecks = 0;
    int activations = 0;
    QStringList calls;
    QStringList links;
};

// A launched item store on a copy of tests/data/window/NAME, fetched once, with a fresh edit
// engine, the registered defaults, recording sounds and window services.
class WindowSession
{
public:
    WindowSession(const QString &fixture, const QDateTime &now)
        : m_fixture(QStringLiteral("window/") + fixture)
        , m_session(m_fixture.root(), now, Wiring::All)
        , sounds(std::make_shared<RecordingNotificationServices>())
        , services(std::make_shared<RecordingWindowServices>())
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        QFile::remove(JVAction::leftActionItemsPath());
        JVAction::reset();
        PaneState::shared().reset();
        NotificationServices::install(sounds);
        MainWindowServices::install(services);
        JVAction::shared();
        m_session.launch();
        m_session.refresh();
    }
    ~WindowSession()
    {
        JVAction::reset();
        NotificationServices::install(nullptr);
        MainWindowServices::install(nullptr);
    }

    void advance(double seconds)
    {
        settle();
        m_session.advance(seconds);
        settle();
    }
    void refresh() { m_session.refresh(); }
    StoreSession &session() { return m_session; }
    FixtureCopy &fixture() { return m_fixture; }

    static JVItem task(const QString &title)
    {
        for (const JVItem &item : std::as_const(JVDB::shared().tasksArray())) {
            if (item.title == title && !item.isFutureRecurring)
                return item;
        }
        return {};
    }
    // The earliest published occurrence of the event.
    static JVItem event(const QString &title)
    {
        JVItem found;
        for (const JVItem &item : std::as_const(JVDB::shared().eventsArray())) {
            if (item.title == title &&
                (found.title.isEmpty() || item.startDateInt < found.startDateInt))
                found = item;
        }
        return found;
    }
    QByteArray file(const QString &relative) const
    {
        QFile in(m_fixture.path(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    FixtureCopy m_fixture;
    StoreSession m_session;

public:
    std::shared_ptr<RecordingNotificationServices> sounds;
    std::shared_ptr<RecordingWindowServices> services;
};

// Thursday 17 December 2026, 10:00 in Berlin.
inline QDateTime thursdayMorning()
{
    return localTime(2026, 12, 17, 10, 0);
}

} // namespace jv::test
