#include "WindowFactory.h"

#include "IntroWindow.h"
#include "PlaceholderSidebar.h"
#include "PlaceholderTaskList.h"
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
    panes.sidebar = [] { return new PlaceholderSidebar; };
    panes.taskList = [] { return new PlaceholderTaskList; };
    panes.board = [] { return emptyPage("board"); };
    panes.detail = [] { return emptyPage("detail"); };
    return panes;
}

QWidget *WindowFactory::make(const QString &identifier)
{
    if (identifier == kMainWindow)
        return new MainWindow(mainWindowPanes());
    if (identifier == kIntroWindow)
        return new IntroWindow;
    return nullptr;
}

QStringList WindowFactory::identifiers()
{
    return {kMainWindow, kIntroWindow, kAboutWindow, kWhatsNewWindow};
}

} // namespace jv
