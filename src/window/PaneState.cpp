// SPDX-License-Identifier: GPL-3.0-or-later

#include "PaneState.h"

#include "LinkifiedText.h"
#include "MainWindowServices.h"
#include "WindowNotifications.h"
#include "actions/JVAction.h"
#include "itemstore/JVDB.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/ViewState.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace jv {

namespace {

constexpr int kCheckSound = 3;
constexpr int kDeleteSound = 8;

QString tr(const char *text)
{
    return QCoreApplication::translate("PaneState", text);
}

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// A message box whose delete button also answers Ctrl+D, with the focus on any of its buttons.
class Sheet : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    QAbstractButton *deleteButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (deleteButton && event->key() == Qt::Key_D &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            deleteButton->click();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

Sheet *makeSheet(QWidget *window, const QString &message, const QString &informative)
{
    auto *box = new Sheet(window);
    // Answered, the sheet goes: a dialog closed by its buttons is only hidden.
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    box->setObjectName(QStringLiteral("deleteSheet"));
    box->setIcon(QMessageBox::Warning);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        box->setIconPixmap(icon.pixmap(64, 64));
    box->setText(message);
    if (!informative.isEmpty())
        box->setInformativeText(informative);
    return box;
}

} // namespace

std::optional<PaneState::FocusOnType> PaneState::focusOnFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<FocusOnType>(raw);
}

PaneState &PaneState::shared()
{
    static PaneState instance;
    return instance;
}

void PaneState::reset()
{
    *this = PaneState();
}

bool PaneState::isRepeatingEvent(const JVItem &item)
{
    return !item.isTask && item.hasRecurrenceRules;
}

QString PaneState::deletionMessage(const QList<JVItem> &items)
{
    const QString title =
        items.size() > 1 ? tr("%1 Tasks").arg(items.size()) : items.value(0).title;
    return title.isEmpty() ? tr("Delete") : tr("Delete") + QStringLiteral(" - ") + title;
}

void PaneState::deleteItemsWithConfirmation(const QList<JVItem> &items, QWidget *window,
                                        bool skipConfirmation, ViewState *clearedSelection)
{
    if (items.isEmpty())
        return;
    if (skipConfirmation || setting(SettingsKey::v3DeleteNoPopUp) || !window) {
        deleteItems(items, window, clearedSelection);
        return;
    }
    Sheet *box = makeSheet(window, deletionMessage(items), tr("Are you sure?"));
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = box->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("delete"));
    box->deleteButton = remove;
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box,
                     [this, box, remove, items, selection = QPointer<ViewState>(clearedSelection),
                      window = QPointer<QWidget>(window)] {
                         if (box->clickedButton() == remove)
                             deleteItems(items, window, selection.data());
                     });
    box->open();
}

void PaneState::deleteItems(const QList<JVItem> &items, QWidget *window, ViewState *clearedSelection)
{
    const bool repeating = std::any_of(items.cbegin(), items.cend(), &PaneState::isRepeatingEvent);
    if (!repeating) {
        deleteNow(items, false, clearedSelection);
        return;
    }
    // Without a window to ask on, nothing repeating is deleted on a guess.
    if (!window)
        return;
    QMessageBox *box = makeSheet(window, tr("Delete"), QString());
    box->setObjectName(QStringLiteral("recurringEventSheet"));
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *thisOnly = box->addButton(tr("Delete This Event Only"), QMessageBox::DestructiveRole);
    QPushButton *future = box->addButton(tr("Delete All Future Events"), QMessageBox::DestructiveRole);
    thisOnly->setObjectName(QStringLiteral("thisEventOnly"));
    future->setObjectName(QStringLiteral("allFutureEvents"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(
        box, &QMessageBox::finished, box,
        [this, box, thisOnly, future, items, selection = QPointer<ViewState>(clearedSelection)] {
            if (box->clickedButton() == thisOnly)
                deleteNow(items, true, selection.data());
            else if (box->clickedButton() == future)
                deleteNow(items, false, selection.data());
        });
    box->open();
}

void PaneState::deleteNow(const QList<JVItem> &items, bool thisEventOnly, ViewState *clearedSelection)
{
    JVAction &engine = JVAction::shared();
    JVDB &store = JVDB::shared();
    for (const JVItem &item : items) {
        if (item.isTask) {
            engine.prepareUndoDelete(item);
            MainWindowServices::shared().removeItemData(item.externalIdentifier);
            engine.deleteItem(item);
            store.removeItem(item);
            continue;
        }
        const std::optional<calstore::Calendar> calendar =
            store.eventCalendarForIdentifier(item.calendarJVIdentifier);
        if (!calendar || calendar->isSubscribed || !calendar->allowsContentModifications ||
            calendar->immutable)
            continue;
        const std::optional<calstore::Event> occurrence =
            store.eventOccurrenceForItem(item.identifier, &item);
        if (!occurrence)
            continue;
        engine.prepareUndoDelete(item);
        StoreWriter::shared().deleteEvent(*occurrence, true,
                                             thisEventOnly || !item.hasRecurrenceRules);
    }
    MainQueue::async([this, selection = QPointer<ViewState>(clearedSelection)] {
        finishDeletion(selection.data());
    });
    if (setting(SettingsKey::sound3))
        NotificationServices::shared().soundEffect(kDeleteSound);
}

void PaneState::finishDeletion(ViewState *clearedSelection)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (clearedSelection) {
        clearedSelection->setCurrentSelectedItems({});
    }
    center.post(NotificationNames::RefreshLists);
    center.post(NotificationNames::FetchFinished);
}

void PaneState::toggleCompletionOfSelectedRows(const QList<JVItem> &selection)
{
    if (selection.isEmpty())
        return;
    JVAction &engine = JVAction::shared();
    NotificationCenter::defaultCenter().post(WindowNotifications::BeforeAction);
    bool completing = false;
    if (selection.size() == 1) {
        const JVItem &item = selection.constFirst();
        if (!item.isTask)
            return;
        completing = !item.isCompleted;
        engine.checkTask(std::make_shared<JVItem>(item), completing);
    } else {
        completing = std::any_of(selection.cbegin(), selection.cend(), [](const JVItem &item) {
            return item.isTask && !item.isCompleted;
        });
        for (const JVItem &item : selection) {
            if (!item.isTask || (completing && item.isCompleted))
                continue;
            engine.checkTask(std::make_shared<JVItem>(item), completing);
        }
    }
    if (completing && setting(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(kCheckSound);
}

void PaneState::linkifyTextField(QLabel *label, const QFont &font, const QColor &color)
{
    if (!label)
        return;
    const QString text = label->property("plainText").isValid()
                             ? label->property("plainText").toString()
                             : label->text();
    label->setProperty("plainText", text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(false);
    label->setText(LinkifiedText::html(text));
    QObject::disconnect(label, &QLabel::linkActivated, nullptr, nullptr);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &link) {
        MainWindowServices::shared().openLink(QUrl(link));
    });
}

} // namespace jv
