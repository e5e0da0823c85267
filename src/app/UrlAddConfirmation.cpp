// SPDX-License-Identifier: GPL-3.0-or-later

#include "UrlAddConfirmation.h"

#include "AppLog.h"
#include "QuietQuestion.h"
#include "platform/Defaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Stored in the negative, so a missing entry reads as false and the question is asked.
const QString kNoConfirm = QStringLiteral("urlAddNoConfirm");

} // namespace

// Only builds the dialog and saves the "Don't ask again" choice; creating the tasks is left to
// whoever listens for accepted(). One title gives the singular sentence, three give "these 3
// tasks".
UrlAddConfirmation::UrlAddConfirmation(const QStringList &titles, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("urlAddConfirmation"));
    setWindowTitle(tr("New Tasks"));
    auto *layout = new QVBoxLayout(this);
    auto *message =
        new QLabel(titles.size() == 1
                       ? tr("Another program asks to create this task:")
                       : tr("Another program asks to create these %1 tasks:").arg(titles.size()),
                   this);
    message->setObjectName(QStringLiteral("urlAddMessage"));
    message->setWordWrap(true);
    layout->addWidget(message);
    m_titles = new QListWidget(this);
    m_titles->setObjectName(QStringLiteral("urlAddTitles"));
    // The list is for reading only: rows cannot be selected and the list takes no focus, so the
    // keyboard stays with the controls below it.
    m_titles->setSelectionMode(QAbstractItemView::NoSelection);
    m_titles->setFocusPolicy(Qt::NoFocus);
    m_titles->addItems(titles);
    layout->addWidget(m_titles, 1);
    m_dontAsk = new QCheckBox(tr("Don't ask again"), this);
    layout->addWidget(m_dontAsk);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *create = buttons->addButton(tr("&Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("createButton"));
    // Return never creates: only a click, Alt+C or Space on the button itself does.
    create->setAutoDefault(false);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setDefault(true);
    // Cancel also has the starting focus, so Space, like Return, declines as long as the focus
    // stays there.
    cancel->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The tick counts only together with Create; ticking it and then cancelling leaves the
    // question on for the next URL.
    connect(this, &QDialog::accepted, this, [this] {
        if (m_dontAsk->isChecked())
            Defaults::standard().setBool(kNoConfirm, true);
    });
    resize(400, 280);
}

bool UrlAddConfirmation::isWanted()
{
    return !Defaults::standard().boolForKey(kNoConfirm);
}

// Returns without waiting for an answer. The callback may run before this returns, much later or,
// after Cancel, not at all, so it must own what it uses and the caller cannot rely on the tasks
// existing afterwards.
void UrlAddConfirmation::ask(const QStringList &titles, QWidget *parent,
                             std::function<void()> create)
{
    if (!isWanted()) {
        create();
        return;
    }
    qCInfo(lcApp, "asking before creating %lld tasks", qlonglong(titles.size()));
    auto *dialog = new UrlAddConfirmation(titles, parent);
    // The dialog frees itself on closing, and the stored callback goes with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Connected after the constructor's own handler, and Qt calls slots in the order of
    // connection, so a ticked "Don't ask again" is already saved when the tasks are created.
    connect(dialog, &QDialog::accepted, dialog, [create = std::move(create)] { create(); });
    // The link may arrive while the user types a title of their own: the question waits
    // beside the window until the user turns to it.
    QuietQuestion::show(dialog);
}

} // namespace jv
