// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/plaintext/PlainTextLabels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace jv {

namespace {

// Installs one application-wide event filter, owned by the application, that turns labels still on
// automatic text format to plain text at their Polish event. A dynamic property on the
// application, under this name, records that the filter is in place.
constexpr char kInstalled[] = "jvPlainTextLabels";

} // namespace

void PlainTextLabels::install()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->property(kInstalled).toBool())
        return;
    application->setProperty(kInstalled, true);
    application->installEventFilter(new PlainTextLabels(application));
}

bool PlainTextLabels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        if (auto *label = qobject_cast<QLabel *>(watched);
            label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
    // Returning false lets the label still handle its own polish event.
    return false;
}

} // namespace jv
