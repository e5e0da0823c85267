// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoadingSheet.h"

#include "Appearance.h"
#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "model/PerformNames.h"
#include "storewriter/ReminderMigrations.h"
#include "storewriter/StoreWriter.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace jv {

// What the jobs hold of the sheet: it may be gone by the time they ask it to close.
class LoadingSheet::Handle : public MigrationWindow
{
public:
    explicit Handle(LoadingSheet *sheet)
        : m_sheet(sheet)
    {}
    QObject *windowObject() override { return m_sheet; }
    void closeView() override
    {
        if (m_sheet)
            m_sheet->closeView();
    }
    void offerMovedLinks(const QString &summary) override
    {
        if (m_sheet)
            m_sheet->offerMovedLinks(summary);
    }

private:
    QPointer<LoadingSheet> m_sheet;
};

LoadingSheet::LoadingSheet(int type, bool isFromSettings, QWidget *parent)
    : QDialog(parent)
    , m_type(type)
    , m_isFromSettings(isFromSettings)
    , m_label(new QLabel(this))
    , m_indicator(new QProgressBar(this))
    , m_handle(std::make_shared<Handle>(this))
{
    setObjectName(QStringLiteral("loadingSheet"));
    setWindowModality(Qt::WindowModal);
    m_label->setAlignment(Qt::AlignCenter);
    m_indicator->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->addWidget(m_label);
    layout->addWidget(m_indicator);
    setFixedSize(300, 110);

    m_label->setText(textForType(m_type));
    m_indicator->setRange(0, 0);
    applyAppearance();
    PerformScheduler::shared().perform(this, PerformNames::startConverting, 0.2,
                                       [this] { startConverting(); });
}

LoadingSheet::~LoadingSheet() = default;

QString LoadingSheet::textForType(int type)
{
    if (type == ResetCalendarConnection || type == MoveURLField)
        return tr("Loading..");
    return tr("Converting..");
}

QString LoadingSheet::text() const
{
    return m_label->text();
}

bool LoadingSheet::isIndicatorRunning() const
{
    return m_indicator->maximum() == 0;
}

void LoadingSheet::applyAppearance()
{
    if (m_isFromSettings)
        return;
    const Appearance &theme = Appearance::sharedInstance();
    QPalette palette = this->palette();
    const bool dark = theme.currentTheme() != 0;
    palette.setColor(QPalette::Window, dark ? QColor(40, 40, 43) : QColor(246, 246, 246));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(30, 30, 30));
    setPalette(palette);
}

void LoadingSheet::startConverting()
{
    m_started = true;
    StoreWriter &edit = StoreWriter::shared();
    switch (m_type) {
    case ResetCalendarConnection:
        JVDB::shared().resetCalendarConnection();
        JVDB::shared().refreshData();
        PerformScheduler::shared().perform(this, PerformNames::closeView, 1.0,
                                           [this] { closeView(); });
        break;
    case MoveURLField:
        edit.moveURLFieldInLoadingWindow(m_handle);
        break;
    case ConvertAndMoveURLField:
        edit.convertJV3FieldAndMoveURLFieldInLoadingWindow(m_handle);
        break;
    default:
        edit.convertJV3FieldInLoadingWindow(m_handle);
        break;
    }
}

void LoadingSheet::closeView()
{
    m_indicator->setRange(0, 1);
    accept();
}

void LoadingSheet::offerMovedLinks(const QString &summary)
{
    m_movedLinks = summary;
    emit movedLinksOffered(summary);
}

} // namespace jv
