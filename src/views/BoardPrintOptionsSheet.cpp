#include "BoardPrintOptionsSheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

QDoubleSpinBox *marginBox(double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 300.0);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" pt"));
    box->setValue(value);
    return box;
}

} // namespace

BoardPrintOptionsSheet::BoardPrintOptionsSheet(const BoardPrinting::Options &options,
                                               QWidget *parent)
    : QDialog(parent)
    , m_left(marginBox(options.leftMargin, this))
    , m_right(marginBox(options.rightMargin, this))
    , m_top(marginBox(options.topMargin, this))
    , m_bottom(marginBox(options.bottomMargin, this))
    , m_memo(new QCheckBox(tr("List Memo"), this))
    , m_sectionTitles(new QCheckBox(tr("Section Titles"), this))
    , m_watermark(new QCheckBox(tr("Watermark"), this))
{
    setObjectName(QStringLiteral("printOptionViewController"));
    setWindowTitle(tr("Print"));
    setWindowModality(Qt::WindowModal);
    m_memo->setChecked(options.showListMemo);
    m_sectionTitles->setChecked(options.showSectionTitle);
    m_watermark->setChecked(options.showWatermark);
    auto *form = new QFormLayout;
    form->addRow(tr("Left"), m_left);
    form->addRow(tr("Right"), m_right);
    form->addRow(tr("Top"), m_top);
    form->addRow(tr("Bottom"), m_bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *print = buttons->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
    print->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const BoardPrinting::Options chosen = this->options();
        accept();
        emit printRequested(chosen);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_memo);
    layout->addWidget(m_sectionTitles);
    layout->addWidget(m_watermark);
    layout->addWidget(buttons);
}

BoardPrinting::Options BoardPrintOptionsSheet::options() const
{
    BoardPrinting::Options options;
    options.leftMargin = m_left->value();
    options.rightMargin = m_right->value();
    options.topMargin = m_top->value();
    options.bottomMargin = m_bottom->value();
    options.showListMemo = m_memo->isChecked();
    options.showSectionTitle = m_sectionTitles->isChecked();
    options.showWatermark = m_watermark->isChecked();
    return options;
}

} // namespace jv
