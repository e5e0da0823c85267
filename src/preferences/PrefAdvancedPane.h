// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QCheckBox;

class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

class PrefForm;

// The "Advanced" tab: the analytics switch (recording only while it shows on), maintenance of
// the user's data (each asks first), the lab switches and the confirmation before deleting.
class PrefAdvancedPane : public QWidget
{
    Q_OBJECT

public:
    explicit PrefAdvancedPane(QWidget *parent = nullptr);

    PrefForm *form() const { return m_form; }
    QCheckBox *analyticsSendButton() const { return m_analytics; }
    // The user's own calendar addresses, as typed.
    QLineEdit *calendarAddressesField() const { return m_addresses; }
    QPushButton *button(const QString &name) const;
    // The question open on the pane, while it is open.
    QMessageBox *question() const { return m_question; }

    void analyticsOptOutButtonAction();
    void moveURLButtonAction();
    void deleteJV3RelatedButtonAction();
    void deleteAllCompletedButtonAction();
    void deleteCompletedOptionButtonAction();
    void deletePrevUsedButtonAction();
    void resetCalendarButtonAction();
    void resetCalendarButtonFinishAction();
    // Takes the addresses of the field: kept, and the invitations to them offer their answers.
    void calendarAddressesAction();

    // "Delete Local Cache Files" after the user confirmed.
    static void deleteLocalCacheFiles();
    // Whether analytics show on: neither opt-out key of this device is set.
    static bool analyticsOn();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The red of the maintenance buttons and the grey of the descriptions, readable on what the
    // palette in force draws them on; again at every change of theme.
    void applyColours();

    // Asks with the buttons (the first cancels); `answer` gets the index of the one chosen.
    void ask(const QString &title, const QString &text, const QStringList &buttons, int destructive,
             std::function<void(int)> answer);

    PrefForm *m_form;
    QCheckBox *m_analytics;
    QLineEdit *m_addresses;
    QPointer<QMessageBox> m_question;
    QList<QPushButton *> m_redButtons;
    QList<QLabel *> m_descriptions;
    bool m_applyingColours = false;
};

} // namespace jv
