#include "BoardPaneWidget.h"

#include "LinkOpener.h"
#include "MainWindowPaneWidgets.h"
#include "NewTaskEntry.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SplitView.h"

namespace jv {

BoardPaneWidget::BoardPaneWidget(QWidget *parent)
    : BoardViewController(parent)
{
    setTheme(taskListThemeFromAppearance());
    const auto splitView = [this]() -> SplitView * {
        auto *window = qobject_cast<MainWindow *>(this->window());
        return window ? window->splitView() : nullptr;
    };
    connect(this, &BoardViewController::focusListPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusListPane();
    });
    connect(this, &BoardViewController::focusDetailPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusDetailPane();
    });
    connect(this, &BoardViewController::openNewTaskWindowRequested, this,
            [] { MainWindowServices::shared().openNewTaskWindow(); });
    connect(this, &BoardViewController::openNewTaskWindowWithDateRequested, this,
            [](const QDateTime &day) { NewTaskEntry::openNewTaskWindowWithDate(day, false); });
    connect(this, &BoardViewController::openNewEventSheetRequested, this,
            [] { MainWindowServices::shared().openNewEventSheet(); });
    connect(this, &BoardViewController::openLinkRequested, this,
            [this](const ItemLink &link) { LinkOpener::openItemLink(window(), link); });
}

void BoardPaneWidget::shareList(QWidget *anchor, const QRect &rect)
{
    shareCurrentList(anchor, rect);
}

void BoardPaneWidget::applyAppearance()
{
    setTheme(taskListThemeFromAppearance());
}

} // namespace jv
