// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuickActionPrompt.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace jv {

namespace {

// Asks the question of a quick action in a message box and passes the result to a continuation.
// ask() either finds nothing to ask and continues at once, or builds a box whose buttons each
// carry a numeric code in a dynamic property. When the box finishes, responseCode reads the code
// of the clicked button, and JVQuickAction turns it, with the choices or the typed text, into the
// outcome. The box is opened without blocking, so in that case ask() returns before the answer
// exists.
const char *const kOrderProperty = "jvResponseCode";

QMessageBox *makeBox(QWidget *window, const QString &message, const QString &informative)
{
    auto *box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("quickActionPrompt"));
    // The box deletes itself once closed, so a pointer returned by ask() must not be used after
    // that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Information);
    // This picture takes the place of the standard icon; the built-in resource is used when the
    // icon theme has no such entry.
    box->setIconPixmap(
        QIcon::fromTheme(QStringLiteral("jorvane"), QIcon(QStringLiteral(":/icons/jorvane.svg")))
            .pixmap(64, 64));
    box->setText(message);
    box->setInformativeText(informative);
    return box;
}

QPushButton *addButton(QMessageBox *box, const QString &title, int code,
                       QMessageBox::ButtonRole role)
{
    QPushButton *button = box->addButton(title, role);
    // The code is kept on the button because the result QMessageBox reports for custom buttons is
    // not one of these numbers.
    button->setProperty(kOrderProperty, code);
    return button;
}

} // namespace

// 0 stands for no button or a button without a code. It cannot clash with a real answer, since
// ask() numbers from 1000.
int QuickActionPrompt::responseCode(QMessageBox *, QAbstractButton *button)
{
    if (!button)
        return 0;
    const QVariant code = button->property(kOrderProperty);
    return code.isValid() ? code.toInt() : 0;
}

QMessageBox *QuickActionPrompt::ask(QWidget *window, const QVariantMap &quickAction,
                                    const QString &informative, const JVItem *context,
                                    Continuation continuation)
{
    const JVQuickAction::PromptQuestion question = JVQuickAction::promptText(quickAction);
    // Relies on the order of the enum: kinds that need no answer come before AskNumber.
    if (question.kind < JVQuickAction::AskNumber) {
        continuation(JVQuickAction::PromptOutcome{QString(), true, {}});
        return nullptr;
    }
    QMessageBox *box = makeBox(window, question.text, informative);
    if (question.kind == JVQuickAction::AskChoice) {
        const QList<QVariantMap> choices = JVQuickAction::promptChoices(quickAction);
        for (qsizetype i = 0; i < choices.size(); ++i) {
            QPushButton *button = addButton(box, JVQuickAction::choiceTitle(choices.at(i), context),
                                            1000 + int(i), QMessageBox::AcceptRole);
            button->setObjectName(QStringLiteral("quickActionChoice%1").arg(i));
            // The first nine choices get the keys 1 to 9 and the tenth gets 0; later ones have no
            // key.
            if (i < 9)
                button->setShortcut(QKeySequence(QString::number(i + 1)));
            else if (i == 9)
                button->setShortcut(QKeySequence(QStringLiteral("0")));
        }
        // Cancel follows the last choice: three choices use 1000 to 1002 and Cancel 1003. The
        // completion receives this code along with the response, so it can tell the two apart.
        const int cancelCode = 1000 + int(choices.size());
        QPushButton *cancel =
            addButton(box, QMessageBox::tr("Cancel"), cancelCode, QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("quickActionCancel"));
        box->setEscapeButton(cancel);
        QObject::connect(box, &QMessageBox::finished, box,
                         [box, cancelCode, choices, continuation](int) {
                             const int response = responseCode(box, box->clickedButton());
                             // Closing without a button counts as Cancel here, so the continuation
                             // runs in every case.
                             continuation(JVQuickAction::promptAlertChoiceCompletion(
                                 response == 0 ? cancelCode : response, cancelCode, choices));
                         });
    } else {
        QPushButton *run = addButton(box, QMessageBox::tr("Run"), 1000, QMessageBox::AcceptRole);
        run->setObjectName(QStringLiteral("quickActionRun"));
        QPushButton *cancel =
            addButton(box, QMessageBox::tr("Cancel"), 1001, QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("quickActionCancel"));
        box->setDefaultButton(run);
        box->setEscapeButton(cancel);
        auto *field = new QLineEdit(box);
        field->setObjectName(QStringLiteral("quickActionAnswer"));
        field->setFixedSize(290, 20);
        field->setFrame(true);
        // The field sits under the texts of the box and above its buttons.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
            auto *buttons = box->findChild<QDialogButtonBox *>();
            const int at = buttons ? grid->indexOf(buttons) : -1;
            if (at >= 0) {
                int row = 0;
                int column = 0;
                int rowSpan = 0;
                int columnSpan = 0;
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                // The button box is taken out and put back one row lower, or it would share its
                // cell with the field: buttons in row 2 move to row 3 and the field fills row 2
                // across all columns.
                grid->removeWidget(buttons);
                grid->addWidget(field, row, 0, 1, grid->columnCount());
                grid->addWidget(buttons, row + 1, column, rowSpan, columnSpan);
            } else {
                grid->addWidget(field, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
        QObject::connect(box, &QMessageBox::finished, box, [box, field, continuation](int) {
            const int response = responseCode(box, box->clickedButton());
            // Closing the box some other way answers nothing.
            if (const std::optional<JVQuickAction::PromptOutcome> outcome =
                    JVQuickAction::promptAlertTextCompletion(response, field->text()))
                continuation(*outcome);
        });
        // Delayed to the event loop so that the focus is set after open() has shown the box. With
        // the field as context, the call is dropped if the field is gone by then.
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    }
    box->open();
    return box;
}

} // namespace jv
