// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/AttachmentCells.h"
#include "editors/AttachmentFolders.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace jv {

class JVData;

// The attachments strip of the detail editor: one cell 120 pixels high per file of the shown
// item, top to bottom in the order of the item store's attachment list, painted by the strip
// itself (a picture or a film's first frame aspect-filled with the film's duration across it,
// a sound's icon with its duration, another file's icon with its name). A click asks for the
// preview at that file; the context menu reveals the file in the file manager or deletes it
// after a confirmation; `chooseFileToAdd` lets the user pick a file to add.
//
// Embedding: the editor calls `setItem(externalIdentifier, paths)` when it shows an item (the
// paths from `JVData::attachmentsData()`), shows the strip only when there are paths, connects
// `previewRequested` to the application's preview (for example by posting
// "OpenQuickLookNotification"), and `attachmentsChanged` to showing the item again.
class AttachmentStrip : public QWidget
{
    Q_OBJECT

public:
    // `data`: the item store data whose attachment list the strip's changes update.
    explicit AttachmentStrip(JVData &data, QWidget *parent = nullptr);

    void setFolders(const AttachmentFolders &folders) { m_folders = folders; }
    // Rebuilds the cells for the item; nothing of a previous item survives.
    void setItem(const QString &externalIdentifier, const QStringList &paths);
    const QString &itemIdentifier() const { return m_identifier; }
    const QStringList &paths() const { return m_paths; }
    AttachmentCells::Kind kindAt(int index) const;
    // The caption a cell shows (a duration, a file name; empty for pictures), once known.
    QString captionAt(int index) const;

    // What the media probe found for a film or sound cell (a null frame: none).
    void setMediaInfo(int index, const QImage &frame, double seconds);

    // Opens a window-modal file dialog; the chosen file is copied into the item's folder.
    void chooseFileToAdd();
    // Copies `file` into the item's folder; false with a message on failure.
    bool addFile(const QString &file);
    // The confirmed deletion: the only file takes the whole folder, one of several only itself.
    bool deleteAttachmentConfirmed(int index);
    // Asks "Delete" / "Are you sure?" on the window, then deletes.
    void deleteAttachment(int index);
    // Shows the file in the file manager (freedesktop FileManager1 "ShowItems").
    void showInFileManager(int index);

    // How the file manager is asked (tests replace it).
    std::function<bool(const QString &path)> revealFile;

    QSize sizeHint() const override;

signals:
    void previewRequested(const QStringList &paths, int index);
    void attachmentsChanged(const QString &externalIdentifier);
    void failed(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Cell
    {
        AttachmentCells::Kind kind = AttachmentCells::Kind::Other;
        QImage image;
        QString caption;
        bool pending = false;
    };
    void probe(int index);

    JVData &m_data;
    AttachmentFolders m_folders;
    QString m_identifier;
    QStringList m_paths;
    QList<Cell> m_cells;
    int m_generation = 0;
};

} // namespace jv
