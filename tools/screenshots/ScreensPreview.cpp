// SPDX-License-Identifier: GPL-3.0-or-later

// The attachment preview showing the pages of a PDF document.

#include "ScreenSet.h"
#include "window/PreviewDialog.h"

#include <QEventLoop>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A two-page "packing list" laid out as a real document would be.
bool writePackingList(const QString &path)
{
    // The writer is declared before the painter, so on return the painter is destroyed first and
    // ends the document while its device still exists.
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Packing list"));
    QPainter painter(&writer);
    // Painting cannot begin when the file cannot be opened for writing, and the caller then gives
    // up.
    if (!painter.isActive())
        return false;
    // Coordinates are in device dots, so dpi stands for one inch. At 1200 dots per inch the margin
    // is 1200 and a check box is 150 wide.
    const int dpi = writer.resolution();
    QFont heading(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    QFont body(QStringLiteral("DejaVu Sans"), 12);
    const QStringList items{QStringLiteral("Tent and pegs"), QStringLiteral("Sleeping bags"),
                            QStringLiteral("Stove and gas"), QStringLiteral("Water filter"),
                            QStringLiteral("First-aid kit"), QStringLiteral("Map and compass")};
    for (int page = 0; page < 2; ++page) {
        // The writer starts with its first page open; calling newPage() for page 0 as well would
        // leave a blank sheet in front.
        if (page > 0)
            writer.newPage();
        painter.setFont(heading);
        painter.drawText(QPoint(dpi, dpi),
                         page == 0 ? QStringLiteral("Packing list") : QStringLiteral("Food"));
        painter.setFont(body);
        // The first baseline lies one and a half inches down and each item adds a third of an
        // inch: at 1200 dots per inch 1800, 2200 and so on to 3800.
        int y = dpi * 3 / 2;
        for (const QString &item : items) {
            // drawText() takes y as the baseline, so a box that starts dpi / 8 above it stands on
            // the text line.
            painter.drawRect(QRect(dpi, y - dpi / 8, dpi / 8, dpi / 8));
            painter.drawText(QPoint(dpi + dpi / 4, y), item);
            y += dpi / 3;
        }
    }
    return true;
}

bool previewScreens(screenshots::Shooter &shooter)
{
    // Deletes its folder when it goes out of scope, so it must outlive both dialogs that show the
    // file.
    QTemporaryDir files;
    const QString pdf = files.filePath(QStringLiteral("Packing list.pdf"));
    if (!writePackingList(pdf))
        return false;
    bool ok = true;
    for (int theme = 0; theme < 2; ++theme) {
        // The theme is set before the dialog is built, and each pass builds a new dialog.
        shooter.setTheme(theme);
        jv::PreviewDialog dialog;
        dialog.resize(640, 620);
        dialog.showFiles({pdf}, 0);
        // The view renders its pages on a thread of its own: let the first ones arrive.
        dialog.show();
        QEventLoop wait;
        // A nested event loop keeps this thread handling events for 1.5 seconds; a plain sleep
        // would block the delivery of the rendered pages.
        QTimer::singleShot(1500, &wait, &QEventLoop::quit);
        wait.exec();
        ok &= shooter.save(dialog, theme == 0 ? QStringLiteral("preview-pdf")
                                              : QStringLiteral("preview-pdf-dark"));
    }
    shooter.setTheme(0);
    return ok;
}

} // namespace

JV_SCREEN_SET(previewScreens);
