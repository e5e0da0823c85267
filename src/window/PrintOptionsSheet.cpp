// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrintOptionsSheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Builds the form for print margins and details and turns its fields back into a PrintOptions
// value. The constructor fills the fields from the given options through marginText; a click on
// Print reads them again with options(), closes the sheet and then emits printChosen. Cancel only
// rejects the dialog, so no signal carries the edited values out.
QString PrintOptionsSheet::marginText(double value)
{
    QString text = QString::number(value, 'g', 7);
    // 50 becomes "50" and then "50.0", and 12.5 is left alone. Exponent forms such as "1e+07" are
    // skipped, since ".0" after the exponent would no longer parse as a number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

PrintOptionsSheet::PrintOptionsSheet(const PrintOptions &options, QWidget *parent)
    : QDialog(parent)
    , m_left(new QLineEdit(marginText(options.leftMargin), this))
    , m_right(new QLineEdit(marginText(options.rightMargin), this))
    , m_top(new QLineEdit(marginText(options.topMargin), this))
    , m_bottom(new QLineEdit(marginText(options.bottomMargin), this))
    , m_memo(new QCheckBox(tr("List Memo"), this))
    , m_sections(new QCheckBox(tr("Section Title"), this))
    , m_watermark(new QCheckBox(tr("Watermark"), this))
    , m_print(new QPushButton(tr("Print"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("printOptionViewController"));
    setWindowTitle(tr("Print"));
    setWindowModality(Qt::WindowModal);
    m_left->setObjectName(QStringLiteral("leftTextField"));
    m_right->setObjectName(QStringLiteral("rightTextField"));
    m_top->setObjectName(QStringLiteral("topTextField"));
    m_bottom->setObjectName(QStringLiteral("bottomTextField"));
    m_memo->setObjectName(QStringLiteral("showListMemoButton"));
    m_sections->setObjectName(QStringLiteral("showSectionTitleButton"));
    m_watermark->setObjectName(QStringLiteral("showWatermarkButton"));
    m_print->setObjectName(QStringLiteral("printButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_memo->setChecked(options.showListMemo);
    m_sections->setChecked(options.showSectionTitle);
    m_watermark->setChecked(options.showWatermark);

    auto *margins = new QGridLayout;
    margins->addWidget(new QLabel(tr("Margin"), this), 0, 0, 1, 4);
    // Each field takes two grid columns, the label in `column` and the edit in the next, so the
    // pairs start at columns 0 and 2 under a heading that spans all four.
    const auto addField = [&](int row, int column, const QString &label, QLineEdit *field) {
        field->setAlignment(Qt::AlignRight);
        field->setMaximumWidth(70);
        margins->addWidget(new QLabel(label + QStringLiteral(":"), this), row, column,
                           Qt::AlignRight);
        margins->addWidget(field, row, column + 1);
    };
    // The translation key itself starts with a blank, so it must stay as written; the blank is
    // trimmed from the shown text.
    addField(1, 0, tr(" Left").trimmed(), m_left);
    addField(1, 2, tr("Right"), m_right);
    addField(2, 0, tr("Top"), m_top);
    addField(2, 2, tr("Bottom"), m_bottom);

    auto *details = new QVBoxLayout;
    details->addWidget(new QLabel(tr("Show Details"), this));
    details->addWidget(m_memo);
    details->addWidget(m_sections);
    details->addWidget(m_watermark);

    // The button box places the buttons in the platform's order by role. Their clicks are
    // connected one by one below, so connecting the accepted or rejected signal of the box too
    // would run the actions twice.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(m_print, QDialogButtonBox::AcceptRole);
    m_print->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(margins);
    layout->addSpacing(8);
    layout->addLayout(details);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    // No margin field is being edited when the sheet opens.
    m_print->setFocus();
    setFocusProxy(m_print);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // The values are read from the fields now, so a margin still being typed counts.
        const PrintOptions chosen = this->options();
        // The sheet is closed before the signal goes out, so a receiver that opens a dialog of its
        // own does not find this window-modal one still up.
        accept();
        emit printChosen(chosen);
    });
}

PrintOptions PrintOptionsSheet::options() const
{
    // Parsing uses the C locale, as marginText does when writing: " 12.5 " gives 12.5, while
    // "12,5", "abc" and an empty field give 0.
    const auto value = [](const QLineEdit *field) {
        bool ok = false;
        const double number = field->text().trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    };
    PrintOptions result;
    result.leftMargin = value(m_left);
    result.rightMargin = value(m_right);
    result.topMargin = value(m_top);
    result.bottomMargin = value(m_bottom);
    result.showListMemo = m_memo->isChecked();
    result.showSectionTitle = m_sections->isChecked();
    result.showWatermark = m_watermark->isChecked();
    return result;
}

} // namespace jv
