// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/share/ShareInput.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

class Defaults;

namespace calstore {
class CalendarStore;
}

// The coloured band at the top of the share sheet.
class TopBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit TopBackgroundView(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The share sheet: the title field (preset with the page title), the shared address or text,
// the list pop-up and "Add" and "Cancel". Add writes one reminder through the sheet's own store
// connection and closes the sheet with `Added`; a refused write keeps it open with the store's
// message, and closing it then ends with `NotSaved`. Cancel writes nothing.
class ShareSheet : public QDialog
{
    Q_OBJECT

public:
    enum Outcome { Added = 0, Cancelled = 1, NotSaved = 2 };

    ShareSheet(const ShareInput &shared, calstore::CalendarStore &store, const Defaults &suite,
               QWidget *parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    // The lists the pop-up offers, in its order.
    const QList<calstore::Calendar> &offeredLists() const { return m_lists; }

    QLineEdit *titleField() const { return m_titleField; }
    QComboBox *listPopUp() const { return m_listPopUp; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *errorLabel() const { return m_errorLabel; }

    // The identifier of the reminder Add wrote; empty before.
    QString addedIdentifier() const { return m_addedIdentifier; }

public slots:
    void send();
    void cancel();
    // Escape and the window's close button cancel.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void reloadListPopUp(std::optional<qsizetype> selected);

    ShareInput m_shared;
    calstore::CalendarStore &m_store;
    const Defaults &m_suite;
    QList<calstore::Calendar> m_lists;
    Outcome m_outcome = Cancelled;
    bool m_saveFailed = false;
    QString m_addedIdentifier;

    QLineEdit *m_titleField = nullptr;
    QLabel *m_urlLabel = nullptr;
    QComboBox *m_listPopUp = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_errorLabel = nullptr;
};

} // namespace jv
