// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace jv {

class JVItem;

// What the Quick Actions menu asks of the quick actions, which live in their own library:
// running one on the selected tasks (with its question, when it asks one). The default says
// in the log that no runner is installed.
class AppMenuServices
{
public:
    virtual ~AppMenuServices() = default;
    static AppMenuServices &shared();
    static void install(std::shared_ptr<AppMenuServices> services);

    // Whether quick actions can be run; the Quick Actions menu is hidden while they cannot.
    virtual bool runsQuickActions() const { return false; }
    virtual QString quickActionTitle(const QVariantMap &quickAction) const;
    virtual void runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &tasks,
                                QWidget *window);
};

// The main window's menus whose items come from the user's data: Favorites (a menu of its
// own, Alt+1..9), and in the Task menu Move to List, Quick Actions, Templates and Copy Link.
// Each is rebuilt when the window opens and whenever it opens; its actions carry what they act
// on (the favourite's record, the list's identifier, the quick action's identifier, the
// template's index and title), so a later change of the data never makes them act on
// something else. The Help menu opens the help, intro, what's-new and about windows and the
// product's pages and feedback mail through the application delegate.
class AppMenus : public QObject
{
    Q_OBJECT

public:
    // Adds the menus to the window's menu bar; they live as long as the window.
    static AppMenus *install(QMainWindow *window);

    QMenu *favoritesMenu() const { return m_favorites; }
    QMenu *listsMenu() const { return m_lists; }
    QMenu *quickActionsMenu() const { return m_quickActions; }
    QMenu *templatesMenu() const { return m_templates; }
    QAction *copyLinkAction() const { return m_copyLink; }
    QMenu *helpMenu() const { return m_help; }

    void buildFavoritesMenu();
    void buildListsMenu();
    void buildQuickActionsMenu();
    void buildTemplatesMenu();
    // Enables Lists, Quick Actions and Copy Link by the selection, Templates by whether a
    // date panel is open.
    void validate();
    // A date panel (the detail editor's) is open over the window: the items built from the
    // data and Templates are disabled meanwhile.
    bool isDatePanelOpen() const;
    void copyLinkTask();

private:
    explicit AppMenus(QMainWindow *window);
    bool generalItemsEnabled() const;
    void applyGeneralRule(QMenu *menu) const;
    void addHelpMenu(QMenuBar *bar);

    QPointer<QMainWindow> m_window;
    QMenu *m_favorites = nullptr;
    QMenu *m_lists = nullptr;
    QMenu *m_quickActions = nullptr;
    QMenu *m_templates = nullptr;
    QAction *m_copyLink = nullptr;
    QMenu *m_help = nullptr;
};

} // namespace jv
