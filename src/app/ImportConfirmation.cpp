// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImportConfirmation.h"

#include "AppLog.h"
#include "ImportStore.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QColor>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// A title of one long word wraps like any text: a break opportunity (an invisible zero-width
// space) every few characters of a run without spaces, so the question keeps its width.
QString wrappable(const QString &text)
{
    constexpr qsizetype kLongestRun = 30;
    QString result;
    result.reserve(text.size() + text.size() / kLongestRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun && !c.isLowSurrogate()) {
            result += QChar(0x200B);
            run = 1;
        }
        result += c;
    }
    return result;
}

} // namespace

ImportConfirmation::ImportConfirmation(ImportKind kind, QVariantMap payload, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_payload(std::move(payload))
{
    setObjectName(QStringLiteral("importConfirmation"));
    setWindowTitle(tr("Import"));
    const ImportSummary summary = ImportPayload::summary(m_payload, m_kind);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const QPixmap picture = QApplication::windowIcon().pixmap(48, 48);
    icon->setPixmap(picture);
    icon->setVisible(!picture.isNull());
    header->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    m_message = new QLabel(summary.kindTitle, this);
    m_message->setObjectName(QStringLiteral("importMessage"));
    m_message->setTextFormat(Qt::PlainText);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    texts->addWidget(m_message);
    // The title comes from the link: shown as plain text, never as markup.
    auto *title = new QLabel(wrappable(summary.title.left(200)), this);
    title->setObjectName(QStringLiteral("importTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setVisible(!summary.title.isEmpty());
    texts->addWidget(title);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    m_steps = new QListWidget(this);
    m_steps->setObjectName(QStringLiteral("importSteps"));
    m_steps->setSelectionMode(QAbstractItemView::NoSelection);
    m_steps->setFocusPolicy(Qt::NoFocus);
    bool anyMarked = false;
    // Unmarked lines get an empty icon of the same size, so that every text starts in line.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    const QIcon warningIcon = SymbolIcons::icon(QStringLiteral("dialog-warning"));
    for (const ImportSummaryLine &line : summary.lines) {
        QString shown = QString(line.depth * 4, QLatin1Char(' ')) + line.text;
        auto *item = new QListWidgetItem(shown, m_steps);
        if (line.marked) {
            anyMarked = true;
            item->setIcon(warningIcon);
            item->setForeground(QColor(0xc0, 0x1c, 0x28));
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setData(Qt::UserRole, true);
        } else {
            item->setIcon(QIcon(blank));
        }
    }
    m_steps->setVisible(!summary.lines.isEmpty());
    layout->addWidget(m_steps, 1);
    if (anyMarked) {
        auto *warning = new QLabel(
            tr("Marked steps delete tasks, open links or use your current location."), this);
        warning->setObjectName(QStringLiteral("importWarning"));
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *import = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("importButton"));
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Cancel is the default: an item that arrived by link is added only on purpose.
    import->setAutoDefault(false);
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(this, &QDialog::accepted, this, &ImportConfirmation::importConfirmed);
    resize(420, summary.lines.isEmpty() ? 160 : 360);
}

void ImportConfirmation::importConfirmed()
{
    const QString error = ImportStore::importItem(m_kind, m_payload);
    if (!error.isEmpty()) {
        qCWarning(lcApp, "import refused: %s", qPrintable(error));
        auto *box = new QMessageBox(QMessageBox::Warning, tr("Import"), error, QMessageBox::Ok,
                                    parentWidget());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    emit imported(error);
}

ImportConfirmation *ImportConfirmation::ask(ImportKind kind, const QVariantMap &payload,
                                            QWidget *parent)
{
    auto *dialog = new ImportConfirmation(kind, payload, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A sheet on the window when there is one; otherwise a window of its own that waits
    // for the answer before anything else.
    if (parent) {
        dialog->open();
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    }
    return dialog;
}

} // namespace jv
