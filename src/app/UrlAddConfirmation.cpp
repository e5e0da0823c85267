#include "UrlAddConfirmation.h"

#include "AppLog.h"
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

const QString kNoConfirm = QStringLiteral("urlAddNoConfirm");

} // namespace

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
    m_titles->setSelectionMode(QAbstractItemView::NoSelection);
    m_titles->setFocusPolicy(Qt::NoFocus);
    m_titles->addItems(titles);
    layout->addWidget(m_titles, 1);
    m_dontAsk = new QCheckBox(tr("Don't ask again"), this);
    layout->addWidget(m_dontAsk);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *create = buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("createButton"));
    create->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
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

void UrlAddConfirmation::ask(const QStringList &titles, QWidget *parent,
                             std::function<void()> create)
{
    if (!isWanted()) {
        create();
        return;
    }
    qCInfo(lcApp, "asking before creating %lld tasks", qlonglong(titles.size()));
    auto *dialog = new UrlAddConfirmation(titles, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A sheet on the window when there is one; otherwise a window of its own that waits
    // for the answer before anything else.
    connect(dialog, &QDialog::accepted, dialog, [create = std::move(create)] { create(); });
    if (parent) {
        dialog->open();
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    }
    dialog->raise();
    dialog->activateWindow();
}

} // namespace jv
