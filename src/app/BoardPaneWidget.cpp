#include "BoardPaneWidget.h"

#include "LinkOpener.h"
#include "MainWindowPaneWidgets.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SplitView.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>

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
            [] { MainWindowServices::shared().openNewTaskWindow(); });
    connect(this, &BoardViewController::openNewEventSheetRequested, this,
            [] { MainWindowServices::shared().openNewEventSheet(); });
    connect(this, &BoardViewController::openLinkRequested, this, [this](const ItemLink &link) {
        if (!link.needsConfirmation) {
            LinkOpener::open(link.url);
            return;
        }
        // Anything but the plain schemes opens only when the user says so, after seeing the
        // whole address; a file is shown in its folder, never run.
        auto *ask = new QMessageBox(
            QMessageBox::Question, tr("Open Link"),
            tr("Open this link?\n\n%1").arg(link.url.toDisplayString(QUrl::PreferLocalFile)),
            QMessageBox::Open | QMessageBox::Cancel, window());
        ask->setDefaultButton(QMessageBox::Cancel);
        ask->setWindowModality(Qt::WindowModal);
        ask->setAttribute(Qt::WA_DeleteOnClose);
        const QUrl url = link.url;
        connect(ask, &QMessageBox::finished, this, [url](int result) {
            if (result != QMessageBox::Open)
                return;
            QDesktopServices::openUrl(
                url.isLocalFile() ? QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath())
                                  : url);
        });
        ask->open();
    });
}

void BoardPaneWidget::applyAppearance()
{
    setTheme(taskListThemeFromAppearance());
}

} // namespace jv
