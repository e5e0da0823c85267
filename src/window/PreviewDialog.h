// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/PreviewContent.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace jv {

// The application's one preview window for attachment files (`showQuickLookPanel`): pictures,
// PDF documents (their pages one under the other, fitted to the width), text files, and for
// anything else a message with a button that opens the file with the
// desktop's application after the user confirmed it. Previous and Next step through the files
// it was given. When it closes, the window that was active before gets the focus back.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewDialog(QWidget *parent = nullptr);

    // The one dialog of the main window: made on first use, a child of `mainWindow`.
    static PreviewDialog *forWindow(QWidget *mainWindow);
    // Makes `mainWindow` answer "OpenQuickLookNotification" ({"index", "paths"}) with its
    // preview dialog.
    static void observeQuickLookRequests(QWidget *mainWindow);

    // The notification's rules: without an integer "index" nothing happens; "paths" replaces
    // the files only when it is a list of texts, else the previous files stay.
    bool showQuickLook(const QVariantMap &userInfo);
    // Shows the file at `index` of `paths` (clamped into the list).
    void showFiles(const QStringList &paths, int index);

    const QStringList &paths() const { return m_paths; }
    int currentIndex() const { return m_index; }
    const PreviewContent &content() const { return m_content; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *openButton() const { return m_open; }
    QPdfView *pdfView() const { return m_pdfView; }
    QPdfDocument *pdfDocument() const { return m_pdf; }

    // How a file is handed to the desktop (tests replace it); default QDesktopServices.
    std::function<bool(const QUrl &)> openExternally;
    // How the user is asked before that (tests replace it); default a window-modal question.
    std::function<void(const QString &path, std::function<void(bool)> answer)> confirmOpen;

    void showPrevious();
    void showNext();
    // Asks, then opens the shown file with the desktop's application.
    void openWithDesktop();

protected:
    void done(int result) override;

private:
    void showCurrent();
    void showPdf(const QString &path);

    QStringList m_paths;
    int m_index = 0;
    PreviewContent m_content;
    QPointer<QWidget> m_previousActive;

    QLabel *m_title = nullptr;
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_imageArea = nullptr;
    QLabel *m_image = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPdfDocument *m_pdf = nullptr;
    QPdfView *m_pdfView = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_open = nullptr;
};

} // namespace jv
