// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ImportPayload.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace jv {

// Asks before a shared item is added: names the kind and the title and lists what the item
// does (every step of a quick action, with those that delete tasks, open links or read the
// current location marked; the tasks of a template). A sheet on the main window when there
// is one, else a window of its own: an import is never made without asking.
class ImportConfirmation : public QDialog
{
    Q_OBJECT

public:
    ImportConfirmation(ImportKind kind, QVariantMap payload, QWidget *parent = nullptr);

    ImportKind kind() const { return m_kind; }
    const QVariantMap &payload() const { return m_payload; }
    QListWidget *stepList() const { return m_steps; }
    QLabel *messageLabel() const { return m_message; }

    // Opens the question on `parent` (window-modal) or on its own; the import runs when the
    // user answers Import. Returns the dialog, which deletes itself when closed.
    static ImportConfirmation *ask(ImportKind kind, const QVariantMap &payload, QWidget *parent);

signals:
    // The item was stored (empty error) or refused by the store (a text for the user).
    void imported(const QString &error);

private:
    void importConfirmed();

    ImportKind m_kind;
    QVariantMap m_payload;
    QLabel *m_message = nullptr;
    QListWidget *m_steps = nullptr;
};

} // namespace jv
