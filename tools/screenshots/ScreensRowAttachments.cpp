// SPDX-License-Identifier: GPL-3.0-or-later

// Task rows with attachment previews: a photo filling its box, an icon-sized square picture
// fitted whole, a file that is no picture (its name stands in the box), a preview above a
// link strip, and a film shown by its first frame with a play mark.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/Appearance.h"
#include "app/MainWindowPaneWidgets.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "window/PaneState.h"
#include "window/RowThumbnails.h"
#include "window/TaskListPage.h"
#include "window/TaskRowDelegate.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using jv::screens::fetch;

// Builds a task list with pictures and files attached, saves it as images and takes everything
// down again. Sample files go to a temporary folder and tasks to a calendar folder; after fetch()
// the tasks are looked up by title so that attachments can be tied to their identifiers. The view
// is then switched to that list, and a page is painted, given time for its thumbnails and saved.
// The film's frame is handed over by code between two saves. View state, attachments and folder
// are restored last, after the page is gone.
const QString kFolder = QStringLiteral("screens-rowattachments");

bool write(const QString &folder, const QString &name, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("screens-"), name,
                                       QStringLiteral("VTODO"), body);
}

// A landscape "photo": sky, hills and a sun, so the aspect fill can be judged.
bool writePhoto(const QString &path)
{
    // A new QImage holds undefined pixels; the sky fill over the whole rectangle is what gives
    // each of them a value.
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter p(&image);
    // The gradient runs from y 0 to 600, the image height, so it has to change along with the
    // size.
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0x5d, 0x9c, 0xec));
    sky.setColorAt(1, QColor(0xd6, 0xea, 0xf8));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc5, 0x42));
    p.drawEllipse(QPointF(680, 170), 70, 70);
    p.setBrush(QColor(0x4c, 0x8c, 0x4a));
    // The ellipse reaches past the picture: it spans x -200 to 600 and y 380 to 880, and clipping
    // at 600 leaves only its upper arc as a hill. The next one starts at x 350 and is drawn later,
    // so it covers the first where they overlap.
    p.drawEllipse(QRectF(-200, 380, 800, 500));
    p.setBrush(QColor(0x3b, 0x6e, 0x3a));
    p.drawEllipse(QRectF(350, 420, 800, 500));
    // Painting ends before the image is saved, while the painter object itself still exists.
    p.end();
    return image.save(path);
}

// A 128 x 128 picture, shown whole like an icon.
bool writeIcon(const QString &path)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    // Needed before drawing, as the pixels start undefined; it also keeps the corners outside the
    // rounded square see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0x76, 0x3a));
    // From 12 to 116 in both directions, which leaves a margin of 12 on each side of the 128
    // pixels.
    p.drawRoundedRect(QRectF(12, 12, 104, 104), 22, 22);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(64, 64), 26, 26);
    p.end();
    return image.save(path);
}

// Returns the first task with this exact title, or an empty string when there is none. The sample
// titles should therefore differ from each other and from the other tasks in the store.
QString externalIdentifierOf(const QString &title)
{
    for (const jv::JVItem &item : jv::JVDB::shared().tasksArray()) {
        if (item.title == title)
            return item.externalIdentifier;
    }
    return {};
}

bool rowAttachmentScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    const QString inbox = root + QStringLiteral("/tasks");
    // The folder has to exist before the name and colour files are opened, since QFile does not
    // create it.
    QDir().mkpath(inbox);
    // Holds the attached files and deletes them on return, so it must last as long as the page
    // that shows them.
    QTemporaryDir files;
    const QString photo = files.filePath(QStringLiteral("hills.png"));
    const QString icon = files.filePath(QStringLiteral("badge.png"));
    const QString sheet = files.filePath(QStringLiteral("Packing list.pdf"));
    const QString film = files.filePath(QStringLiteral("Trail.MOV"));
    bool ok = writePhoto(photo) && writeIcon(icon);
    {
        // The block closes both files at its end, which flushes the buffered bytes to disk before
        // something else reads them.
        QFile pdf(sheet);
        ok &= pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF-1.4\n%%EOF\n") > 0;
        QFile clip(film);
        ok &= clip.open(QIODevice::WriteOnly) && clip.write("a stand-in film") > 0;
    }
    {
        // Closed at the end of the block as well, so the calendar's name and colour are on disk
        // before fetch().
        QFile name(inbox + QStringLiteral("/displayname"));
        QFile colour(inbox + QStringLiteral("/color"));
        ok &= name.open(QIODevice::WriteOnly) && name.write("Trip") > 0;
        ok &= colour.open(QIODevice::WriteOnly) && colour.write("#2E86C1") > 0;
    }
    const QDate today = jv::Clock::today();
    // Gives 18:00 on a day counted from today. The four tasks use 0, 1, 2 and 3, so no two of them
    // fall due together.
    const auto due = [&](int days) {
        return jv::screens::icsStamp(QDateTime(today.addDays(days), QTime(18, 0)));
    };
    ok &= write(inbox, QStringLiteral("hike"),
                QStringLiteral("SUMMARY:Print the hiking map\nDUE:%1\nSTATUS:NEEDS-ACTION\n"
                               "URL:https://maps.example.org/ridge-trail")
                    .arg(due(0)));
    ok &= write(
        inbox, QStringLiteral("badge"),
        QStringLiteral("SUMMARY:Order the club badge\nDUE:%1\nSTATUS:NEEDS-ACTION").arg(due(1)));
    ok &= write(
        inbox, QStringLiteral("clip"),
        QStringLiteral("SUMMARY:Watch the trail clip\nDUE:%1\nSTATUS:NEEDS-ACTION").arg(due(3)));
    ok &= write(inbox, QStringLiteral("pack"),
                QStringLiteral("SUMMARY:Pack the bags\nDUE:%1\nPRIORITY:5\nSTATUS:NEEDS-ACTION")
                    .arg(due(2)));
    if (!ok)
        return false;
    fetch();

    jv::JVData &data = jv::JVData::shared();
    // The titles must match the SUMMARY texts above letter for letter, and each position here
    // belongs to the same position in attached. "Pack the bags" is third, so it gets the PDF
    // followed by the photo.
    const QStringList attachedTo{
        QStringLiteral("Print the hiking map"), QStringLiteral("Order the club badge"),
        QStringLiteral("Pack the bags"), QStringLiteral("Watch the trail clip")};
    const QList<QStringList> attached{{photo}, {icon}, {sheet, photo}, {film}};
    QStringList identifiers;
    for (int i = 0; i < attachedTo.size(); ++i) {
        // The identifiers can be looked up only after fetch(). They are kept so that the
        // attachments can be removed at the end.
        identifiers << externalIdentifierOf(attachedTo.at(i));
        data.setAttachments(identifiers.last(), attached.at(i));
    }

    // Saved before the first change; the edits go to a second copy, which leaves this one intact
    // for the restore.
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    jv::screens::ViewStateValues state = saved;
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        // Matches the name written to the displayname file. If no single list has it, the current
        // list stays as it was.
        if (list.type == jv::ListType::Single && list.title == QLatin1String("Trip"))
            state.currentList = list;
    }
    state.currentView = jv::ViewKind::List;
    jv::screens::applyViewState(data, state);

    {
        jv::TaskListPage page(jv::JVData::shared(), jv::appTaskEdits());
        page.setTheme(jv::taskListThemeFromAppearance());
        page.resize(460, 720);
        page.show();
        page.refreshItems();
        QApplication::processEvents();
        // The thumbnails are read on worker threads; shoot once they are in.
        if (auto *rows = page.findChild<jv::TaskRowDelegate *>()) {
            // repaint() paints at once where update() would only queue it, so the rows are painted
            // before the wait begins. Events are handled after the wait so that finished work can
            // reach the view.
            page.tableView()->viewport()->repaint();
            rows->thumbnails().waitForDone(10000);
            QApplication::processEvents();
        }
        ok &= shooter.save(page, QStringLiteral("task-list-attachments"));
        // The film: no decoder reads the stand-in here, so its first frame is handed over as
        // the media probe hands over a real film's.
        if (auto *rows = page.findChild<jv::TaskRowDelegate *>()) {
            // Undefined pixels again until the gradient fills the whole 1280 x 720 frame.
            QImage frame(1280, 720, QImage::Format_RGB32);
            {
                // The inner block ends the painter before the frame is passed on, so the image is
                // no longer being painted when it is shared.
                QPainter p(&frame);
                QLinearGradient dusk(0, 0, 0, 720);
                dusk.setColorAt(0, QColor(0x2c, 0x3e, 0x70));
                dusk.setColorAt(1, QColor(0xe8, 0x8a, 0x4f));
                p.fillRect(frame.rect(), dusk);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x24, 0x33, 0x2a));
                p.drawEllipse(QRectF(-300, 420, 1200, 700));
                p.drawEllipse(QRectF(500, 470, 1200, 700));
            }
            // The thumbnails are addressed by identifier, whereas the attachments above were set
            // by externalIdentifier; the two are not interchangeable here.
            for (const jv::JVItem &item : jv::JVDB::shared().tasksArray()) {
                if (item.title == QLatin1String("Watch the trail clip"))
                    rows->thumbnails().deliver(item.identifier, film, frame);
            }
            // Brings the end of the list into view for the film image, and the events are then
            // handled before the save.
            page.tableView()->scrollToBottom();
            QApplication::processEvents();
        }
        ok &= shooter.save(page, QStringLiteral("task-list-film"));
        shooter.setTheme(1);
        // The page holds the theme value it was given earlier, so it has to be read again after
        // the shooter switches and passed on.
        page.setTheme(jv::taskListThemeFromAppearance());
        QApplication::processEvents();
        page.tableView()->scrollToBottom();
        QApplication::processEvents();
        ok &= shooter.save(page, QStringLiteral("task-list-film-dark"));
        shooter.setTheme(0);
    }

    // The page is already destroyed here, so it does not react to the restored view or the
    // vanishing tasks. fetch() comes after the folder is removed, so the store is read without the
    // sample tasks.
    jv::screens::applyViewState(data, saved);
    for (const QString &identifier : std::as_const(identifiers))
        data.setAttachments(identifier, {});
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(rowAttachmentScreens);
