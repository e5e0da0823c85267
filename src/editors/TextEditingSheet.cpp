// SPDX-License-Identifier: GPL-3.0-or-later

#include "TextEditingSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Builds a window-modal dialog around a plain text field and reports its result through one
// signal. setPreText both fills the field and keeps the reference copy that finishEditing compares
// against, so calling it again replaces what the user has typed.
TextEditingSheet::TextEditingSheet(QWidget *parent)
    : QDialog(parent)
    , m_title(new QLabel(this))
    , m_text(new QPlainTextEdit(this))
    , m_close(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("editTextSheet"));
    setWindowModality(Qt::WindowModal);
    QFont font = m_text->font();
    // pointSize() is -1 for a font sized in pixels, so that case also ends at 13 points; 10
    // becomes 13 and 16 stays 16.
    font.setPointSize(std::max(font.pointSize(), 13));
    m_text->setFont(font);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(420, 300);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &TextEditingSheet::finishEditing);
}

void TextEditingSheet::setPreText(const QString &text)
{
    m_preText = text;
    m_text->setPlainText(text);
}

void TextEditingSheet::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    setWindowTitle(title);
}

void TextEditingSheet::finishEditing()
{
    const QString text = m_text->toPlainText();
    // Emitted before accept(), so a directly connected receiver runs while the sheet is still
    // open.
    emit editTextDidFinish(text, text != m_preText);
    accept();
}

} // namespace jv
