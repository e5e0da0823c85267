// SPDX-License-Identifier: GPL-3.0-or-later

// The attachments strip of the detail editor: a picture, a film, a sound and another file.

#include "ScreenSet.h"
#include "editors/AttachmentFolders.h"
#include "editors/AttachmentStrip.h"
#include "itemstore/JVData.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Paints a gradient from the top left corner to the bottom right one, with a translucent white
// disc over it. The disc scales with the height: at 640x400 its centre is (213, 200) and its
// radius 100.
QImage samplePicture(const QSize &size, const QColor &from, const QColor &to)
{
    // A new QImage holds uninitialised pixels, so the fill below has to cover the whole rectangle.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(size.width() / 3, size.height() / 2), size.height() / 4,
                        size.height() / 4);
    return image;
}

bool attachments(screenshots::Shooter &shooter)
{
    // Declared before the window, so the folder is deleted only after the window and its strip are
    // destroyed.
    QTemporaryDir sandbox;
    const QString folder = sandbox.path() + QStringLiteral("/Attachments/screens-1");
    QDir().mkpath(folder);
    const QString picture = folder + QStringLiteral("/Garden.png");
    samplePicture(QSize(640, 400), QColor(70, 130, 90), QColor(200, 220, 150)).save(picture);
    const QString film = folder + QStringLiteral("/Clip.MOV");
    const QString sound = folder + QStringLiteral("/Memo.m4a");
    const QString other = folder + QStringLiteral("/notes.zip");
    for (const QString &path : {film, sound, other}) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a real file");
    }

    QWidget window;
    window.setWindowTitle(QObject::tr("Attachments"));
    // The window owns the strip as its parent, so nothing deletes it here.
    auto *strip = new jv::AttachmentStrip(jv::JVData::shared(), &window);
    strip->setFolders(jv::AttachmentFolders(sandbox.path() + QStringLiteral("/Attachments"),
                                            sandbox.path() + QStringLiteral("/held")));
    // The order matters: the indexes given to setMediaInfo below count from 0 in this list, so 1
    // is the film and 2 the sound.
    strip->setItem(QStringLiteral("screens-1"), {picture, film, sound, other});
    // The probe cannot decode the stand-in files here: show what it finds for real ones.
    strip->setMediaInfo(
        1, samplePicture(QSize(640, 360), QColor(40, 60, 110), QColor(220, 120, 60)), 75);
    strip->setMediaInfo(2, QImage(), 3725);
    // No layout manages the strip, so strip and window are sized by hand, once the items and media
    // info are set.
    strip->setGeometry(0, 0, 260, strip->height());
    window.resize(260, strip->height());
    return shooter.save(window, QStringLiteral("detail-attachments"));
}

} // namespace

// Runs during static initialisation; the function's name also becomes the set's name, which
// decides its place in the run order.
JV_SCREEN_SET(attachments);
