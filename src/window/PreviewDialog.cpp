// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/PreviewDialog.h"

#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace jv {

namespace {

// Runs a preview window that pages through a list of files. A notification request reaches
// showQuickLook, which settles the list and the index and hands them to showFiles; that method and
// the Previous and Next buttons end in showCurrent, which loads the file and picks a page of the
// stack. PDFs take a second step in showPdf, since only loading one tells whether it can be read.
// These steps share m_paths, m_index and m_content, and m_index stays inside the list, or is 0
// when the list is empty.
constexpr auto kDialogName = "previewDialog";

// The values are positions in m_pages, so they must follow the order of the addWidget calls in the
// constructor.
enum Page { ImagePage = 0, TextPage = 1, MessagePage = 2, PdfPage = 3 };

// The default branch also serves Error::None, which showPdf passes on when a document loads but
// has no pages.
QString pdfErrorText(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::IncorrectPassword:
        return QCoreApplication::translate("jv::PreviewDialog",
                                           "This PDF is protected by a password.");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QCoreApplication::translate("jv::PreviewDialog",
                                           "This PDF uses a protection that cannot be read here.");
    default:
        return QCoreApplication::translate("jv::PreviewDialog", "This PDF cannot be read.");
    }
}

} // namespace

PreviewDialog::PreviewDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(kDialogName));
    setWindowTitle(tr("Preview"));
    resize(720, 560);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("previewTitle"));
    // File names go into this label; as plain text, a name with angle brackets is shown literally
    // instead of being read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);

    m_pages = new QStackedWidget(this);
    m_imageArea = new QScrollArea(m_pages);
    m_imageArea->setAlignment(Qt::AlignCenter);
    m_image = new QLabel(m_imageArea);
    m_image->setAlignment(Qt::AlignCenter);
    m_imageArea->setWidget(m_image);
    m_imageArea->setWidgetResizable(true);
    m_text = new QPlainTextEdit(m_pages);
    m_text->setReadOnly(true);
    m_text->setObjectName(QStringLiteral("previewText"));
    m_message = new QLabel(m_pages);
    m_message->setObjectName(QStringLiteral("previewMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_pages->addWidget(m_imageArea);
    m_pages->addWidget(m_text);
    m_pages->addWidget(m_message);
    m_pdf = new QPdfDocument(this);
    m_pdfView = new QPdfView(m_pages);
    m_pdfView->setObjectName(QStringLiteral("previewPdf"));
    m_pdfView->setDocument(m_pdf);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_pages->addWidget(m_pdfView);

    m_previous = new QPushButton(tr("Previous"), this);
    m_next = new QPushButton(tr("Next"), this);
    m_open = new QPushButton(tr("Open with Default Application"), this);
    m_open->setObjectName(QStringLiteral("openExternally"));
    auto *close = new QPushButton(tr("Close"), this);
    connect(m_previous, &QPushButton::clicked, this, &PreviewDialog::showPrevious);
    connect(m_next, &QPushButton::clicked, this, &PreviewDialog::showNext);
    connect(m_open, &QPushButton::clicked, this, &PreviewDialog::openWithDesktop);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    openExternally = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    // The question is asynchronous: open() returns at once and `answer` is called later, from the
    // finished signal. Escape or Cancel leaves another button, or none, as the clicked one, so the
    // answer is then false.
    confirmOpen = [this](const QString &path, std::function<void(bool)> answer) {
        auto *box = new QMessageBox(
            QMessageBox::Question, tr("Open"),
            tr("Open \u201c%1\u201d with its default application?").arg(QFileInfo(path).fileName()),
            QMessageBox::NoButton, this);
        box->setObjectName(QStringLiteral("openConfirmation"));
        box->setInformativeText(path);
        box->setWindowModality(Qt::WindowModal);
        QPushButton *yes = box->addButton(tr("Open"), QMessageBox::AcceptRole);
        box->addButton(tr("Cancel"), QMessageBox::RejectRole);
        connect(box, &QMessageBox::finished, box, [box, yes, answer] {
            answer(box->clickedButton() == yes);
            // Deletion waits for the event loop because the box is still emitting its own signal
            // here.
            box->deleteLater();
        });
        box->open();
    };
}

PreviewDialog *PreviewDialog::forWindow(QWidget *mainWindow)
{
    if (!mainWindow)
        return nullptr;
    // The object name set in the constructor is what this search relies on. No other record of the
    // dialog is kept, and as a child it is destroyed with the main window.
    if (auto *existing = mainWindow->findChild<PreviewDialog *>(QLatin1String(kDialogName),
                                                                Qt::FindDirectChildrenOnly))
        return existing;
    auto *dialog = new PreviewDialog(mainWindow);
    dialog->setWindowFlag(Qt::Window);
    return dialog;
}

void PreviewDialog::observeQuickLookRequests(QWidget *mainWindow)
{
    NotificationCenter::defaultCenter().addObserver(
        NotificationNames::OpenQuickLook, mainWindow,
        [mainWindow](const Notification &notification) {
            // The dialog is looked up at each request, so it is not built until the first one
            // arrives.
            if (PreviewDialog *dialog = forWindow(mainWindow))
                dialog->showQuickLook(notification.userInfo);
        });
}

bool PreviewDialog::showQuickLook(const QVariantMap &userInfo)
{
    const QVariant index = userInfo.value(QStringLiteral("index"));
    const int type = index.typeId();
    // Refused before any member changes: the text "2" or the double 2.0 is no index, even though
    // QVariant could convert it.
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt &&
        type != QMetaType::ULongLong)
        return false;
    QStringList paths = m_paths;
    const QVariant given = userInfo.value(QStringLiteral("paths"));
    if (given.typeId() == QMetaType::QStringList) {
        paths = given.toStringList();
    } else if (given.typeId() == QMetaType::QVariantList) {
        const QVariantList list = given.toList();
        // An empty list passes this test as well, so it clears the files and leads to the "No file
        // to preview." page. One entry that is not a text keeps the former files.
        const bool allTexts = std::all_of(list.cbegin(), list.cend(), [](const QVariant &v) {
            return v.typeId() == QMetaType::QString;
        });
        if (allTexts) {
            paths.clear();
            for (const QVariant &v : list)
                paths << v.toString();
        }
    }
    // Must be read before show() and activateWindow() make this dialog the active window. The
    // dialog itself and its parent are not remembered.
    QWidget *active = QApplication::activeWindow();
    m_previousActive =
        (active && active != window() && active != parentWidget()) ? active : nullptr;
    // Clamped as a 64-bit number before the cast: with three files, index 5000000000 becomes 2
    // instead of being cut to an unrelated int, and -4 becomes 0.
    showFiles(paths, int(std::clamp<qint64>(index.toLongLong(), 0, qMax(0, paths.size() - 1))));
    show();
    raise();
    activateWindow();
    return true;
}

void PreviewDialog::showFiles(const QStringList &paths, int index)
{
    m_paths = paths;
    // The empty list is handled apart because std::clamp needs a lower bound that is not above the
    // upper one, and here that would be 0 and -1.
    m_index = paths.isEmpty() ? 0 : std::clamp(index, 0, int(paths.size() - 1));
    showCurrent();
}

void PreviewDialog::showPrevious()
{
    if (m_index > 0) {
        --m_index;
        showCurrent();
    }
}

void PreviewDialog::showNext()
{
    if (m_index + 1 < m_paths.size()) {
        ++m_index;
        showCurrent();
    }
}

void PreviewDialog::showCurrent()
{
    m_previous->setEnabled(m_index > 0);
    // With three files and m_index 2 this is 3 < 3, so Next is off; with no files both buttons are
    // off.
    m_next->setEnabled(m_index + 1 < m_paths.size());
    if (m_paths.isEmpty()) {
        m_content = PreviewContent();
        m_title->clear();
        m_message->setText(tr("No file to preview."));
        m_pages->setCurrentIndex(MessagePage);
        m_open->setEnabled(false);
        return;
    }
    const QString path = m_paths.at(m_index);
    m_title->setText(QFileInfo(path).fileName());
    // Closed whatever comes next, so the last PDF is released even when the following file is a
    // picture or a text.
    m_pdf->close();
    m_content = PreviewContent::load(path);
    // An unsupported file keeps the button, since the desktop may have an application for it.
    m_open->setEnabled(m_content.kind != PreviewContent::Kind::Missing);
    switch (m_content.kind) {
    case PreviewContent::Kind::Image:
        m_image->setPixmap(QPixmap::fromImage(m_content.image));
        m_pages->setCurrentIndex(ImagePage);
        break;
    case PreviewContent::Kind::Pdf:
        m_image->clear();
        showPdf(path);
        break;
    case PreviewContent::Kind::Text:
        // The mark for cut text is added to the display only; m_content.text stays as it was
        // loaded.
        m_text->setPlainText(m_content.textTruncated
                                 ? m_content.text + QLatin1Char('\n') + tr("[…]")
                                 : m_content.text);
        m_pages->setCurrentIndex(TextPage);
        break;
    case PreviewContent::Kind::Unsupported:
    case PreviewContent::Kind::Missing:
        m_image->clear();
        m_message->setText(m_content.message);
        m_pages->setCurrentIndex(MessagePage);
        break;
    }
}

// Runs after showCurrent has set m_content. A failed load turns the kind into Unsupported and
// fills the message, so that content() agrees with the page on screen; the open button is already
// enabled by then.
void PreviewDialog::showPdf(const QString &path)
{
    // Loaded here, on the main thread; the view renders only the pages in sight.
    const QPdfDocument::Error error = m_pdf->load(path);
    if (error != QPdfDocument::Error::None || m_pdf->pageCount() < 1) {
        m_pdf->close();
        m_content.kind = PreviewContent::Kind::Unsupported;
        m_content.message = pdfErrorText(error);
        m_message->setText(m_content.message);
        m_pages->setCurrentIndex(MessagePage);
        return;
    }
    // One view serves all PDFs, so each new document is sent to its first page, with the zoom
    // factor kept.
    m_pdfView->pageNavigator()->jump(0, {}, m_pdfView->zoomFactor());
    m_pages->setCurrentIndex(PdfPage);
}

void PreviewDialog::openWithDesktop()
{
    if (m_paths.isEmpty())
        return;
    const QString path = m_paths.at(m_index);
    // Checked again at the click, because the file may have gone since it was shown; a directory
    // is refused too.
    if (!QFileInfo(path).isFile())
        return;
    // The path is captured by value since the answer comes later: if a new request changes m_index
    // meanwhile, the file the user was asked about is still the one opened. confirmOpen is called
    // without a test, so a replacement must not be empty.
    confirmOpen(path, [this, path](bool confirmed) {
        if (confirmed && openExternally && !openExternally(QUrl::fromLocalFile(path)))
            m_message->setText(tr("No application could open %1.").arg(path));
    });
}

// Accepting, rejecting and closing the window all pass through here. The dialog is hidden first
// and the earlier window activated after; the QPointer is null if that window was destroyed
// meanwhile.
void PreviewDialog::done(int result)
{
    QDialog::done(result);
    if (m_previousActive)
        m_previousActive->activateWindow();
    m_previousActive = nullptr;
}

} // namespace jv
