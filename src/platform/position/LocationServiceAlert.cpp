// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/position/LocationServiceAlert.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace jv {

namespace {

// Builds and shows the message box about the disabled location service. show() first checks that a
// widget application runs, then looks through the top-level windows for a visible box that carries
// the object name set by make(), and only when there is none does it build and open a new one.
// That name is the whole link between the two, so no pointer to the open box is kept.
QString tr(const char *text)
{
    return QCoreApplication::translate("Jorvane", text);
}

const QLatin1StringView kObjectName{"locationServiceAlert"};

} // namespace

QString LocationServiceAlert::text()
{
    return tr("Location Service Disabled");
}

QString LocationServiceAlert::informativeText()
{
    return tr("Please turn on Location Service for 'Jorvane' in your desktop's privacy "
              "settings (Location Services)");
}

QMessageBox *LocationServiceAlert::make(QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setObjectName(QString(kObjectName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    // The theme icon is tried first, then the built-in one; if neither gives a pixmap, the warning
    // icon set above stays.
    const QPixmap icon =
        QIcon::fromTheme(QStringLiteral("jorvane"), QIcon(QStringLiteral(":/icons/jorvane.svg")))
            .pixmap(64, 64);
    if (!icon.isNull())
        box->setIconPixmap(icon);
    // The path of the setting reads on one or two lines, not four.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 340px; }"));
    box->setWindowTitle(QStringLiteral("Jorvane"));
    box->setText(text());
    box->setInformativeText(informativeText());
    QPushButton *ok = box->addButton(tr("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

QMessageBox *LocationServiceAlert::show(QWidget *parent)
{
    // A program with only a core or GUI application object cannot hold widgets, so the cast fails
    // and nothing is built.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *shown = qobject_cast<QMessageBox *>(widget);
        if (shown && shown->isVisible() && shown->objectName() == kObjectName) {
            shown->raise();
            shown->activateWindow();
            return shown;
        }
    }
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox *box = make(parent);
    // With a parent only that window is blocked; without one there is no window to tie the box to,
    // so the whole application is.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
    return box;
}

} // namespace jv
