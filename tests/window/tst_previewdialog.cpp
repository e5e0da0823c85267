// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "window/PreviewContent.h"
#include "window/PreviewDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtEndian>

using namespace jv;

namespace {

// Works bit by bit from the low end, without a table, giving the checksum PNG chunks carry. The
// register starts as all ones and is inverted at the end, so empty input gives 0.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be
        // sign-extended and flip the upper 24 bits too.
        crc ^= quint8(c);
        // The subtraction makes a mask without a branch: all ones if the low bit is set, otherwise
        // zero. With crc = 1 the shift leaves 0 and the result is 0xedb88320; with crc = 2 it is
        // just 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out one PNG chunk as length, type, data and checksum. The length counts the data alone
// while the checksum also covers the type, so an empty IEND chunk takes 12 bytes and states a
// length of 0.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    // PNG stores its integers with the high byte first, whatever the byte order of the machine
    // running the test.
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    out += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return out + crc;
}

// A PNG whose header claims `width` x `height` pixels, with a few bytes of image data: a
// reader that decoded it would have to allocate the whole claimed size first.
QByteArray claimedPng(quint32 width, quint32 height)
{
    // Width and height take the first eight bytes. The zero fill also supplies the last three
    // fields, compression, filter and interlace, which are not set below.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    const QByteArray idat = QByteArray::fromHex("789c6300010000050001");
    // IHDR has to be the first chunk after the signature and IEND the last.
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", header) + chunk("IDAT", idat) +
           chunk("IEND", {});
}

// Gives back the full path, or an empty string if the file cannot be opened. The file closes on
// return, so the bytes are on disk before a caller loads them. The path is good only while `dir`
// lives, since the directory is removed with it.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

} // namespace

// The preview dialog: pictures with an allocation limit, text, and everything else only
// through the desktop after the user confirmed it.
class TestPreviewDialog : public QObject
{
    Q_OBJECT

private slots:
    // The kind travels as an int and content() casts the loaded kind the same way. The message is
    // compared in full, so an empty one means that none may be set.
    void content_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // At four bytes a pixel this would need 6,400,000,000 bytes. The message names the size,
        // which is known from the header alone.
        QTest::newRow("40,000 x 40,000 PNG")
            << "huge.png" << claimedPng(40000, 40000) << int(PreviewContent::Kind::Unsupported)
            << "The picture is too large to preview (40000 x 40000 pixels).";
        QTest::newRow("a text file")
            << "notes.txt" << QByteArray("Milk\nEggs\n") << int(PreviewContent::Kind::Text) << "";
        // The bytes after the second percent sign are not valid UTF-8, so this content could not
        // pass as text either.
        QTest::newRow("a PDF") << "paper.pdf" << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
                               << int(PreviewContent::Kind::Pdf) << "";
        QTest::newRow("a PDF by its header, not its name")
            << "scan.dat" << QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
            << int(PreviewContent::Kind::Pdf) << "";
        // The marker stands 2000 bytes into the file, so a search through the whole content would
        // wrongly make this a PDF.
        QTest::newRow("a text that names %PDF- later")
            << "notes.txt" << QByteArray(2000, 'a') + "%PDF-" << int(PreviewContent::Kind::Text)
            << "";
        // The explicit length keeps the zero byte and the one after it; without it the array would
        // end after two bytes.
        QTest::newRow("binary") << "data.bin" << QByteArray("\x01\x02\x00\x03", 4)
                                << int(PreviewContent::Kind::Unsupported)
                                << "This kind of file cannot be previewed here.";
        // In UTF-8 the byte 0xe9 opens a three-byte sequence, but a space follows it, so decoding
        // fails.
        QTest::newRow("Latin-1 text is no UTF-8")
            << "old.txt" << QByteArray("caf\xe9 au lait") << int(PreviewContent::Kind::Unsupported)
            << "This kind of file cannot be previewed here.";
    }
    // Each row gets a directory of its own. No row may yield an image, not even the PNG, whose
    // size is refused.
    void content()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const PreviewContent content = PreviewContent::load(write(dir, name, bytes));
        QCOMPARE(int(content.kind), kind);
        QCOMPARE(content.message, message);
        QVERIFY(content.image.isNull());
    }

    // The full load keeps 300 x 200. Bounded by 60 x 60, the picture shrinks by five on both sides
    // to 60 x 40, so the bound is a box to fit into and not the resulting size.
    void smallPictureIsShown()
    {
        QTemporaryDir dir;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(dir.filePath(QStringLiteral("a.png"))));
        const PreviewContent content = PreviewContent::load(dir.filePath(QStringLiteral("a.png")));
        QCOMPARE(int(content.kind), int(PreviewContent::Kind::Image));
        QCOMPARE(content.image.size(), QSize(300, 200));
        // A thumbnail is read scaled.
        QCOMPARE(
            PreviewContent::readImage(dir.filePath(QStringLiteral("a.png")), QSize(60, 60)).size(),
            QSize(60, 40));
    }

    void hugePictureInTheDialogShowsTheMessage()
    {
        QTemporaryDir dir;
        const QString huge = write(dir, QStringLiteral("huge.png"), claimedPng(40000, 40000));
        PreviewDialog dialog;
        dialog.showFiles({huge}, 0);
        dialog.show();
        // A child widget counts as visible only once its window is shown, so the label checks must
        // come after this.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.messageLabel()->isVisible());
        QVERIFY(dialog.messageLabel()->text().contains(QStringLiteral("too large")));
    }

    // A PDF shows its pages in the dialog; one that cannot be read says so and can still be
    // opened with the desktop's viewer.
    void pdfPages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("paper.pdf"));
        {
            // The block ends the painter first and then the writer, which completes the file.
            // Without it the dialog would load an unfinished PDF.
            QPdfWriter writer(path);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), QStringLiteral("First page"));
            writer.newPage();
            painter.drawText(QPointF(100, 100), QStringLiteral("Second page"));
        }
        // The header is enough for the file to count as a PDF, but there is no document behind it,
        // so the failure shows up only when the pages are read.
        const QString broken = write(dir, QStringLiteral("broken.pdf"), "%PDF-1.4\nnothing\n");
        PreviewDialog dialog;
        dialog.showFiles({path, broken}, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(int(dialog.content().kind), int(PreviewContent::Kind::Pdf));
        QVERIFY(dialog.pdfView()->isVisible());
        QCOMPARE(dialog.pdfDocument()->pageCount(), 2);
        QCOMPARE(dialog.pdfDocument()->status(), QPdfDocument::Status::Ready);
        QVERIFY(!dialog.messageLabel()->isVisible());

        // Moving on to the broken file must also drop the earlier document: its two pages may not
        // remain behind the message.
        dialog.showNext();
        QVERIFY(!dialog.pdfView()->isVisible());
        QVERIFY(dialog.messageLabel()->isVisible());
        QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("This PDF cannot be read."));
        QCOMPARE(dialog.pdfDocument()->pageCount(), 0);
        QVERIFY(dialog.openButton()->isEnabled());

        // Going back has to load the good file anew, which shows that a failed load does not spoil
        // the next one.
        dialog.showPrevious();
        QVERIFY(dialog.pdfView()->isVisible());
        QCOMPARE(dialog.pdfDocument()->pageCount(), 2);
    }

    // Nothing opens without the user's yes.
    void openingAsksFirst()
    {
        QTemporaryDir dir;
        const QString pdf = write(dir, QStringLiteral("paper.pdf"), "%PDF-1.4\n");
        PreviewDialog dialog;
        QList<QUrl> opened;
        bool answer = false;
        int asked = 0;
        // Both hooks are replaced before any click, so the test neither starts a desktop program
        // nor waits for a question box.
        dialog.openExternally = [&](const QUrl &url) {
            opened << url;
            return true;
        };
        // The reply is given before the hook returns, so the results can be checked right after
        // the click. `answer` is captured by reference, which lets the second click get a
        // different reply.
        dialog.confirmOpen = [&](const QString &, std::function<void(bool)> reply) {
            ++asked;
            reply(answer);
        };
        dialog.showFiles({pdf}, 0);
        QVERIFY(dialog.openButton()->isEnabled());
        QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(opened.isEmpty());
        answer = true;
        QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    }

    // quickLookRequests() starts each row with three files at index 0. A count of 3 therefore
    // means the earlier list stayed, and 2 means the request's own list replaced it.
    void quickLookRequests_data()
    {
        QTest::addColumn<QVariantMap>("request");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        const QVariantList two{QStringLiteral("/nowhere/a.txt"), QStringLiteral("/nowhere/b.txt")};
        QTest::newRow("index and paths")
            << QVariantMap{{"index", 1}, {"paths", two}} << true << 2 << 1;
        QTest::newRow("no paths: the earlier ones stay")
            << QVariantMap{{"index", 0}} << true << 3 << 0;
        // One entry is a number, so the whole list is dropped, yet the index still applies: 2
        // selects the last of the three earlier files.
        QTest::newRow("paths that are not all texts: the earlier ones stay")
            << QVariantMap{{"index", 2}, {"paths", QVariantList{QStringLiteral("a"), 4}}} << true
            << 3 << 2;
        // An index of the wrong type rejects the whole request, including its valid paths, so
        // count and index stay at 3 and 0.
        QTest::newRow("index as text")
            << QVariantMap{{"index", "1"}, {"paths", two}} << false << 3 << 0;
        QTest::newRow("no index") << QVariantMap{{"paths", two}} << false << 3 << 0;
        // The index is held to the last file: 9 with two paths becomes 1.
        QTest::newRow("index beyond the files")
            << QVariantMap{{"index", 9}, {"paths", two}} << true << 2 << 1;
    }
    void quickLookRequests()
    {
        QFETCH(QVariantMap, request);
        QFETCH(bool, shown);
        QFETCH(int, count);
        QFETCH(int, index);
        QWidget window;
        PreviewDialog *dialog = PreviewDialog::forWindow(&window);
        // A second request for the same window must give the same dialog, not another one.
        QCOMPARE(PreviewDialog::forWindow(&window), dialog);
        dialog->showFiles({QStringLiteral("/nowhere/x"), QStringLiteral("/nowhere/y"),
                           QStringLiteral("/nowhere/z")},
                          0);
        QCOMPARE(dialog->showQuickLook(request), shown);
        QCOMPARE(dialog->paths().size(), count);
        QCOMPARE(dialog->currentIndex(), index);
        // The rejected rows also prove that showFiles() alone does not make the dialog visible.
        QCOMPARE(dialog->isVisible(), shown);
        QCOMPARE(int(dialog->content().kind), int(PreviewContent::Kind::Missing));
    }
};

JV_TEST_MAIN(TestPreviewDialog)
#include "tst_previewdialog.moc"
