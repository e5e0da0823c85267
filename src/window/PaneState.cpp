// SPDX-License-Identifier: GPL-3.0-or-later

#include "PaneState.h"

#include "LinkifiedText.h"
#include "MainWindowServices.h"
#include "WindowNotifications.h"
#include "PaneOperations.h"
#include "actions/EngineTaskEdits.h"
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

// The operations moved to `PaneOperations`; these forward to it over the engine's edits until
// every pane is handed its own.
namespace {
TaskEdits &engineEdits()
{
    static EngineTaskEdits edits;
    return edits;
}
} // namespace

bool PaneState::isRepeatingEvent(const JVItem &item)
{
    return PaneOperations::isRepeatingEvent(item);
}

QString PaneState::deletionMessage(const QList<JVItem> &items)
{
    return PaneOperations::deletionMessage(items);
}

void PaneState::deleteItemsWithConfirmation(const QList<JVItem> &items, QWidget *window,
                                            bool skipConfirmation, ViewState *clearedSelection)
{
    PaneOperations(engineEdits())
        .deleteItemsWithConfirmation(items, window, skipConfirmation, clearedSelection);
}

void PaneState::deleteItems(const QList<JVItem> &items, QWidget *window,
                            ViewState *clearedSelection)
{
    PaneOperations(engineEdits()).deleteItems(items, window, clearedSelection);
}

void PaneState::deleteNow(const QList<JVItem> &items, bool thisEventOnly,
                          ViewState *clearedSelection)
{
    PaneOperations(engineEdits()).deleteNow(items, thisEventOnly, clearedSelection);
}

void PaneState::toggleCompletionOfSelectedRows(const QList<JVItem> &selection)
{
    PaneOperations(engineEdits()).toggleCompletionOfSelectedRows(selection);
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
