// SPDX-License-Identifier: GPL-3.0-or-later

#include "TextSheet.h"

#include "BundledDocument.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// The text is read once, here at the end of construction, so a sheet keeps what it loaded for as
// long as it is open.
TextSheet::TextSheet(const QString &typeName, QWidget *parent)
    : QDialog(parent)
    , m_typeName(typeName)
    , m_textView(new QPlainTextEdit(this))
    , m_closeButton(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("textSheet"));
    // Blocks the parent window only; the program's other windows stay usable.
    setWindowModality(Qt::WindowModal);
    m_textView->setReadOnly(true);
    // Return closes the sheet.
    m_closeButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    // The stretch gives the text the height gained when the sheet is enlarged.
    layout->addWidget(m_textView, 1);
    layout->addLayout(buttons);
    resize(520, 420);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    loadText();
}

QString TextSheet::text() const
{
    return m_textView->toPlainText();
}

// Set as plain text, so anything that looks like markup appears literally.
void TextSheet::loadText()
{
    m_textView->setPlainText(BundledDocument::readText(m_typeName, QStringLiteral("txt")));
}

} // namespace jv
