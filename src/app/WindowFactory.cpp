#include "WindowFactory.h"

#include "AboutWindow.h"
#include "DetailPaneWidget.h"
#include "HelpWindow.h"
#include "IntroWindow.h"
#include "MainWindowPaneWidgets.h"
#include "WhatsNewWindow.h"
#include "window/MainWindow.h"

namespace jv {

namespace {

QWidget *emptyPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    return page;
}

} // namespace

MainWindowPanes WindowFactory::mainWindowPanes()
{
    MainWindowPanes panes;
    panes.sidebar = [] { return new SidebarPaneWidget; };
    panes.taskList = [] { return new TaskListPaneWidget; };
    panes.board = [] { return emptyPage("board"); };
    panes.detail = [] { return new DetailPaneWidget; };
    return panes;
}

QWidget *WindowFactory::make(const QString &identifier)
{
    if (identifier == kMainWindow)
        return new MainWindow(mainWindowPanes());
    if (identifier == kIntroWindow)
        return new IntroWindow;
    if (identifier == kAboutWindow)
        return new AboutWindow;
    if (identifier == kWhatsNewWindow)
        return new WhatsNewWindow;
    if (identifier == kHelpWindow)
        return new HelpWindow;
    return nullptr;
}

QStringList WindowFactory::identifiers()
{
    return {kMainWindow, kIntroWindow, kAboutWindow, kWhatsNewWindow, kHelpWindow};
}

} // namespace jv
