// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/AttachmentStrip.h"

#include "platform/media/AttachmentMediaProbe.h"
#include "window/PreviewContent.h"
#include "window/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace jv {

namespace {

// Shows an item's attachments as a column of equally high cells and lets the user preview, reveal,
// add and delete them. setItem rebuilds the paths and cells together; audio and video cells are
// completed later by probes that report to setMediaInfo. Adding and deleting change the disk
// through AttachmentFolders, publish the result and then emit attachmentsChanged, but leave the
// paths shown here as they are until the next setItem. Probes, menus and dialogs answer after the
// strip may have moved on, so each answer is checked against the current state before it is used.
QImage tinted(const QIcon &icon, int size, const QColor &color)
{
    const QPixmap pixmap = icon.pixmap(size, size);
    // Without a pixmap there is nothing to paint on; the null image makes paintEvent draw just the
    // caption.
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the icon's alpha and replaces its colours, so the shape remains in the one
    // given colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

// Draws the image over the whole rectangle, cut to keep its aspect.
void drawAspectFill(QPainter &painter, const QRect &target, const QImage &image)
{
    const QSize scaled = image.size().scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    // The scaled size covers the target, and its overhang is cut equally from both sides and
    // converted back to image pixels. A 200 by 200 image in a 240 by 120 target scales to 240 by
    // 240, so the source starts at y = 120 / 2 * 200 / 240 = 50 and measures 200 by 100.
    const QRectF source((scaled.width() - target.width()) / 2.0 * image.width() / scaled.width(),
                        (scaled.height() - target.height()) / 2.0 * image.height() /
                            scaled.height(),
                        double(target.width()) * image.width() / scaled.width(),
                        double(target.height()) * image.height() / scaled.height());
    painter.drawImage(QRectF(target), image, source);
}

bool revealThroughFileManager(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // This waits up to 3000 ms for the answer. A timeout also comes back as an error and so leads
    // to the folder being opened.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (answer.type() != QDBusMessage::ErrorMessage)
        return true;
    // No file manager on the bus: the folder opens instead.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

AttachmentStrip::AttachmentStrip(JVData &data, QWidget *parent)
    : QWidget(parent)
    , revealFile(revealThroughFileManager)
    , m_data(data)
{
    setObjectName(QStringLiteral("attachmentsView"));
    // The height is fixed because setItem derives it from the number of paths; three paths give 3
    // * 120 = 360 pixels.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize AttachmentStrip::sizeHint() const
{
    return {240, AttachmentCells::stripHeight(int(m_paths.size()))};
}

void AttachmentStrip::setItem(const QString &externalIdentifier, const QStringList &paths)
{
    // Makes the answers of probes still running for the earlier content stale. Without it, a late
    // frame could land in the new item's cell at the same index.
    ++m_generation;
    m_identifier = externalIdentifier;
    m_paths = paths;
    m_cells.clear();
    for (int i = 0; i < paths.size(); ++i) {
        Cell cell;
        cell.kind = AttachmentCells::kindOf(paths.at(i));
        const QColor grey(200, 200, 200);
        switch (cell.kind) {
        case AttachmentCells::Kind::Picture:
            // Pictures are read during this call, whereas audio and video cells are marked pending
            // and wait for a probe.
            cell.image = PreviewContent::readImage(paths.at(i), QSize(1024, 1024));
            break;
        case AttachmentCells::Kind::Audio:
            cell.image = tinted(SymbolIcons::icon(QStringLiteral("audio-x-generic")),
                                AttachmentCells::iconSize, grey);
            cell.pending = true;
            break;
        case AttachmentCells::Kind::Video:
            cell.pending = true;
            break;
        case AttachmentCells::Kind::Other:
            cell.image = tinted(SymbolIcons::icon(QStringLiteral("text-x-generic")),
                                AttachmentCells::iconSize, grey);
            cell.caption = QFileInfo(paths.at(i)).fileName();
            break;
        }
        m_cells.append(cell);
    }
    // Probes start once the list of cells is complete, because setMediaInfo drops an answer whose
    // index has no cell yet.
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells.at(i).pending)
            probe(i);
    setFixedHeight(AttachmentCells::stripHeight(int(m_paths.size())));
    updateGeometry();
    update();
}

void AttachmentStrip::probe(int index)
{
    auto *probe = new AttachmentMediaProbe(this);
    // The number is captured by value, so the handler compares the generation the probe was
    // started in with the one current when it answers.
    const int generation = m_generation;
    const bool video = m_cells.at(index).kind == AttachmentCells::Kind::Video;
    connect(probe, &AttachmentMediaProbe::finished, this,
            [this, probe, generation, index](const QString &, const QImage &frame, double seconds) {
                // The probe is freed after a stale answer too, and by deleteLater because it is
                // still emitting the signal that runs this handler.
                probe->deleteLater();
                if (generation == m_generation)
                    setMediaInfo(index, frame, seconds);
            });
    // Started after the connection is made, so an answer that comes at once is not missed.
    probe->start(m_paths.at(index), video);
}

void AttachmentStrip::setMediaInfo(int index, const QImage &frame, double seconds)
{
    if (index < 0 || index >= m_cells.size())
        return;
    Cell &cell = m_cells[index];
    const bool video = cell.kind == AttachmentCells::Kind::Video;
    cell.pending = false;
    // Only a film takes over the frame; a sound keeps its tinted icon and gains the duration, such
    // as "1:15" for 75 seconds.
    if (video && !frame.isNull())
        cell.image = frame;
    // A film whose first frame cannot be made keeps an empty cell.
    cell.caption = (video && frame.isNull()) ? QString() : AttachmentCells::durationText(seconds);
    update();
}

AttachmentCells::Kind AttachmentStrip::kindAt(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index).kind
                                                : AttachmentCells::Kind::Other;
}

QString AttachmentStrip::captionAt(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index).caption : QString();
}

void AttachmentStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor caption = palette().color(QPalette::PlaceholderText);
    QFont small = font();
    small.setPointSize(12);
    QFont bold = small;
    bold.setBold(true);
    for (int i = 0; i < m_cells.size(); ++i) {
        const Cell &cell = m_cells.at(i);
        const QRect box(0, i * AttachmentCells::cellHeight, width(), AttachmentCells::cellHeight);
        painter.save();
        // Keeps the text and its shifted shadow copies from running into the neighbouring cells.
        painter.setClipRect(box);
        const QPoint centre = box.center();
        if (cell.kind == AttachmentCells::Kind::Picture ||
            cell.kind == AttachmentCells::Kind::Video) {
            if (!cell.image.isNull())
                drawAspectFill(painter, box, cell.image);
            if (cell.kind == AttachmentCells::Kind::Video && !cell.caption.isEmpty()) {
                painter.setFont(bold);
                // The duration across the middle, white with a soft dark shadow.
                painter.setPen(QColor(0, 0, 0, 110));
                // Four copies, each shifted by one pixel along a diagonal, form the shadow; the
                // white text must come last to lie on top.
                for (const QPoint &offset :
                     {QPoint(1, 1), QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1)})
                    painter.drawText(box.translated(offset), Qt::AlignCenter, cell.caption);
                painter.setPen(Qt::white);
                painter.drawText(box, Qt::AlignCenter, cell.caption);
            }
        } else {
            if (!cell.image.isNull()) {
                const QRect icon(0, 0, AttachmentCells::iconSize, AttachmentCells::iconSize);
                // Moves the icon's centre to the cell's centre and then up by the offset. In the
                // first cell the centre is at y = 59 and the icon's own at 24, so its top edge is
                // at 59 - 24 - 5 = 30.
                painter.drawImage(icon.translated(centre - icon.center() -
                                                  QPoint(0, AttachmentCells::iconOffset)),
                                  cell.image);
            }
            // The offset gives the caption's middle, so half its height is taken off for the top
            // edge: 59 + 30 - 15 = 74 in the first cell.
            const QRect captionBox(box.left(),
                                   centre.y() + AttachmentCells::captionOffset -
                                       AttachmentCells::captionHeight / 2,
                                   box.width(), AttachmentCells::captionHeight);
            painter.setFont(small);
            painter.setPen(caption);
            // Shortened in the middle, so a long file name keeps its beginning and its ending; the
            // 8 pixels leave a margin of 4 on each side.
            painter.drawText(
                captionBox, Qt::AlignCenter,
                painter.fontMetrics().elidedText(cell.caption, Qt::ElideMiddle, box.width() - 8));
        }
        painter.restore();
        // Drawn after the cell's content, since an image fills the whole cell and would cover the
        // line.
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(box.topLeft(), box.topRight());
    }
}

void AttachmentStrip::mousePressEvent(QMouseEvent *event)
{
    // Other buttons do not open the preview; the context menu has its own handler below.
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> index =
        AttachmentCells::indexAt(int(event->position().y()), int(m_paths.size()));
    if (index)
        emit previewRequested(m_paths, *index);
}

void AttachmentStrip::contextMenuEvent(QContextMenuEvent *event)
{
    const std::optional<int> index =
        AttachmentCells::indexAt(event->pos().y(), int(m_paths.size()));
    if (!index)
        return;
    // The actions name the file, not a row that may have moved when they fire.
    const QString path = m_paths.at(*index);
    auto *menu = new QMenu(tr("Attachment"), this);
    // popup returns without waiting for a choice, so the menu must outlive this method and frees
    // itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *reveal = menu->addAction(tr("Show in File Manager"));
    menu->addSeparator();
    QAction *remove = menu->addAction(tr("Delete"));
    reveal->setData(path);
    remove->setData(path);
    connect(reveal, &QAction::triggered, this, [this, path] {
        // setItem may have run while the menu was open. The path is looked up again, and one that
        // is no longer listed does nothing.
        const qsizetype at = m_paths.indexOf(path);
        if (at >= 0)
            showInFileManager(int(at));
    });
    connect(remove, &QAction::triggered, this, [this, path] {
        const qsizetype at = m_paths.indexOf(path);
        if (at >= 0)
            deleteAttachment(int(at));
    });
    menu->popup(event->globalPos());
}

void AttachmentStrip::showInFileManager(int index)
{
    // An unset revealFile ends here as well, without a failed signal.
    if (index < 0 || index >= m_paths.size() || !revealFile)
        return;
    if (!revealFile(m_paths.at(index)))
        emit failed(tr("The file manager could not show %1.").arg(m_paths.at(index)));
}

void AttachmentStrip::deleteAttachment(int index)
{
    if (index < 0 || index >= m_paths.size() || !window())
        return;
    // Path and identifier are copied because the box is answered after this method has returned,
    // when the index may mean another file.
    const QString path = m_paths.at(index);
    const QString identifier = m_identifier;
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Delete"), tr("Delete"),
                                QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("deleteAttachmentSheet"));
    box->setInformativeText(tr("Are you sure?"));
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = box->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("delete"));
    // Return and Escape both lead to Cancel, so deleting takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [this, box, remove, path, identifier] {
        box->deleteLater();
        // The strip may show another item by now: the answer names its own file.
        if (box->clickedButton() != remove || identifier != m_identifier)
            return;
        // Even for the same item the list may have been renewed meanwhile, so the row is searched
        // afresh.
        const qsizetype at = m_paths.indexOf(path);
        if (at >= 0)
            deleteAttachmentConfirmed(int(at));
    });
    box->open();
}

bool AttachmentStrip::deleteAttachmentConfirmed(int index)
{
    if (m_identifier.isEmpty() || index < 0 || index >= m_paths.size())
        return false;
    // A listed path outside the item's own folder (a synced list can say anything) removes
    // nothing, not even the folder.
    if (!AttachmentFolders::liesInside(m_folders.folderFor(m_identifier), m_paths.at(index))) {
        emit failed(tr("The attachment %1 is not in the item's folder.").arg(m_paths.at(index)));
        return false;
    }
    // With a single path listed, the item's whole folder goes, along with anything else in it;
    // with several, only the named file is removed.
    const bool removed = m_paths.size() == 1
                             ? m_folders.removeAll(m_identifier)
                             : m_folders.removeFile(m_identifier, m_paths.at(index));
    if (!removed) {
        emit failed(tr("The attachment %1 could not be deleted.").arg(m_paths.at(index)));
        return false;
    }
    // Published before the signal, so whoever reacts to it finds the new list in place.
    m_folders.publish(m_data, m_identifier);
    emit attachmentsChanged(m_identifier);
    return true;
}

void AttachmentStrip::chooseFileToAdd()
{
    if (!window())
        return;
    auto *dialog = new QFileDialog(window(), tr("Add Attachment"));
    dialog->setObjectName(QStringLiteral("addAttachmentDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The item is remembered when the dialog opens, so a file chosen for it is not added to
    // another item shown since.
    const QString identifier = m_identifier;
    connect(dialog, &QFileDialog::fileSelected, this, [this, identifier](const QString &file) {
        if (!identifier.isEmpty() && identifier == m_identifier)
            addFile(file);
    });
    dialog->open();
}

bool AttachmentStrip::addFile(const QString &file)
{
    if (m_identifier.isEmpty())
        return false;
    QString error;
    // add sets the error text on each of its ways to fail, so the signal has a message to carry.
    if (!m_folders.add(m_identifier, file, &error)) {
        emit failed(error);
        return false;
    }
    m_folders.publish(m_data, m_identifier);
    // The new file gets its cell only when setItem is called with a list that contains it.
    emit attachmentsChanged(m_identifier);
    return true;
}

} // namespace jv
