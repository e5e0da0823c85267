// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/EngineEdits.h"
#include "window/TaskListTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "model/JVUser.h"
#include "window/PaneState.h"
#include "window/RowThumbnails.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"
#include "window/TaskRowDelegate.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtEndian>

using namespace jv;
using namespace jv::test;

namespace {

// Every wait here is for a condition (a window shown, a decode or a probe answered); its bound
// only has to outlast a loaded machine.
constexpr int kLoadedWait = 60000;

const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));
const QColor kRed(220, 30, 40);

QString writePicture(const QString &path, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path) ? path : QString();
}

// The CRC of a PNG chunk (ISO 3309, as zlib computes it).
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// A small PNG whose header claims `width` x `height`: a reader that trusted the header would
// try to allocate the whole picture.
QString writeClaimingPng(const QString &path, quint32 width, quint32 height)
{
    QByteArray png;
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Signature (8), chunk length (4), "IHDR" (4), then width and height; the chunk's CRC
    // covers the type and the 13 data bytes.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    const quint32 crc = qToBigEndian(quint32(crc32(png.mid(12, 17))));
    png.replace(29, 4, reinterpret_cast<const char *>(&crc), 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() ? path : QString();
}

} // namespace

// The attachment preview of task rows: where the thumbnail stands, how pictures are read, and
// on the task list page that a thumbnail shows once it is made, that one arriving late for a
// row that shows something else by then is dropped, and that an oversized picture is refused.
class TestRowThumbnails : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<TaskListPage> m_page;
    std::optional<QTemporaryDir> m_files;

    QString filePath(const QString &name) const { return m_files->filePath(name); }

    TaskListPage &openPage()
    {
        JVData &data = JVData::shared();
        data.viewState().setCurrentList(listOfType(ListType::All));
        data.viewState().setCurrentView(ViewKind::List);
        data.viewState().setCurrentSelectedItems({});
        m_page = std::make_unique<TaskListPage>(JVData::shared(), jv::test::engineEdits());
        m_page->resize(480, 900);
        m_page->show();
        [[maybe_unused]] const bool exposed =
            QTest::qWaitForWindowExposed(m_page.get(), kLoadedWait);
        m_page->refreshItems();
        return *m_page;
    }

    TaskRowDelegate &delegate() const { return *m_page->findChild<TaskRowDelegate *>(); }

    QRect previewOf(int row) const
    {
        const QRect rowRect = m_page->tableView()->visualRect(m_page->model().index(row, 0));
        return delegate().previewRect(rowRect, row);
    }

    // The colour the user sees in the middle of the row's preview box.
    QColor shownColor(int row) const
    {
        if (!previewOf(row).isValid())
            return {};
        const QImage shot = m_page->tableView()->viewport()->grab().toImage();
        return shot.pixelColor(previewOf(row).center());
    }

    // Lets every decode under way answer.
    void settleThumbnails()
    {
        QVERIFY(delegate().thumbnails().waitForDone(kLoadedWait));
        QTRY_COMPARE_WITH_TIMEOUT(delegate().thumbnails().pending(), 0, kLoadedWait);
    }

    const JVItem &plants() const
    {
        const int row = rowTitled(m_page->model(), QStringLiteral("Water plants"));
        return *m_page->model().item(row);
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("window/tasklist"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
        m_files.emplace();
        JVData::shared().cachedAttachmentThumbnails().clear();
    }

    void cleanup()
    {
        m_page.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        m_files.reset();
        resetProcessState();
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("thumbnail");
        QTest::addColumn<bool>("center");
        QTest::addColumn<int>("width");
        QTest::newRow("icon 64") << QSize(64, 64) << true << 110;
        QTest::newRow("icon 128") << QSize(128, 128) << true << 110;
        QTest::newRow("icon 256") << QSize(256, 256) << true << 110;
        QTest::newRow("icon 512") << QSize(512, 512) << true << 110;
        QTest::newRow("photo 300x200") << QSize(300, 200) << false << 330;
        QTest::newRow("square not icon-sized") << QSize(129, 129) << false << 330;
        QTest::newRow("almost square") << QSize(128, 127) << false << 330;
    }

    // Icon-sized square thumbnails are fitted whole into 110 pixels; the rest fill the box
    // less 10 pixels (the box here is 340 wide).
    void placement()
    {
        QFETCH(QSize, thumbnail);
        const RowThumbnails::Placement place = RowThumbnails::placement(thumbnail, 340);
        QTEST(place.center, "center");
        QTEST(place.width, "width");
    }

    void decode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pixels"); // empty: refused
        QTest::newRow("small picture kept") << "small" << 1.0 << QSize(120, 90);
        QTest::newRow("wide picture scaled to the width") << "wide" << 1.0 << QSize(200, 50);
        QTest::newRow("at twice the scale") << "wide" << 2.0 << QSize(400, 100);
        QTest::newRow("tall picture scaled to the height") << "tall" << 1.0 << QSize(20, 1200);
        QTest::newRow("huge PNG header") << "huge" << 1.0 << QSize();
        QTest::newRow("text file") << "text" << 1.0 << QSize();
        QTest::newRow("missing file") << "missing" << 1.0 << QSize();
    }

    // Pictures are read at most the asked size (200 x 1200 points at the scale); a file that
    // claims a huge size, text and a missing file give no thumbnail.
    void decode()
    {
        QFETCH(QString, kind);
        QFETCH(qreal, scale);
        QFETCH(QSize, pixels);
        QString path = filePath(kind);
        if (kind == QLatin1String("small"))
            path = writePicture(path + QStringLiteral(".png"), {120, 90}, kRed);
        else if (kind == QLatin1String("wide"))
            path = writePicture(path + QStringLiteral(".jpg"), {1600, 400}, kRed);
        else if (kind == QLatin1String("tall"))
            path = writePicture(path + QStringLiteral(".png"), {50, 3000}, kRed);
        else if (kind == QLatin1String("huge"))
            path = writeClaimingPng(path + QStringLiteral(".png"), 60000, 50000);
        else if (kind == QLatin1String("text")) {
            QFile file(path + QStringLiteral(".txt"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("just words\n");
            path = file.fileName();
        }
        QVERIFY(!path.isEmpty());
        const QImage image = RowThumbnails::decode(path, QSize(200, 1200), scale);
        if (pixels.isEmpty()) {
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.devicePixelRatio(), scale);
    }

    // The row of a task with a picture attachment shows the picture once it is read; a click
    // on the preview asks the preview window for the task's files.
    void rowShowsThumbnailAfterLoad()
    {
        const QString picture =
            writePicture(filePath(QStringLiteral("leaf.png")), {300, 200}, kRed);
        const QString notes = filePath(QStringLiteral("notes.txt"));
        QVERIFY(!picture.isEmpty());
        TaskListPage &page = openPage();
        const JVItem item = plants();
        JVData::shared().setAttachments(item.externalIdentifier, {picture, notes});
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Water plants"));
        QVERIFY(row >= 0);
        QVERIFY(previewOf(row).isValid());
        page.tableView()->viewport()->repaint();
        QTRY_VERIFY_WITH_TIMEOUT(!delegate().thumbnailFor(row).isNull(), kLoadedWait);
        QTRY_COMPARE_WITH_TIMEOUT(shownColor(row), kRed, kLoadedWait);

        QVariantMap asked;
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("OpenQuickLookNotification"), nullptr,
            [&asked](const Notification &n) { asked = n.userInfo; });
        QTest::mouseClick(page.tableView()->viewport(), Qt::LeftButton, {},
                          previewOf(row).center());
        NotificationCenter::defaultCenter().removeObserver(id);
        QCOMPARE(asked.value(QStringLiteral("index")).toInt(), 0);
        QCOMPARE(asked.value(QStringLiteral("paths")).toStringList(),
                 QStringList({picture, notes}));
    }

    void lateThumbnail_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("shown");
        QTest::newRow("row still shows the item") << "none" << true;
        QTest::newRow("row shows another item") << "deleted" << false;
        QTest::newRow("item's first file replaced") << "replaced" << false;
    }

    // A thumbnail that arrives after the rows changed is shown only where a row still shows
    // its item with that file; otherwise it is dropped, not kept.
    void lateThumbnail()
    {
        QFETCH(QString, change);
        const QString picture =
            writePicture(filePath(QStringLiteral("leaf.png")), {300, 200}, kRed);
        const QString other =
            writePicture(filePath(QStringLiteral("bark.png")), {300, 200}, Qt::green);
        TaskListPage &page = openPage();
        const JVItem item = plants();
        JVData::shared().setAttachments(item.externalIdentifier, {picture});
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Water plants"));
        page.tableView()->viewport()->repaint();
        settleThumbnails();
        JVData::shared().cachedAttachmentThumbnails().clear();

        if (change == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(m_fixture->path(QStringLiteral("personal/inbox/plants.ics"))));
            m_session->refresh();
            page.refreshItems();
            const JVItem *now = page.model().item(row);
            QVERIFY(!now || now->identifier != item.identifier);
            QCOMPARE(rowTitled(page.model(), QStringLiteral("Water plants")), -1);
        } else if (change == QLatin1String("replaced")) {
            JVData::shared().setAttachments(item.externalIdentifier, {other});
            page.refreshItems();
            QCOMPARE(page.model().item(row)->identifier, item.identifier);
        }
        page.tableView()->viewport()->repaint();
        settleThumbnails();
        JVData::shared().cachedAttachmentThumbnails().clear();

        // The answer to the first request arrives only now.
        QSignalSpy arrived(&delegate().thumbnails(), &RowThumbnails::arrived);
        delegate().thumbnails().deliver(item.identifier, picture,
                                        RowThumbnails::decode(picture, {300, 1200}, 1.0));
        QFETCH(bool, shown);
        QCOMPARE(arrived.size(), shown ? 1 : 0);
        QCOMPARE(JVData::shared().attachmentThumbnail(item.identifier).has_value(), shown);
        QCOMPARE(!delegate().thumbnailFor(row).isNull(), shown);
        page.tableView()->viewport()->repaint();
        QCOMPARE(shownColor(row) == kRed, shown);
    }

    // An attachment whose header claims a huge picture gets no thumbnail: the box names the
    // file instead, and nothing is kept.
    void hugePictureRefused()
    {
        const QString huge = writeClaimingPng(filePath(QStringLiteral("poster.png")), 60000, 50000);
        QVERIFY(!huge.isEmpty());
        TaskListPage &page = openPage();
        const JVItem item = plants();
        JVData::shared().setAttachments(item.externalIdentifier, {huge});
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Water plants"));
        QVERIFY(previewOf(row).isValid());
        page.tableView()->viewport()->repaint();
        settleThumbnails();
        QCoreApplication::processEvents();
        QVERIFY(delegate().thumbnailFor(row).isNull());
        QVERIFY(!JVData::shared().attachmentThumbnail(item.identifier));
    }

    // A film stands in its row by its first frame, with a play mark over it.
    void filmShowsItsFrame()
    {
        const QString film = filePath(QStringLiteral("Clip.MOV"));
        {
            QFile file(film);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a stand-in: no decoder reads it");
        }
        TaskListPage &page = openPage();
        const JVItem item = plants();
        JVData::shared().setAttachments(item.externalIdentifier, {film});
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Water plants"));
        QVERIFY(previewOf(row).isValid());
        page.tableView()->viewport()->repaint();
        // The probe answers once, within its time limit, even for a file it cannot read.
        QTRY_COMPARE_WITH_TIMEOUT(delegate().thumbnails().pending(), 0, kLoadedWait);
        QVERIFY(delegate().thumbnailFor(row).isNull());

        // A frame as the probe hands it over for a real film.
        QImage frame(640, 360, QImage::Format_RGB32);
        frame.fill(kRed);
        delegate().thumbnails().deliver(item.identifier, film, frame);
        QVERIFY(!delegate().thumbnailFor(row).isNull());
        page.tableView()->viewport()->repaint();
        const QRect box = previewOf(row);
        const QImage shot = page.tableView()->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(box.topLeft() + QPoint(30, 30)), kRed);
        QVERIFY(shot.pixelColor(box.center()) != kRed);
    }

    // Films are probed at most two at a time (probes that cannot read a file answer at once);
    // every one answers, and the queue empties.
    void filmsAreProbedTwoAtATime()
    {
        RowThumbnails thumbnails(JVData::shared());
        QStringList answered;
        thumbnails.accept = [&](const QString &identifier, const QString &) {
            answered << identifier;
            return false;
        };
        for (int i = 0; i < 5; ++i) {
            const QString film = filePath(QStringLiteral("clip%1.mov").arg(i));
            QFile file(film);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a film");
            file.close();
            thumbnails.request(QStringLiteral("t%1").arg(i), film, QSize(100, 100), 1.0);
        }
        int most = 0;
        QElapsedTimer clock;
        clock.start();
        while (thumbnails.pending() > 0 && clock.elapsed() < kLoadedWait) {
            most = std::max(
                most, int(thumbnails.findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly)
                              .size()));
            QTest::qWait(5);
        }
        QCOMPARE(thumbnails.pending(), 0);
        QCOMPARE(thumbnails.queuedFilms(), 0);
        QVERIFY2(most <= RowThumbnails::maxFilmProbes, qPrintable(QString::number(most)));
        // Unreadable films bring no frame: nothing was offered for keeping.
        QVERIFY(answered.isEmpty());
    }
};

JV_TEST_MAIN(TestRowThumbnails)
#include "tst_rowthumbnails.moc"
