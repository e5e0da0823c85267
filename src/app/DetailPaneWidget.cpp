// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailPaneWidget.h"

#include "FrameAutosave.h"
#include "LinkOpener.h"
#include "QuickActionRuns.h"
#include "editors/AttachmentStrip.h"
#include "editors/LocationPanel.h"
#include "editors/MapTileSource.h"
#include "editors/QuickActionStrip.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindowServices.h"
#include "window/SplitView.h"
#include "window/WindowNotifications.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace jv {

// Joins the detail editor to its surroundings: the editor's signals are connected here to the
// split view, the link opener, the quick actions, an attachments strip and a location panel. The
// same widget serves in two places, and it learns which on being shown: under a window named
// "detailWindow" it remembers that window, filters its events and fits its size. Until then the
// remembered window is null, and the steps that need it are skipped. The quick actions and the
// attachment paths work on the shared JVData, not on state kept here.
DetailPaneWidget::DetailPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : DetailEditor(viewState, edits, parent)
{
    connect(this, &DetailEditor::openLinkRequested, this, &DetailPaneWidget::openLink);
    connect(this, &DetailEditor::focusMidPaneRequested, this, [this] {
        if (SplitView *split = splitView())
            split->focusMidPane();
    });
    connect(this, &DetailEditor::focusListPaneRequested, this, [this] {
        if (SplitView *split = splitView())
            split->focusListPane();
    });
    connect(this, &DetailEditor::closeWindowRequested, this, [this] {
        if (m_ownWindow)
            m_ownWindow->close();
    });
    setUpAttachments();
    connect(this, &DetailEditor::locationPanelRequested, this,
            &DetailPaneWidget::openLocationPanel);
    connect(this, &DetailEditor::quickActionRequested, this, &DetailPaneWidget::runQuickAction);
}

void DetailPaneWidget::runQuickAction(const QVariantMap &quickAction)
{
    // The shown tasks; the strip's highlight goes 0.2 s later, also after Cancel.
    const QList<JVItem> targets =
        QuickActionRuns::tasksOnly(JVData::shared().viewState().currentSelectedItems());
    const std::optional<JVItem> &shown = currentItem();
    // The answer and the timer after it may come once the pane is gone; the pointer is then null,
    // and the strip is not touched.
    QPointer<DetailPaneWidget> self(this);
    // A quick action marked "deselect" empties the selection after its run.
    const bool deselect =
        quickAction.value(QStringLiteral("deselect")).typeId() == QMetaType::Bool &&
        quickAction.value(QStringLiteral("deselect")).toBool();
    QuickActionRuns::runQuickAction(
        quickAction, targets, this, shown ? &*shown : nullptr, [self, deselect](bool ran) {
            // A run that did not take place keeps the selection, even with the mark set.
            if (ran && deselect)
                JVData::shared().viewState().setCurrentSelectedItems({});
            if (ran)
                QuickActionRuns::postAfterMenuRun();
            QTimer::singleShot(200, self, [self] {
                if (self && self->quickActionStrip())
                    self->quickActionStrip()->clearSelection();
            });
        });
}

void DetailPaneWidget::setUpAttachments()
{
    auto *strip = new AttachmentStrip(viewData());
    m_attachments = strip;
    setAttachmentsStrip(strip);
    strip->hide();
    // Serves both a change of the shown item and a change of its attachments, so the paths are
    // read afresh from the store each time. An empty identifier, or one without an entry, gives no
    // paths and hides the strip.
    const auto show = [strip](const QString &identifier) {
        const QStringList paths = identifier.isEmpty()
                                      ? QStringList()
                                      : JVData::shared().attachmentsData().value(identifier);
        strip->setItem(identifier, paths);
        strip->setVisible(!paths.isEmpty());
    };
    connect(this, &DetailEditor::shownItemChanged, strip, show);
    connect(strip, &AttachmentStrip::attachmentsChanged, strip, show);
    connect(this, &DetailEditor::attachmentsRequested, strip,
            [strip, show](const QString &identifier) {
                // The strip must hold the requested item before a file is chosen, also while it is
                // hidden because that item has no attachments yet.
                if (strip->itemIdentifier() != identifier)
                    show(identifier);
                strip->chooseFileToAdd();
            });
    connect(
        strip, &AttachmentStrip::previewRequested, this, [](const QStringList &paths, int index) {
            NotificationCenter::defaultCenter().post(
                NotificationNames::OpenQuickLook, nullptr,
                QVariantMap{{QStringLiteral("index"), index}, {QStringLiteral("paths"), paths}});
        });
    connect(strip, &AttachmentStrip::failed, this, [this](const QString &message) {
        QMessageBox::warning(window(), tr("Attachments"), message);
    });
}

void DetailPaneWidget::openLocationPanel(const QPoint &topLeft)
{
    // One panel at a time: the earlier one is dismissed before its pointer is overwritten. A panel
    // deletes itself on closing, and the QPointer then reads null, so there is nothing to reset.
    if (m_locationPanel)
        m_locationPanel->dismissPanel();
    auto *panel = new LocationPanel;
    m_locationPanel = panel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setTileSource(&MapTileSource::shared());
    connect(panel, &LocationPanel::locationSelected, this,
            [this](const calstore::Alarm &alarm) { didSelectLocationAlarm(alarm); });
    // The panel goes when the editor turns to another item, so that its answer does not arrive for
    // a task it was not opened for.
    connect(this, &DetailEditor::shownItemChanged, panel, &LocationPanel::dismissPanel);
    panel->showAsChildWindow(window(), topLeft);
}

SplitView *DetailPaneWidget::splitView() const
{
    // In the main window the split view is an ancestor and the walk meets it. In the detail window
    // the walk ends at the window and searches its parent's window instead. The result can be
    // null, which callers must check.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *split = qobject_cast<SplitView *>(widget))
            return split;
        // The detail window is a child window of the main window.
        if (widget->isWindow() && widget->parentWidget())
            return widget->parentWidget()->window()->findChild<SplitView *>();
    }
    return nullptr;
}

void DetailPaneWidget::showEvent(QShowEvent *event)
{
    DetailEditor::showEvent(event);
    QWidget *own = window();
    // Showing happens many times, but the set-up below must run once, or the filter and the
    // shortcuts would be installed again. A pane that is itself the window, or sits in a window of
    // another name, is left as it is.
    if (m_ownWindow || own == this || own->objectName() != QLatin1String("detailWindow"))
        return;
    m_ownWindow = own;
    FrameAutosave::install(own, QStringLiteral("ItemDetailWindow"));
    own->installEventFilter(this);
    installUndoShortcuts();
    applyAppearance();
    // After the editor has shown the selection (its display is queued before this).
    QTimer::singleShot(0, this, &DetailPaneWidget::fitOwnWindow);
}

void DetailPaneWidget::applyAppearance()
{
    if (m_ownWindow)
        m_ownWindow->setPalette(MainWindowServices::shared().windowPalette());
    DetailEditor::applyAppearance();
}

void DetailPaneWidget::fitOwnWindow()
{
    if (!m_ownWindow)
        return;
    // A kept width of 700 becomes 480 and one of 250 becomes 300; a width between the two stays.
    constexpr int kNarrowest = 300;
    constexpr int kWidest = 480;
    const int width = std::clamp(m_ownWindow->width(), kNarrowest, kWidest);
    m_ownWindow->resize(width, m_ownWindow->height());
    // The texts wrap at the new width before the height is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The limit where no screen is known; otherwise an available height of 1080 gives 1020.
    int most = 900;
    if (const QScreen *screen = m_ownWindow->screen())
        most = screen->availableGeometry().height() - 60;
    // What the window needs beyond the pane: a window 640 high around a pane of 600 adds 40 to the
    // content's height.
    const int frame = m_ownWindow->height() - height();
    // The inner max keeps the upper bound from falling below 200, as std::clamp is undefined with
    // reversed bounds: an available height of 240 would give 180.
    m_ownWindow->resize(width, std::clamp(contentHeight() + frame, 200, std::max(200, most)));
}

bool DetailPaneWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ownWindow) {
        switch (event->type()) {
        case QEvent::Close:
        case QEvent::WindowDeactivate:
            exitTextFieldIfFocused();
            break;
        case QEvent::Resize:
            // No date was chosen here: the notification is posted for each resize, so whatever
            // observes it must bear being called often.
            NotificationCenter::defaultCenter().post(QString(WindowNotifications::DateSelected));
            break;
        default:
            break;
        }
    }
    // The window's events are watched, not consumed: the base class decides what is returned.
    return DetailEditor::eventFilter(watched, event);
}

void DetailPaneWidget::openLink(const ItemLink &link)
{
    LinkOpener::openItemLink(window(), link);
}

} // namespace jv
